// Runs one play of the program off the page's thread, in a worker that the
// page ends with the run (src/web/play.js). The page's first message starts
// it: the program's arguments and, once the page has loaded them, its
// compiled WebAssembly and the bytes of orvanthe.data (otherwise the program
// loads its own), and whether the run starts held. Every later message says
// whether the run is paused and whether the page is hidden. The worker posts
// each frame's changed rectangle (its buffer handed over, and handed back
// once drawn), every line the program prints, and its exit status or its
// abort.
"use strict";
importScripts("orvanthe.js");

onmessage = function (event) {
  const start = event.data;
  let aborted = false;
  // The buffers of frames that the page has drawn and handed back, for the
  // frames to come: a frame of the whole screen is 1.9 MB, which the page
  // would otherwise leave to its garbage collector frame after frame.
  const spareBuffers = [];
  const program = {
    arguments: start.arguments,
    // Read by the program after every frame (see src/web/canvas.cpp).
    paused: start.paused,
    hidden: start.hidden,
    goOn: null,
    print: function (line) { postMessage({ print: line }); },
    printErr: function (line) {
      // After an abort the rest is the toolchain's account of it.
      if (!aborted) {
        postMessage({ print: line });
      }
    },
    onFrameShown: function (frame) {
      if (!frame) {
        postMessage({ frame: null });
        return;
      }
      const bytes = frame.pixels.length;
      let buffer = spareBuffers.pop();
      if (!buffer || buffer.byteLength < bytes) {
        buffer = new ArrayBuffer(bytes);
      }
      new Uint8Array(buffer, 0, bytes).set(frame.pixels);
      const copy = { left: frame.left, top: frame.top, width: frame.width, height: frame.height,
                     pixels: buffer };
      postMessage({ frame: copy }, [buffer]);
    },
    onExit: function (status) { postMessage({ exit: status }); },
    onAbort: function () {
      aborted = true;
      postMessage({ abort: true });
    },
  };
  if (start.thisProgram) {
    program.thisProgram = start.thisProgram;
  }
  if (start.program) {
    program.instantiateWasm = function (imports, receiveInstance) {
      WebAssembly.instantiate(start.program, imports).then(function (instance) {
        receiveInstance(instance);
      });
      return {};
    };
  }
  if (start.data) {
    program.getPreloadedPackage = function () { return start.data; };
  }
  onmessage = function (change) {
    if (change.data.spare) {
      spareBuffers.push(change.data.spare);
      return;
    }
    program.paused = change.data.paused;
    program.hidden = change.data.hidden;
    if (program.goOn) {
      program.goOn();
    }
  };
  createOrvanthe(program);
};
