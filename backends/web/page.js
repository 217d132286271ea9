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
// that save. A storage that cannot be opened at all (a private window) stops the game with a
// message: it could keep nothing.
Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('saved-record');
  FS.syncfs(true, function (error) {
    if (error) {
      Module.fail('storage', 'the saved record could not be read from the browser\'s storage: ' + error);
      return;  // main never starts
    }
    removeRunDependency('saved-record');
  });
});
Module.savesWritten = 0;
Module.savesLost = 0;
var saveWriting = false, saveAgain = false, toldUnsaved = false;
// The storage cleared while the game is open closes the database under it: every later write
// would fail. A failed write opens it afresh and writes again, once; if that fails too, the
// player is told, once, and the next save tries again.
function writeSaves(retried) {
  FS.syncfs(false, function (error) {
    if (error && !retried) {
      var open = IDBFS.dbs['/save'];
      delete IDBFS.dbs['/save'];
      try {
        if (open) open.close();
      } catch (e) {
        // closing already
      }
      writeSaves(true);
      return;
    }
    saveWriting = false;
    if (error) {
      Module.savesLost++;
      console.warn('The game could not be saved in the browser\'s storage: ' + error);
      if (!toldUnsaved) Module.notify('unsaved');
      toldUnsaved = true;
    } else {
      Module.savesWritten++;
    }
    if (saveAgain) {
      saveAgain = false;
      Module.saveToBrowser();
    }
  });
}
Module.saveToBrowser = function () {
  if (saveWriting) {
    saveAgain = true;
    return;
  }
  saveWriting = true;
  writeSaves(false);
};
// True while a save is still on its way to the browser's storage.
Module.saving = function () { return saveWriting || saveAgain; };

// The game's sounds are not downloaded: once the first frame is up, a worker makes them with
// the game's own synthesiser and they are put where the game reads them; a sound asked for
// before then starts (the music) or is missed (an effect) when they come.
var soundsComing = (Module.soundsMadeHere || []).slice();
Module.soundsComing = function () { return soundsComing; };
function makeSounds() {
  if (!soundsComing.length) {
    if (Module.keepOffline) Module.keepOffline();
    return;
  }
  var worker;
  var arrived = function (files) {
    FS.mkdirTree('/assets/sounds');
    Object.keys(files || {}).forEach(function (name) {
      FS.writeFile('/assets/sounds/' + name, files[name]);
    });
    soundsComing = [];
    Module._siptoss_sounds_arrived();
    if (worker) worker.terminate();
    if (Module.keepOffline) Module.keepOffline();
  };
  try {
    worker = new Worker(Module.locateFile('siptoss-sounds.js'));
  } catch (e) {
    console.warn('The sounds could not be made: ' + e);
    arrived({});
    return;
  }
  worker.onmessage = function (event) {
    if (event.data.failed) console.warn('The sounds could not be made: ' + event.data.failed);
    arrived(event.data.sounds);
  };
  worker.onerror = function (event) {
    console.warn('The sounds could not be made: ' + event.message);
    arrived({});
  };
}
var shown = Module.onFirstFrame;
Module.onFirstFrame = function () {
  if (shown) shown();
  makeSounds();
};

// The screen stays on while a run is played (where the browser can keep it on). The browser
// lets the lock go when the tab is hidden, so it is taken again when the tab comes back.
var awakeWanted = false, awakeLock = null;
function takeAwakeLock() {
  if (!awakeWanted || awakeLock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
  navigator.wakeLock.request('screen').then(function (lock) {
    if (!awakeWanted) {
      lock.release();
      return;
    }
    awakeLock = lock;
    lock.addEventListener('release', function () {
      if (awakeLock === lock) awakeLock = null;
    });
  }, function (error) {
    console.info('The screen may sleep: ' + error);
  });
}
Module.keepScreenAwake = function (on) {
  awakeWanted = !!on;
  if (awakeWanted) {
    takeAwakeLock();
  } else if (awakeLock) {
    var lock = awakeLock;
    awakeLock = null;
    lock.release();
  }
};
Module.screenKeptAwake = function () { return awakeWanted; };
document.addEventListener('visibilitychange', takeAwakeLock);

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
