// Kelvo Studio's page: the plugin running in the simulated game
// (WebAssembly), and around it the live session, what the page shows,
// window.kelvo and the start-up. Everything the page does to the game is a
// step of the scenario language, carried out by the same code as kelvo-sim.
// The page's script is this file followed by the other studio_*.js files.
'use strict';

let markReady;
const ready = new Promise((resolve) => { markReady = resolve; });

var Module = {
  onRuntimeInitialized() { startStudio(); },
  print(text) { console.log(text); },
  printErr(text) { console.warn(text); },
};

// The state the page shows unless the designer changes it: the preview's.
const startingState = {
  health: '76', armour: '42', oxygen: '2000', money: '12850', wanted: '2', playerName: 'Player_One',
  playerId: '7', weapon: '31', slot: '5', clip: '38', total: '288',
};

const settingsPath = 'SAMPFUNCS\\kelvo.ini';
const iconFolder = 'SAMPFUNCS\\weapons_icons\\';

const studio = {
  tables: { set: new Map(), entries: [], weapons: new Map() },
  screen: [1920, 1080],
  game: { ...startingState },  // set name -> value words
  settings: null,              // the kelvo.ini bytes the session starts with
  icons: new Map(),            // file name -> PNG bytes dropped by the designer
  layout: [],                  // the plugin's 26 coordinates
  showTime: true,
  moveMode: false,
  history: [],
  future: [],
  selected: -1,
  hovered: -1,
  drag: null,
  presentShown: -1,            // the present the canvas shows
  chatShown: -1,
  layoutShown: '',
};

// A fresh game folder and game, then what the designer has chosen, then the
// plugin's start-up as in the game.
function startSession() {
  if (!Module._studioBegin() || !Module._studioLayIcons()) throw new Error(resultText());
  studio.chatShown = -1;
  if (studio.settings) step('write', settingsPath, studio.settings);
  for (const [name, bytes] of studio.icons) step('write', iconFolder + name, bytes);
  step('screen', String(studio.screen[0]), String(studio.screen[1]));
  for (const [name, value] of Object.entries(studio.game)) setGameValue(name, value);
  step('load');
  step('mainloop');
  redraw();
  studio.history = [studio.layout.slice()];
  studio.future = [];
  updateHistoryButtons();
}

function setGameValue(name, value) {
  const parser = studio.tables.set.get(name).parser;
  if (parser === 'text') {
    if (value === null) step('set', name, 'null');
    else step('set', name, gameBytes(value));
  } else {
    step('set', name, ...String(value).trim().split(/\s+/));
  }
}

// The settings file a player installs, as the release ships it: every entry
// at its built-in value and the clock on. A session starts from it.
function shippedSettings() {
  let text = '[Bools]\r\ntime=1\r\n';
  let section = '';
  for (const e of studio.tables.entries) {
    if (e.section !== section) {
      section = e.section;
      text += `\r\n[${section}]\r\n`;
    }
    text += `${e.key}=${e.builtIn}\r\n`;
  }
  return new TextEncoder().encode(text);
}

// The settings file the game folder holds now, for the next start.
function keepSettings() {
  const bytes = readGameFile(settingsPath);
  if (bytes) studio.settings = bytes;
}

function restart() {
  keepSettings();
  startSession();
}

function redraw() {
  step('frame');
  const width = Module._studioFrameWidth();
  const height = Module._studioFrameHeight();
  const canvas = $('screen');
  if (width > 0) {
    // The canvas holding the present before this one takes the changed box alone.
    const [present, x0, y0, x1, y1] = resultTextOf(() => Module._studioFrameChange()).split(' ').map(Number);
    let whole = present !== studio.presentShown + 1;
    studio.presentShown = present;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      fitView();
      whole = true;
    }
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, Module._studioFramePixels(), width * height * 4);
    const picture = new ImageData(pixels, width, height);
    if (whole) canvas.getContext('2d').putImageData(picture, 0, 0);
    else if (x1 > x0 && y1 > y0) canvas.getContext('2d').putImageData(picture, 0, 0, x0, y0, x1 - x0, y1 - y0);
  }
  refresh();
}

