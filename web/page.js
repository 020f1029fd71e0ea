// The page around the game: the terminal and its fit to the window, the on-screen keys, the
// sound switch, play again, and the test hook window.zimbrook; the layout sets are in
// layout_sets.js.
(function () {
  'use strict';
  const $ = (id) => document.getElementById(id);

  // Without WebAssembly the game cannot run at all: say so where the screen would be.
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    $('lacks').textContent = 'Zimbrook cannot run in this browser: it lacks WebAssembly, which ' +
      'the game is compiled to. A current web browser with WebAssembly turned on plays it.';
    $('lacks').hidden = false;
    document.querySelector('nav').style.display = 'none';
    return;
  }

  // The PC's sixteen colours, so that the screen looks as it did on the original display.
  const theme = {
    background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa', cursorAccent: '#000000',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500', blue: '#0000aa',
    magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa', brightBlack: '#555555',
    brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
    brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
  };
  const term = new Terminal({
    cols: 80, rows: 25, scrollback: 0, fontSize: 16, lineHeight: 1,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    theme, cursorBlink: true, cursorStyle: 'block', allowTransparency: false,
    drawBoldTextInBrightColors: false, macOptionIsMeta: true,
  });
  term.open($('screen'));
  // WebGL draws the grid at the least cost to the page's main thread, and draws the
  // box-drawing glyphs itself, so track joins without gaps at any font size. Drawn in software
  // it costs the machine far more than the DOM renderer and falls behind the frames, so it is
  // used only where a graphics processor draws it; elsewhere, and once its context is lost,
  // the terminal's own DOM renderer draws.
  function graphicsProcessor() {
    const gl = document.createElement('canvas')
      .getContext('webgl2', { failIfMajorPerformanceCaveat: true });
    if (!gl) return false;
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    const drawnBy = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return !/swiftshader|llvmpipe|softpipe|software/i.test(drawnBy);
  }
  let renderer = 'dom';
  if (graphicsProcessor()) {
    try {
      const webgl = new WebglAddon.WebglAddon();
      webgl.onContextLoss(() => { webgl.dispose(); renderer = 'dom'; });
      term.loadAddon(webgl);
      renderer = 'webgl';
    } catch (e) {
      renderer = 'dom';
    }
  }
  // The game uses neither F11 nor F12: they stay the browser's (full screen, developer tools).
  term.attachCustomKeyEventHandler((event) => event.key !== 'F11' && event.key !== 'F12');

  // The grid keeps 80 x 25 and grows with the window through the font size: a whole-pixel
  // font keeps the rows joined, where scaling the drawn grid would leave seams between them.
  // A font's cells do not grow in proportion to its size, so the drawn grid is measured and
  // the size corrected until it is the largest that fits.
  const minFont = 6;
  const maxFont = 96;
  const gridElement = () => $('screen').querySelector('.xterm-screen') || $('screen');
  function gridFits() {
    const box = $('screen-box');
    const grid = gridElement().getBoundingClientRect();
    return grid.width <= box.clientWidth && grid.height <= box.clientHeight;
  }
  function setFont(size) { if (term.options.fontSize !== size) term.options.fontSize = size; }
  function fit() {
    const box = $('screen-box');
    const grid = gridElement().getBoundingClientRect();
    if (!box.clientWidth || !box.clientHeight || !grid.width || !grid.height) return;
    let size = term.options.fontSize;
    const scale = Math.min(box.clientWidth / grid.width, box.clientHeight / grid.height);
    size = Math.min(maxFont, Math.max(minFont, Math.floor(size * scale)));
    setFont(size);
    while (size > minFont && !gridFits()) setFont(--size);
    while (size < maxFont) {
      setFont(size + 1);
      if (!gridFits()) { setFont(size); break; }
      size++;
    }
  }
  // Any change of the space the screen has: a resize, a turn of the phone, the keys shown.
  new ResizeObserver(fit).observe($('screen-box'));
  // The first measure can come before the font is ready.
  if (document.fonts) document.fonts.ready.then(fit);

  const message = (text) => { $('message').textContent = text; };
  const backend = () => Module.zimbrookBackend;
  let running = false;
  let menuSeenAt = null;

  // Keys typed before the game runs (a tab waiting for another) are not kept for it.
  term.onData((data) => { if (running) backend().type(data); });
  // Browsers let sound start only after the player has done something.
  const startAudio = () => backend() && backend().startAudio();
  document.addEventListener('keydown', startAudio, true);
  document.addEventListener('pointerdown', startAudio, true);
  // Typing goes to the game wherever the page was clicked.
  $('screen-box').addEventListener('pointerdown', () => term.focus());

  // On-screen keys for what a phone's keyboard lacks, each sending the bytes the terminal
  // sends for the real key. The left pad holds Esc and the function keys, the right one the
  // arrows and the editing keys.
  const esc = '\x1b';
  const screenKeys = {
    left: [
      ['Esc', esc, 'wide'], ['F1', esc + 'OP'], ['F2', esc + 'OQ'], ['F3', esc + 'OR'],
      ['F4', esc + 'OS'], ['F5', esc + '[15~'], ['F6', esc + '[17~'], ['F7', esc + '[18~'],
      ['F8', esc + '[19~'], ['F9', esc + '[20~'], ['F10', esc + '[21~'],
      ['Ctrl Y', '\x19'], ['abc', null],
    ],
    right: [
      ['Ins', esc + '[2~'], ['Home', esc + '[H'], ['PgUp', esc + '[5~'],
      ['Del', esc + '[3~'], ['End', esc + '[F'], ['PgDn', esc + '[6~'],
      ['\u2191', esc + '[A', 'up'], ['\u2190', esc + '[D', 'row-start'], ['\u2193', esc + '[B'],
      ['\u2192', esc + '[C'], ['Bksp', '\x7f'], ['Space', ' ', 'wide'], ['Enter', '\r', 'all'],
    ],
  };
  const keyNames = { '\u2191': 'Up', '\u2190': 'Left', '\u2193': 'Down', '\u2192': 'Right',
                     abc: 'Letters: the phone keyboard' };
  function pressScreenKey(bytes) {
    if (bytes === null) {
      // Brings up the phone's own keyboard for letters and digits.
      term.focus();
      return;
    }
    term.input(bytes, true);
  }
  for (const [side, keys] of Object.entries(screenKeys)) {
    const pad = $('keys-' + side);
    for (const [label, bytes, shape] of keys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.dataset.key = label;
      if (shape) button.classList.add(shape);
      if (keyNames[label]) button.setAttribute('aria-label', keyNames[label]);
      // Pressed at the touch, keeping the focus (and the phone's keyboard) where it is.
      button.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        pressScreenKey(bytes);
      });
      // A keyboard's Enter or Space on the button, which brings no pointer.
      button.addEventListener('click', (event) => { if (event.detail === 0) pressScreenKey(bytes); });
      pad.appendChild(button);
    }
  }
  // Shown on touch screens unless the player turned them off, and elsewhere on request.
  const keysToggle = $('keys-toggle');
  function showScreenKeys(shown) {
    document.body.classList.toggle('screen-keys', shown);
    $('keys-left').hidden = !shown;
    $('keys-right').hidden = !shown;
    keysToggle.setAttribute('aria-pressed', String(shown));
    keysToggle.textContent = shown ? 'Keys: on' : 'Keys: off';
  }
  const keysChoice = localStorage.getItem('zimbrook-screen-keys');
  showScreenKeys(keysChoice === null ? matchMedia('(pointer: coarse)').matches : keysChoice === '1');
  keysToggle.addEventListener('click', () => {
    const shown = !document.body.classList.contains('screen-keys');
    localStorage.setItem('zimbrook-screen-keys', shown ? '1' : '0');
    showScreenKeys(shown);
    term.focus();
  });

  const mute = $('mute');
  function showMute() {
    const muted = backend().muted();
    mute.textContent = muted ? 'Sound: off' : 'Sound: on';
    mute.setAttribute('aria-pressed', String(muted));
  }
  mute.addEventListener('click', () => { backend().setMuted(!backend().muted()); showMute(); term.focus(); });

  const layoutSets = ZimbrookLayoutSets({ message, focus: () => term.focus() });

  // After the game has ended, a key or this control starts another.
  $('again').addEventListener('click', () => { backend().playAgain(); term.focus(); });
  function gameEnded(text) {
    term.write('\x1b[0m\x1b[2J\x1b[?25l\x1b[12;17HThe game has ended: press a key to play again.');
    message(text);
    $('again').hidden = false;
  }
  function gameStarts() {
    $('again').hidden = true;
    message('');
  }

  // The controls that touch the game or its files wait until it runs.
  const gameControls = ['mute', 'layouts', 'download', 'copy-link', 'load'];
  for (const id of gameControls) $(id).disabled = true;
  window.Module = {
    terminal: term,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => {
      running = true;
      for (const id of gameControls) $(id).disabled = false;
      showMute();
      term.focus();
      layoutSets.start();
    },
    onGameEnded: gameEnded,
    onPlayAgain: gameStarts,
    onRefused: () => {
      message('Zimbrook is already open in another tab or window of this browser: play there, ' +
              'or close it and the game starts here.');
    },
    onLockTaken: () => message(''),
  };

  function screenText() {
    const buffer = term.buffer.active;
    const rows = [];
    for (let r = 0; r < 25; r++) {
      const line = buffer.getLine(buffer.viewportY + r);
      rows.push(line ? line.translateToString(true) : '');
    }
    return rows;
  }
  // For tests and measurements.
  window.zimbrook = {
    screenText,
    renderer: () => renderer,
    menuSeenAt: () => menuSeenAt,
    stats: () => ({
      frames: Module._zimbrookFramesSent ? Module._zimbrookFramesSent() : 0,
      bytes: Module._zimbrookBytesSent ? Module._zimbrookBytesSent() : 0,
      syncs: backend() ? backend().syncs : 0,
      syncErrors: backend() ? backend().syncErrors : 0,
      syncPending: backend() ? backend().syncPending() : false,
      tones: backend() ? backend().tones : 0,
    }),
  };
  // When the menu first shows (ms from the start of navigation), for the load-time figure.
  term.onRender(() => {
    if (menuSeenAt === null && screenText().some((row) => row.includes('Main Menu'))) {
      menuSeenAt = performance.now();
    }
  });

  const game = document.createElement('script');
  game.src = 'zimbrook.js';
  document.body.appendChild(game);

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('Zimbrook: offline copy unavailable', e));
    });
  }
})();
