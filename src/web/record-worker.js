// Makes the GIF or the WebP of a run off the page's thread: the page posts
// the demo's arguments, the format's extension and the bytes of
// orvanthe.data, which it has already loaded (the recorders pack the same
// font the same way); the worker loads the format's recorder, runs it once
// and posts back either the file's bytes or the recorder's messages and exit
// status. The GIF's recorder is built without libwebp, which it spares a
// GIF's loading.
"use strict";
const recorderScripts = { gif: "orvanthe-record.js", webp: "orvanthe-record-webp.js" };

onmessage = function (event) {
  const messages = [];
  const outputPath = "/orvanthe." + event.data.extension;
  importScripts(recorderScripts[event.data.extension]);
  // The object handed in becomes the program's module, which holds its file
  // system by the time it exits.
  const recorder = {
    arguments: [outputPath].concat(event.data.arguments),
    getPreloadedPackage: function () { return event.data.fontPackage; },
    print: function (line) { messages.push(line); },
    printErr: function (line) { messages.push(line); },
    onExit: function (status) {
      if (status === 0) {
        // The recorder gives its file the mode that the process's umask
        // leaves, which here leaves it unreadable.
        recorder.FS.chmod(outputPath, 0o644);
        const file = recorder.FS.readFile(outputPath);
        postMessage({ status: status, file: file }, [file.buffer]);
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
