'use strict';
// The page around the game (game.js / game.wasm): the persistent data folder in IndexedDB, the
// canvas, pointer and touch input, sound after the first tap, pausing while the tab is hidden,
// export and import of the save, the offline cache, and `mergefront.dump()` for page tests.
(function () {
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  const status = document.getElementById('status');
  const DATA = '/data';
  const SAVE = 'UserDataPath';
  // The software canvas draws at most this many rows: the interface's own 960 units. A device
  // too slow for that at 60 frames a second gets fewer rows (down to MIN_ROWS), stretched by the
  // browser; a fast one gets them back.
  const MAX_ROWS = 960;
  const MIN_ROWS = 560;
  let rowCap = MAX_ROWS;
  let frameSum = 0, frameCount = 0;

  let started = false;
  let firstFrameAt = 0;
  let syncing = false;
  let syncAgain = false;
  let syncWaiters = [];
  let dataStamp = 0;

  // A line over the game, for `seconds` when given, else until the next one.
  let sayTimer = 0;
  function say(text, seconds) {
    clearTimeout(sayTimer);
    status.textContent = text;
    status.style.display = text ? 'flex' : 'none';
    if (text && seconds) sayTimer = setTimeout(say, seconds * 1000, '');
  }

  // The game's screen: the canvas's shape, kept portrait (at most 3:4, a tablet's).
  function screenShape() {
    const w = Math.max(1, canvas.clientWidth), h = Math.max(1, canvas.clientHeight);
    const rows = Math.min(MAX_ROWS, Math.round(h * Math.min(window.devicePixelRatio || 1, 2)));
    const aspect = Math.min(w / h, 3 / 4);
    return [Math.max(1, Math.round(rows * aspect)), rows];
  }

  function fitCanvas() {
    const w = Math.max(1, canvas.clientWidth), h = Math.max(1, canvas.clientHeight);
    const scale = Math.min(rowCap / h, Math.min(window.devicePixelRatio || 1, 2));
    canvas.width = Math.max(1, Math.round(w * scale));
    canvas.height = Math.max(1, Math.round(h * scale));
    if (started) Module._mf_resize(canvas.width, canvas.height);
  }

  // Writes the data folder to IndexedDB; one write at a time, a request during one runs after.
  // What is stored already is asked for first; the folder is then read and handed to a single
  // transaction in one go, between two frames, so the files an action saves together (the
  // coins and a reward's claim) reach IndexedDB together or not at all. (FS.syncfs reads the
  // folder before that question and the files after its answer, when a frame may have run.)
  function persist() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    function finish(err) {
      syncing = false;
      if (err) console.error('saving to IndexedDB failed', err);
      if (syncAgain) { syncAgain = false; persist(); return; }
      const waiters = syncWaiters;
      syncWaiters = [];
      waiters.forEach(function (w) { w(); });
    }
    let mount;
    try { mount = FS.lookupPath(DATA).node.mount; } catch (e) { finish(e); return; }
    IDBFS.getRemoteSet(mount, function (err, remote) {
      if (err) { finish(err); return; }
      IDBFS.getLocalSet(mount, function (err2, local) {
        if (err2) { finish(err2); return; }
        IDBFS.reconcile(local, remote, finish);
      });
    });
  }

  // A save renames its file into the folder, which stamps the folder: persist after such a frame.
  function persistIfChanged() {
    let stamp = 0;
    try { stamp = FS.stat(DATA).mtime.getTime(); } catch (e) { return; }
    if (stamp !== dataStamp) { dataStamp = stamp; persist(); }
  }

  function saved() {
    return new Promise(function (resolve) {
      if (!syncing) { resolve(); return; }
      syncWaiters.push(resolve);
    });
  }

  // Sound: browsers start audio only from a user gesture, and a phone counts a touch as one only
  // when the finger lifts. The context is made on the first press and asked to run again on
  // each press and release until it does. The page feeds it from the mixer while it runs; while
  // it does not, the frame loop advances the mixer so clips still end on time.
  let audio = null;
  // Asks the context to run or stop; a refusal (no gesture yet) waits for the next tap.
  function audioTo(run) {
    const asked = run ? audio.resume() : audio.suspend();
    if (asked && asked.catch) asked.catch(function () {});
  }
  function audioRunning() {
    Module._mf_audio_attached(audio.state === 'running' ? 1 : 0);
  }
  function startAudio() {
    if (!started) return;
    if (!audio) {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      try {
        audio = new AC({ sampleRate: 44100 });
      } catch (e) {
        audio = new AC();
      }
      const node = audio.createScriptProcessor(2048, 0, 2);
      node.onaudioprocess = function (e) {
        const out = e.outputBuffer, n = out.length;
        const left = out.getChannelData(0), right = out.getChannelData(1);
        const ptr = Module._mf_audio(n);
        if (!ptr) { left.fill(0); right.fill(0); return; }
        const mix = Module.HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 2 * n);
        for (let i = 0; i < n; ++i) { left[i] = mix[2 * i]; right[i] = mix[2 * i + 1]; }
      };
      node.connect(audio.destination);
      audio.onstatechange = audioRunning;
      audioRunning();
    }
    if (audio.state !== 'running' && document.visibilityState === 'visible') audioTo(true);
  }

  function toCanvas(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  function pointer(kind) {
    return function (e) {
      if (!started || !e.isPrimary) return;
      if (kind === 0) canvas.setPointerCapture(e.pointerId);
      if (kind !== 1) startAudio();
      const p = toCanvas(e);
      Module._mf_pointer(kind, p[0], p[1]);
      e.preventDefault();
    };
  }
  canvas.addEventListener('pointerdown', pointer(0));
  canvas.addEventListener('pointermove', pointer(1));
  canvas.addEventListener('pointerup', pointer(2));
  canvas.addEventListener('pointercancel', pointer(2));
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  document.addEventListener('visibilitychange', function () {
    if (!started) return;
    const shown = document.visibilityState === 'visible';
    Module._mf_visible(shown ? 1 : 0);
    if (audio) audioTo(shown);
    if (!shown) persist();
  });
  window.addEventListener('resize', fitCanvas);

  document.getElementById('export').addEventListener('click', function () {
    let bytes;
    try { bytes = FS.readFile(DATA + '/' + SAVE); } catch (e) { say('No save yet', 1.5); return; }
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = SAVE;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
  });
  const importFile = document.getElementById('importFile');
  document.getElementById('import').addEventListener('click', function () { importFile.click(); });
  importFile.addEventListener('change', function () {
    const file = importFile.files && importFile.files[0];
    importFile.value = '';
    if (file) file.arrayBuffer().then(function (buf) { importSave(new Uint8Array(buf)); });
  });

  // Hands a save file to the game, which checks it and writes it over its record's file; the
  // page then starts again from it.
  function importSave(bytes) {
    if (!started) return Promise.resolve('the game is not running');
    const ptr = Module._mf_alloc(bytes.length);
    if (ptr) Module.HEAPU8.set(bytes, ptr);
    const error = Module.UTF8ToString(Module._mf_import(ptr, bytes.length));
    if (ptr) Module._mf_free(ptr);
    if (error) {
      say('Import failed: ' + error + '. Your save is unchanged.', 6);
      return Promise.resolve(error);
    }
    say('Save imported');
    persist();
    return saved().then(function () { location.reload(); return ''; });
  }

  fitCanvas();
  window.Module = {
    mfScreen: screenShape(),
    preRun: [function () {
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      addRunDependency('mf-data');
      FS.syncfs(true, function (err) {
        if (err) console.error('reading the saves from IndexedDB failed', err);
        try { dataStamp = FS.stat(DATA).mtime.getTime(); } catch (e) { /* empty folder */ }
        removeRunDependency('mf-data');
      });
    }],
    mfStarted: function () {
      started = true;
      Module._mf_resize(canvas.width, canvas.height);
      // A page opened in a background tab starts paused, as one hidden later would.
      if (document.visibilityState !== 'visible') Module._mf_visible(0);
    },
    mfPresent: function (ptr, w, h) {
      if (canvas.width !== w || canvas.height !== h) return;
      ctx.putImageData(new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, ptr, w * h * 4), w, h), 0, 0);
      if (!firstFrameAt) { firstFrameAt = performance.now(); say(''); }
      persistIfChanged();
      adaptRows();
    },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    // A buzz of the game's (on, off, on milliseconds; 0 ends it early) where the browser has a
    // vibration motor; nothing elsewhere.
    mfVibrate: function (pattern) {
      const end = pattern.indexOf(0);
      const steps = end < 0 ? pattern : pattern.slice(0, end);
      if (steps.length && typeof navigator.vibrate === 'function') {
        try { navigator.vibrate(steps); } catch (e) { /* refused before the first tap */ }
      }
    },
    mfFailed: function (why) { say('The game stopped: ' + why); },
    onAbort: function (what) { say('The game stopped: ' + what); },
  };

  // Every second of frames: fewer rows when a frame takes most of its 16.7 ms, more when it
  // takes little.
  function adaptRows() {
    frameSum += Module._mf_frame_ms();
    if (++frameCount < 60) return;
    const avg = frameSum / frameCount;
    frameSum = 0;
    frameCount = 0;
    const rows = canvas.height;
    let next = rowCap;
    if (avg > 13 && rows > MIN_ROWS) next = Math.max(MIN_ROWS, Math.round(rows * 0.85));
    else if (avg < 7 && rowCap < MAX_ROWS) next = Math.min(MAX_ROWS, Math.round(rowCap / 0.85));
    if (next !== rowCap) { rowCap = next; fitCanvas(); }
  }

  function where(name) {
    if (!started) return null;
    const p = JSON.parse(Module.UTF8ToString(Module.ccall('mf_where', 'number', ['string'], [name])));
    if (!p) return null;
    const r = canvas.getBoundingClientRect();
    return { x: r.left + p.x * r.width / canvas.width, y: r.top + p.y * r.height / canvas.height };
  }

  // For page tests and the console.
  window.mergefront = {
    get started() { return started; },
    get firstFrameAt() { return firstFrameAt; },
    dump: function () { return started ? JSON.parse(Module.UTF8ToString(Module._mf_dump())) : null; },
    where: where,
    saved: saved,
    importSave: importSave,
  };

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('no offline cache', e); });
    });
  }
})();