function refresh() {
  const words = resultTextOf(() => Module._studioLayout()).trim();
  if (words) {
    const values = words.split(' ').map(Number);
    studio.layout = values.slice(0, 26);
    studio.showTime = values[26] === 1;
    studio.moveMode = values[27] === 1;
  }
  $('screen').classList.toggle('moving', studio.moveMode);
  showLayout();
  showChat();
  showTrace();
  showOutline();
  showStatus();
}

function colouredLine(line) {
  const div = document.createElement('div');
  let colour = '#ffffff';
  const parts = line.split(/(\{[0-9a-fA-F]{6}\})/);
  for (const part of parts) {
    if (/^\{[0-9a-fA-F]{6}\}$/.test(part)) {
      colour = '#' + part.slice(1, 7);
    } else if (part) {
      const span = document.createElement('span');
      span.style.color = colour;
      span.textContent = part;
      div.append(span);
    }
  }
  return div;
}

function showChat() {
  // The host only ever adds lines, and a new session starts from none.
  const count = Module._studioChatCount();
  if (count === studio.chatShown) return;
  studio.chatShown = count;
  const text = cp1251.decode(resultBytesOf(() => Module._studioChat()));
  const box = $('chat-lines');
  box.replaceChildren(...text.split('\n').filter((l) => l !== '').map(colouredLine));
  box.scrollTop = box.scrollHeight;
}

// The session's whole trace, as the host wrote it, for the download: the
// bytes of each redraw's new lines. A session left open for days keeps
// its last 64 MB.
const traceKeptBytes = 64 * 1024 * 1024;
const traceKept = { pieces: [], bytes: 0 };
// The open Trace panel shows the last lines alone, one block per piece.
// Blocks out of sight are not laid out, their height told by their lines,
// so that a redraw lays out little more than what it added.
const traceViewLines = 3000;
const traceView = { blocks: [], lines: 0, lineHeight: 15 };
const traceText = new TextDecoder('latin1');

function lineCount(bytes) {
  let count = 0;
  for (let at = bytes.indexOf(10); at >= 0; at = bytes.indexOf(10, at + 1)) count += 1;
  return count;
}

function showTrace() {
  const bytes = resultBytesOf(() => Module._studioTakeTrace());
  if (!bytes.length) return;
  traceKept.pieces.push(bytes);
  traceKept.bytes += bytes.length;
  while (traceKept.bytes > traceKeptBytes && traceKept.pieces.length > 1) {
    traceKept.bytes -= traceKept.pieces.shift().length;
  }
  if ($('trace-panel').open) showTracePieces([bytes]);
}

function showTracePieces(pieces) {
  const box = $('trace');
  const following = box.scrollTop + box.clientHeight >= box.scrollHeight - 2;
  for (const bytes of pieces) {
    const text = traceText.decode(bytes);
    const block = document.createElement('span');
    block.style.display = 'block';
    block.style.contentVisibility = 'auto';
    block.textContent = text;
    box.append(block);
    const lines = lineCount(bytes);
    traceView.blocks.push({ block, lines });
    traceView.lines += lines;
    sizeTraceBlock(traceView.blocks[traceView.blocks.length - 1]);
  }
  while (traceView.lines - traceView.blocks[0].lines >= traceViewLines) {
    const first = traceView.blocks.shift();
    first.block.remove();
    traceView.lines -= first.lines;
  }
  if (traceView.lines > traceViewLines) {
    const first = traceView.blocks[0];
    const text = first.block.textContent;
    let cut = -1;
    for (let n = traceView.lines - traceViewLines; n > 0; n -= 1) cut = text.indexOf('\n', cut + 1);
    first.block.textContent = text.slice(cut + 1);
    first.lines -= traceView.lines - traceViewLines;
    traceView.lines = traceViewLines;
    sizeTraceBlock(first);
  }
  if (following) box.scrollTop = box.scrollHeight;
}

function sizeTraceBlock({ block, lines }) {
  block.style.containIntrinsicSize = `auto ${lines * traceView.lineHeight}px`;
}

