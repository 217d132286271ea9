// The sound worker's side (run inside its script before its code): once the code is ready it
// makes every sound and posts them to the page, each file's bytes by name, or why it failed.
// The code's own file carries the build's version, as the worker's address does.
Module.locateFile = function (path, prefix) { return prefix + path + self.location.search; };
Module.onRuntimeInitialized = function () {
  if (!Module._siptoss_make_sounds()) {
    postMessage({ failed: 'the synthesiser stopped' });
    return;
  }
  var sounds = {}, buffers = [];
  FS.readdir('/sounds').forEach(function (name) {
    if (name === '.' || name === '..') return;
    sounds[name] = FS.readFile('/sounds/' + name);
    buffers.push(sounds[name].buffer);
  });
  postMessage({ sounds: sounds }, buffers);
};
Module.onAbort = function (what) { postMessage({ failed: String(what) }); };
