// The game's side of its page, run inside the game's script before main.

// The command line comes from the address: ?lang=ja&seed=5 is --lang ja --seed 5, a name with no
// value is a flag (?autoplay), and ?trace=1 writes the trace to the console, one JSON line each.
Module.arguments = Module.arguments || (function () {
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (name === 'trace') {
      if (value !== '0') args.push('--trace', '/dev/stdout');
      return;
    }
    args.push('--' + name);
    if (value !== '') args.push(value);
  });
  return args;
})();

// The saved record lives in /save, a folder kept in the browser's IndexedDB: read in before main
// starts, and written back after every save. One write at a time; a save made meanwhile is
// written after it. A write is one IndexedDB transaction, so a reload during it loses at most
// that save.
Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('saved-record');
  FS.syncfs(true, function (error) {
    if (error) console.warn('The saved record could not be read from the browser\'s storage: ' + error);
    removeRunDependency('saved-record');
  });
});
Module.savesWritten = 0;
var saveWriting = false, saveAgain = false;
Module.saveToBrowser = function () {
  if (saveWriting) {
    saveAgain = true;
    return;
  }
  saveWriting = true;
  FS.syncfs(false, function (error) {
    saveWriting = false;
    if (error) console.warn('The game could not be saved in the browser\'s storage: ' + error);
    else Module.savesWritten++;
    if (saveAgain) {
      saveAgain = false;
      Module.saveToBrowser();
    }
  });
};
// True while a save is still on its way to the browser's storage.
Module.saving = function () { return saveWriting || saveAgain; };

// Browsers let sound start only from a player's gesture. The output opens once the first frame
// is shown; the first touch, click or key after that starts it, unless the tab is hidden (then
// the game holds its sound, and showing the tab again resumes it).
function audioContexts() {
  if (typeof AL === 'undefined' || !AL.contexts) return [];
  return Object.keys(AL.contexts).map(function (id) { return AL.contexts[id].audioCtx; });
}
function startAudio() {
  if (typeof AL === 'undefined' || AL.paused) return;
  audioContexts().forEach(function (context) {
    if (context.state === 'suspended') context.resume();
  });
}
['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
  window.addEventListener(type, startAudio, true);
});
// 'none' before the output opens, else the browser's audio state: suspended or running.
Module.audioState = function () {
  var contexts = audioContexts();
  return contexts.length ? contexts[0].state : 'none';
};