// The panel's lines from the kept trace when it opens; none while closed.
function fillTracePanel() {
  $('trace').replaceChildren();
  traceView.blocks = [];
  traceView.lines = 0;
  if (!$('trace-panel').open) return;
  traceView.lineHeight = parseFloat(getComputedStyle($('trace')).lineHeight) || traceView.lineHeight;
  let first = traceKept.pieces.length;
  for (let lines = 0; first > 0 && lines < traceViewLines;) {
    first -= 1;
    lines += lineCount(traceKept.pieces[first]);
  }
  if (first < traceKept.pieces.length) showTracePieces(traceKept.pieces.slice(first));
  $('trace').scrollTop = $('trace').scrollHeight;
}

function clearTrace() {
  traceKept.pieces = [];
  traceKept.bytes = 0;
  fillTracePanel();
}

function showStatus(message, error) {
  const status = $('status');
  status.classList.toggle('error', Boolean(error));
  if (message) {
    status.textContent = message;
    return;
  }
  const [w, h] = studio.screen;
  const parts = [`${w} × ${h}`];
  if (studio.moveMode) parts.push('Move mode: move the mouse over the game, right-click saves');
  const index = studio.hovered >= 0 ? studio.hovered : studio.selected;
  if (index >= 0 && studio.layout.length) {
    const e = elements[index];
    parts.push(`${e.name}: X ${studio.layout[e.entry]}, Y ${studio.layout[e.entry + 1]} (layout units)`);
  }
  if (!studio.showTime) parts.push('clock off');
  status.textContent = parts.join('   ·   ');
}

function attempt(action) {
  try {
    action();
  } catch (e) {
    showStatus(e.message, true);
  }
}

function runScenario(text) {
  return ready.then(() => {
    keepSettings();
    const bytes = new TextEncoder().encode(text);
    withBytes(bytes, (ptr, length) => Module._studioRunScenario(ptr, length));
    const trace = resultText();
    const png = resultBytesOf(() => Module._studioScenarioPng());
    const error = resultTextOf(() => Module._studioScenarioError());
    clearTrace();
    attempt(startSession);
    return { trace, snapshot: png.length ? png : null, error: error || null };
  });
}

window.kelvo = {
  ready,
  runScenario,
  settings: () => settingsBytes(),
  snapshotPng: () => snapshotPng(),
  // For the benchmark and tests: one redraw of the live frame, and the layout.
  redraw: () => redraw(),
  layout() {
    return Object.fromEntries(studio.tables.entries.map((e, i) => [e.key, studio.layout[i]]));
  },
  startupMs: null,
};

function startStudio() {
  readTables();
  studio.settings = shippedSettings();
  fillResolutions();
  buildControls();
  wireCanvas();
  wireFiles();
  $('chat-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const input = $('chat-input');
    attempt(() => {
      step('chat', gameBytes(input.value));
      redraw();
    });
    input.value = '';
  });
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  $('reset-layout').addEventListener('click', () => attempt(() => {
    applyLayout(studio.tables.entries.map((e) => e.builtIn), true);
  }));
  $('restart').addEventListener('click', () => attempt(restart));
  $('main-loop').addEventListener('click', () => attempt(() => { step('mainloop'); redraw(); }));
  $('shutdown').addEventListener('click', () => attempt(() => { step('shutdown'); redraw(); }));
  $('actual-size').addEventListener('change', fitView);
  // A canvas the browser had to give up comes back blank: it takes the whole frame again.
  $('screen').addEventListener('contextrestored', () => {
    studio.presentShown = -1;
    attempt(redraw);
  });
  $('trace-panel').addEventListener('toggle', fillTracePanel);
  $('download-trace').addEventListener('click', () => download(new Blob(traceKept.pieces), 'kelvo-trace.txt', 'text/plain'));
  window.addEventListener('resize', fitView);
  window.addEventListener('keydown', nudge);
  attempt(startSession);
  fitView();
  // The real clock ticks on while no fixed time is set.
  setInterval(() => {
    if (studio.game.time === undefined && !studio.drag) attempt(redraw);
  }, 1000);
  // From the start of the page's navigation to its first picture.
  window.kelvo.startupMs = performance.now();
  markReady();
}
