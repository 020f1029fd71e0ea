// The browser back end's page side: the play directory in IndexedDB, typed keys, frames drawn
// into the page's terminal and tones on Web Audio. The page sets Module.terminal (an xterm.js
// Terminal) before this runs.
Module.zimbrookBackend = (function () {
  const typedChunks = [];
  let typedWaiter = null;
  let framePending = false;
  let syncing = false;
  let syncAgain = false;
  let syncTimer = null;
  let playAgain = null;
  const backend = { syncs: 0, syncErrors: 0 };

  // The game has ended: the promise settles when the player asks for another, by a key (which
  // the new game does not see) or the page's control.
  backend.ended = (message) => new Promise((resolve) => {
    typedChunks.length = 0;
    playAgain = () => {
      playAgain = null;
      if (Module.onPlayAgain) Module.onPlayAgain();
      resolve();
    };
    if (Module.onGameEnded) Module.onGameEnded(message);
  });
  backend.hasEnded = () => playAgain !== null;
  backend.playAgain = () => { if (playAgain) playAgain(); };

  // Keys: each burst the terminal sends stays whole, so the decoder can tell Escape alone
  // from the start of a sequence.
  backend.type = (text) => {
    if (playAgain) { backend.playAgain(); return; }
    typedChunks.push(text);
    if (typedWaiter) { const wake = typedWaiter; typedWaiter = null; wake(); }
  };
  backend.takeTyped = () => (typedChunks.length ? typedChunks.shift() : '');
  backend.typed = () => typedChunks.length ? Promise.resolve()
                                           : new Promise((resolve) => { typedWaiter = resolve; });

  // Frames: the game's changes are drawn at most once per animation frame.
  backend.requestFrame = () => {
    if (framePending) return;
    framePending = true;
    requestAnimationFrame(() => {
      framePending = false;
      const text = UTF8ToString(Module._zimbrookFrame());
      if (text.length) Module.terminal.write(text);
    });
  };

  // Saves: every change under /play is written to IndexedDB once the game next waits, so the
  // four files of a layout reach storage together.
  backend.syncNow = () => {
    syncTimer = null;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) { backend.syncErrors++; console.warn('Zimbrook: saving to browser storage failed', err); }
      else backend.syncs++;
      if (syncAgain) { syncAgain = false; backend.scheduleSync(); }
    });
  };
  backend.scheduleSync = () => { if (syncTimer === null) syncTimer = setTimeout(backend.syncNow, 0); };
  backend.syncPending = () => syncing || syncTimer !== null || syncAgain;
  const underPlay = (path) => typeof path === 'string' && path.startsWith('/play/');
  const watch = (name, pathOf) => {
    const original = FS[name];
    FS[name] = function () {
      const result = original.apply(this, arguments);
      if (underPlay(pathOf.apply(null, arguments))) backend.scheduleSync();
      return result;
    };
  };

  // Sound: one short square-wave oscillator per note, with ramps at both ends so that nothing
  // clicks; which notes play, and when, the game's speaker queue decides.
  const audio = { context: null, master: null, end: 0, idle: null, pump: null,
                  muted: localStorage.getItem('zimbrook-muted') === '1' };
  const amplitude = 0.12;
  const ramp = 0.002;
  backend.startAudio = () => {
    if (audio.context) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio.context = new Context({ latencyHint: 'interactive' });
    audio.master = audio.context.createGain();
    audio.master.gain.value = audio.muted ? 0 : 1;
    audio.master.connect(audio.context.destination);
  };
  backend.setMuted = (muted) => {
    audio.muted = muted;
    localStorage.setItem('zimbrook-muted', muted ? '1' : '0');
    if (audio.master) audio.master.gain.setTargetAtTime(muted ? 0 : 1, audio.context.currentTime, 0.01);
  };
  backend.muted = () => audio.muted;
  backend.tones = 0;
  // The audio clock for the speaker's queue; negative until the first key allowed sound.
  // A context asleep after quiet is woken, and the next note starts once it is up.
  const wakeDelay = 0.05;
  backend.audioTime = () => {
    const ctx = audio.context;
    if (!ctx) return -1;
    if (ctx.state === 'suspended') {
      ctx.resume();
      return ctx.currentTime + wakeDelay;
    }
    return ctx.currentTime;
  };
  backend.pumpAt = (time) => {
    clearTimeout(audio.pump);
    const wait = Math.max(0, (time - audio.context.currentTime) * 1000);
    audio.pump = setTimeout(() => Module._zimbrookPumpSound(), wait);
  };
  backend.playNote = (freq, start, seconds) => {
    const ctx = audio.context;
    audio.end = Math.max(audio.end, start + seconds);
    // Let the device sleep after a second of quiet.
    clearTimeout(audio.idle);
    audio.idle = setTimeout(() => { if (ctx.currentTime >= audio.end) ctx.suspend(); },
                            (audio.end - ctx.currentTime) * 1000 + 1000);
    if (audio.muted || !(freq >= 1 && freq <= 20000) || !(seconds > 0)) return;
    backend.tones++;
    const edge = Math.min(ramp, seconds / 4);
    const osc = ctx.createOscillator();
    const gain = ctx.createGain();
    osc.type = 'square';
    osc.frequency.value = freq;
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(amplitude, start + edge);
    gain.gain.setValueAtTime(amplitude, start + seconds - edge);
    gain.gain.linearRampToValueAtTime(0, start + seconds);
    osc.connect(gain).connect(audio.master);
    osc.start(start);
    osc.stop(start + seconds + 0.01);
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir('/play');
    FS.mount(IDBFS, {}, '/play');
    addRunDependency('zimbrook-play-directory');
    const readStore = () => FS.syncfs(true, (err) => {
      if (err) console.warn('Zimbrook: the saved play directory could not be read', err);
      // Watched from now on: reading the store in writes files too.
      watch('write', (stream) => stream && stream.path);
      watch('rename', (from, to) => (underPlay(from) ? from : to));
      watch('unlink', (path) => path);
      watch('truncate', (path) => path);
      watch('ftruncate', (fd) => { const s = FS.getStream(fd); return s && s.path; });
      removeRunDependency('zimbrook-play-directory');
    });
    // One game per play directory: a second tab of the same browser would overwrite the
    // first one's saves with its own. It waits, reading nothing, and plays once the first
    // has gone; the store is read only with the lock held.
    if (!navigator.locks) { readStore(); return; }
    const holdLock = () => { readStore(); return new Promise(() => {}); };
    navigator.locks.request('zimbrook-play-directory', { ifAvailable: true }, (lock) => {
      if (lock) return holdLock();
      if (Module.onRefused) Module.onRefused();
      navigator.locks.request('zimbrook-play-directory', () => {
        if (Module.onLockTaken) Module.onLockTaken();
        return holdLock();
      });
      return undefined;
    });
  });
  return backend;
})();
