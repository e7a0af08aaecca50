// The page's worker (src/web/play-worker.js) on a slow machine: showing each
// frame takes the program busyMs more (this script's query), which the
// program's pauses must take off for the frames to keep their beat.
"use strict";
importScripts("play-worker.js");

const busyMs = Number(new URLSearchParams(self.location.search).get("busyMs"));
const createProgram = createOrvanthe;
createOrvanthe = function (program) {
  const show = program.onFrameShown;
  program.onFrameShown = function (frame) {
    const until = performance.now() + busyMs;
    while (performance.now() < until) {
      // The slow machine's work.
    }
    show(frame);
  };
  return createProgram(program);
};
