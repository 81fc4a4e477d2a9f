// The page around the game: the program's options from the page's address, the saved
// progress in IndexedDB, the loading bar, full screen and sound on the first touch, the
// offline cache, and one tab at a time.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);

  // --- Options from the address -------------------------------------------------------
  // ?seed=1&script=journey&seconds=23&dump=tree plays a replay as the desktop program's
  // --seed 1 --script tests/program/journey.txt --seconds 23 --dump-tree would; the dump
  // goes to the console. Only the packed replays can be named.
  function programArguments(query) {
    const args = [];
    const pass = { seed: '--seed', scene: '--scene', seconds: '--seconds', frames: '--frames' };
    for (const [key, option] of Object.entries(pass)) {
      if (query.has(key)) args.push(option, query.get(key));
    }
    if (query.has('script')) {
      const name = query.get('script');
      if (/^[A-Za-z0-9_-]+$/.test(name)) args.push('--script', '/replays/' + name + '.txt');
      else console.error('littlediver: no replay named ' + JSON.stringify(name));
    }
    for (const what of query.getAll('dump')) {
      if (what === 'tree') args.push('--dump-tree');
      else if (what === 'progress') args.push('--dump-progress');
      else console.error('littlediver: dump=tree or dump=progress, not ' + JSON.stringify(what));
    }
    return args;
  }

  // --- Loading bar ----------------------------------------------------------------------
  function showStatus(text) {
    // Emscripten reports the data file as "Downloading data... (loaded/total)".
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) $('progress').style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
    $('status').textContent = m ? '' : (text || '');
  }

  // --- Saved progress -------------------------------------------------------------------
  // The data folder /data lives in memory, loaded from IndexedDB before the game starts.
  // The game asks for a copy back after every write (and when the page is hidden); one
  // copy runs at a time, and asks that come in meanwhile are served by one more.
  const saves = { asked: 0, saved: 0, failed: 0, running: false, again: false };
  function persist() {
    saves.asked++;
    if (saves.running) {
      saves.again = true;
      return;
    }
    saves.running = true;
    const upTo = saves.asked;
    Module.FS.syncfs(false, (err) => {
      saves.running = false;
      if (err) {
        saves.failed++;
        console.warn('littlediver: the progress could not be saved in the browser: ' + err);
      } else {
        saves.saved = upTo;
      }
      if (saves.again) {
        saves.again = false;
        saves.asked--; // the ask is already counted
        persist();
      }
    });
  }

  function mountData() {
    const FS = Module.FS;
    FS.mkdir('/data');
    FS.mount(FS.filesystems.IDBFS, {}, '/data');
    Module.addRunDependency('littlediver-data');
    FS.syncfs(true, (err) => {
      if (err) console.warn('littlediver: the saved progress could not be read: ' + err);
      Module.removeRunDependency('littlediver-data');
    });
  }

  // --- First touch ----------------------------------------------------------------------
  // Browsers start sound only from a touch, a click or a key; a tap (not a mouse click)
  // also asks for full screen and a landscape lock, which only some browsers grant.
  let askedFullscreen = false;
  function onUserGesture(event) {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
    if (askedFullscreen || event.type !== 'pointerup' || event.pointerType === 'mouse') return;
    askedFullscreen = true;
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => (screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null))
      .catch(() => {});
  }
  for (const type of ['pointerup', 'pointerdown', 'keydown']) document.addEventListener(type, onUserGesture, true);

  // --- The game -------------------------------------------------------------------------
  const stats = { frames: 0, busyMs: 0, since: 0 };
  stats.reset = () => {
    stats.frames = 0;
    stats.busyMs = 0;
    stats.since = performance.now();
  };

  const Module = (window.Module = {
    canvas: $('canvas'),
    arguments: programArguments(new URLSearchParams(location.search)),
    preRun: [mountData],
    setStatus: showStatus,
    monitorRunDependencies: () => {},
    onRuntimeInitialized: () => {
      $('loading').hidden = true;
      $('canvas').focus();
    },
    // The game: every frame with the milliseconds its own code took; its end.
    ldFrame: (ms) => {
      stats.frames++;
      stats.busyMs += ms;
    },
    ldExited: (code) => {
      document.body.dataset.exitCode = String(code);
      console.log('littlediver: exit ' + code);
    },
    ldPersist: persist,
    ldSaves: saves,
    ldStats: stats,
  });
  stats.reset();

  function start() {
    const script = document.createElement('script');
    script.src = 'littlediver.js';
    script.onerror = () => showStatus('The game could not be loaded.');
    document.body.appendChild(script);
  }

  // Two tabs on one store would each keep their own copy and the last to save would win:
  // the second tab waits until the first is closed.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('littlediver-data', { ifAvailable: true }, (lock) => {
      if (!lock) {
        $('loading').hidden = true;
        $('elsewhere').hidden = false;
        return navigator.locks.request('littlediver-data', () => location.reload());
      }
      start();
      return new Promise(() => {}); // held for as long as the page lives
    });
  } else {
    start();
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
  }
})();
