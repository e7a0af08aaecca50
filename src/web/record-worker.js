// Makes the GIF of a run off the page's thread: the page posts the demo's
// arguments and the bytes of orvanthe.data, which it has already loaded (the
// recorder packs the same font the same way); the worker runs the recorder
// once and posts back either the GIF's bytes or the recorder's messages and
// exit status.
"use strict";
importScripts("orvanthe-record.js");

const gifPath = "/orvanthe.gif";

onmessage = function (event) {
  const messages = [];
  // The object handed in becomes the program's module, which holds its file
  // system by the time it exits.
  const recorder = {
    arguments: [gifPath].concat(event.data.arguments),
    getPreloadedPackage: function () { return event.data.fontPackage; },
    print: function (line) { messages.push(line); },
    printErr: function (line) { messages.push(line); },
    onExit: function (status) {
      if (status === 0) {
        // The recorder gives its file the mode that the process's umask
        // leaves, which here leaves it unreadable.
        recorder.FS.chmod(gifPath, 0o644);
        const gif = recorder.FS.readFile(gifPath);
        postMessage({ status: status, gif: gif }, [gif.buffer]);
      } else {
        postMessage({ status: status, messages: messages });
      }
    },
    onAbort: function () {
      postMessage({ status: -1, messages: messages });
    },
  };
  createOrvantheRecord(recorder);
};
