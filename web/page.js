// The page around the game: the terminal, its scaling, the sound switch, layout download and
// load, and the test hook window.zimbrook.
(function () {
  'use strict';
  const $ = (id) => document.getElementById(id);

  // The PC's sixteen colours, so that the screen looks as it did on the original display.
  const theme = {
    background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa', cursorAccent: '#000000',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500', blue: '#0000aa',
    magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa', brightBlack: '#555555',
    brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
    brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
  };
  const baseFont = 16;
  const term = new Terminal({
    cols: 80, rows: 25, scrollback: 0, fontSize: baseFont, lineHeight: 1,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    theme, cursorBlink: true, cursorStyle: 'block', allowTransparency: false,
    drawBoldTextInBrightColors: false, macOptionIsMeta: true,
  });
  term.open($('screen'));

  // The grid keeps 80 x 25 and grows with the window through the font size: a whole-pixel
  // font keeps the rows joined, where scaling the drawn grid would leave seams between them.
  function fit() {
    const box = $('screen-box');
    const screen = $('screen');
    const width = screen.offsetWidth / term.options.fontSize;
    const height = screen.offsetHeight / term.options.fontSize;
    if (!width || !height) return;
    const size = Math.max(6, Math.floor(Math.min(box.clientWidth / width, box.clientHeight / height)));
    if (size !== term.options.fontSize) term.options.fontSize = size;
  }
  let fitTimer = null;
  window.addEventListener('resize', () => { clearTimeout(fitTimer); fitTimer = setTimeout(fit, 50); });
  fit();
  // The first measure can come before the font is ready.
  if (document.fonts) document.fonts.ready.then(fit);

  const message = (text) => { $('message').textContent = text; };
  const backend = () => Module.zimbrookBackend;
  let menuSeenAt = null;

  term.onData((data) => backend().type(data));
  // Browsers let sound start only after the player has done something.
  const startAudio = () => backend() && backend().startAudio();
  document.addEventListener('keydown', startAudio, true);
  document.addEventListener('pointerdown', startAudio, true);
  // Typing goes to the game wherever the page was clicked.
  $('screen-box').addEventListener('pointerdown', () => term.focus());

  const mute = $('mute');
  function showMute() {
    const muted = backend().muted();
    mute.textContent = muted ? 'Sound: off' : 'Sound: on';
    mute.setAttribute('aria-pressed', String(muted));
  }
  mute.addEventListener('click', () => { backend().setMuted(!backend().muted()); showMute(); term.focus(); });

  function listLayouts() {
    const select = $('layouts');
    const chosen = select.value;
    const names = UTF8ToString(Module._zimbrookLayouts()).split('\n').filter(Boolean);
    select.replaceChildren(...names.map((n) => new Option(n, n)));
    if (names.includes(chosen)) select.value = chosen;
  }
  $('layouts').addEventListener('focus', listLayouts);
  $('layouts').addEventListener('pointerdown', listLayouts);

  $('download').addEventListener('click', () => {
    listLayouts();
    const name = $('layouts').value;
    if (!name) { message('No saved layout to download.'); return; }
    const nameBytes = lengthBytesUTF8(name) + 1;
    const namePtr = _malloc(nameBytes);
    stringToUTF8(name, namePtr, nameBytes);
    const lengthPtr = _malloc(4);
    const set = Module._zimbrookPackLayout(namePtr, lengthPtr);
    const length = HEAP32[lengthPtr >> 2];
    if (length < 0) message(UTF8ToString(set));
    else {
      const blob = new Blob([HEAPU8.slice(set, set + length)], { type: 'application/octet-stream' });
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name + '.zls';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      message(`${name} downloaded.`);
    }
    _free(set); _free(lengthPtr); _free(namePtr);
    term.focus();
  });

  $('load').addEventListener('click', () => $('load-file').click());
  $('load-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const ptr = _malloc(bytes.length || 1);
    HEAPU8.set(bytes, ptr);
    const check = UTF8ToString(Module._zimbrookCheckLayout(ptr, bytes.length));
    const replaces = check.match(/^REPLACES (.*)$/);
    let answer = check;
    // A layout the player already has is replaced only when they say so.
    if (replaces && !window.confirm(`Replace your layout ${replaces[1]} with the one in ${file.name}?`)) {
      answer = `${replaces[1]} kept: nothing was loaded.`;
    } else if (replaces || check.startsWith('NEW ')) {
      answer = UTF8ToString(Module._zimbrookUnpackLayout(ptr, bytes.length));
    }
    _free(ptr);
    if (answer.startsWith('OK ')) {
      const name = answer.slice(3);
      listLayouts();
      $('layouts').value = name;
      message(`${name} loaded: choose it in the editor or in play.`);
    } else message(answer);
    term.focus();
  });

  window.Module = {
    terminal: term,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => { showMute(); term.focus(); setTimeout(listLayouts, 0); },
    onGameEnded: (text) => { message(`${text} Reload the page to play again.`); },
    onRefused: () => {
      message('Zimbrook is already open in another tab or window of this browser: play there, ' +
              'or close it and reload this page.');
    },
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

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('Zimbrook: offline copy unavailable', e));
    });
  }
})();
