// Plays one run of the program in a web worker of its own
// (play-worker.js), which the run's end or stop() terminates: a worker's
// memory goes back to the system as it ends, so however much one play took,
// the tab holds none of it afterwards. The worker posts each frame's changed
// rectangle, drawn here into the canvas, its buffer handed back for another
// frame; the page posts what holds the run: the visitor's pause and the page
// being hidden.
//
// run gives: arguments, thisProgram, program (the compiled WebAssembly) and
// data (the bytes of orvanthe.data), each optional; paused; and the
// callbacks print(line), onFrameShown(), onExit(status), onAbort() and
// onFailure() (the worker or the program's script could not be loaded).
// Returns { setPaused(paused), stop() }.
"use strict";
function playInWorker(canvas, run) {
  const context = canvas.getContext("2d", { alpha: false, desynchronized: true });
  const worker = new Worker("play-worker.js");
  let paused = Boolean(run.paused);
  let ended = false;
  // Frames that the worker had sent before it heard that the run is held,
  // shown when it goes on, so that nothing moves while it is held.
  const heldFrames = [];
  let shownFrames = 0;
  function showFrame(frame) {
    if (frame) {
      const pixels = new Uint8ClampedArray(frame.pixels, 0, frame.width * frame.height * 4);
      context.putImageData(new ImageData(pixels, frame.width, frame.height), frame.left, frame.top);
      // The worker copies a later frame into the same bytes.
      worker.postMessage({ spare: frame.pixels }, [frame.pixels]);
    }
    shownFrames += 1;
    run.onFrameShown();
  }
  function postHeld() {
    while (!paused && !document.hidden && heldFrames.length > 0) {
      showFrame(heldFrames.shift());
    }
    worker.postMessage({ paused: paused, hidden: document.hidden });
  }
  function end() {
    ended = true;
    worker.terminate();
    document.removeEventListener("visibilitychange", postHeld);
  }
  worker.onmessage = function (event) {
    // A message that was on its way when the run was stopped.
    if (ended) {
      return;
    }
    const message = event.data;
    if ("frame" in message) {
      // A run held from its start still shows its first frame.
      if ((paused || document.hidden) && shownFrames > 0) {
        heldFrames.push(message.frame);
      } else {
        showFrame(message.frame);
      }
    } else if ("print" in message) {
      run.print(message.print);
    } else if ("exit" in message) {
      heldFrames.splice(0).forEach(showFrame);
      end();
      run.onExit(message.exit);
    } else if ("abort" in message) {
      end();
      run.onAbort();
    }
  };
  worker.onerror = function (event) {
    event.preventDefault();
    if (!ended) {
      end();
      run.onFailure();
    }
  };
  worker.postMessage({ arguments: run.arguments, thisProgram: run.thisProgram, program: run.program,
                       data: run.data, paused: paused, hidden: document.hidden });
  document.addEventListener("visibilitychange", postHeld);
  return {
    setPaused: function (shouldPause) {
      paused = shouldPause;
      postHeld();
    },
    stop: function () {
      if (!ended) {
        end();
      }
    },
  };
}
