// Kelvo Studio's page: the plugin running in the simulated game
// (WebAssembly), and around it the live session, what the page shows,
// window.kelvo and the start-up. Everything the page does to the game is a
// step of the scenario language, carried out by the same code as kelvo-sim.
// The page's script is this file followed by the other studio_*.js files.
'use strict';

let markReady;
const ready = new Promise((resolve) => { markReady = resolve; });

var Module = /** @type {StudioModule} */ ({
  // The program's script element, which scenario workers start from
  // (web/studio_worker.js sets it).
  programScript: null,
  onRuntimeInitialized() { startStudio(); },
  print(text) { console.log(text); },
  printErr(text) { console.warn(text); },
});

// The state the page shows unless the designer changes it: the preview's.
const startingState = {
  health: '76', armour: '42', oxygen: '2000', money: '12850', wanted: '2', playerName: 'Player_One',
  playerId: '7', weapon: '31', slot: '5', clip: '38', total: '288',
};

const startingScreen = [1920, 1080];

const settingsPath = 'SAMPFUNCS\\kelvo.ini';
const iconFolder = 'SAMPFUNCS\\weapons_icons\\';

const studio = {
  tables: { set: new Map(), entries: [], weapons: new Map() },
  // What every build takes at most (sim/limits.h), read once at start-up.
  limits: /** @type {StudioLimits} */ ({}),
  screen: startingScreen.slice(),
  game: /** @type {Record<string, string | null>} */ ({ ...startingState }),  // set name -> value words
  settings: null,              // the kelvo.ini bytes the session starts with
  icons: new Map(),            // file name -> PNG bytes dropped by the designer
  layout: [],                  // the plugin's 26 coordinates
  showTime: true,
  moveMode: false,
  history: [],
  future: [],
  saved: [],                   // the layout of the last kelvo.ini opened or saved
  placeholders: new Map(),     // icon file name -> the placeholder's bytes
  textureLoads: new Map(),     // icon file name -> whether the game's last load of it worked
  chatAnswers: [],             // what the host answered to chat lines no command took
  hudDrawn: true,              // whether the plugin drew anything in the last frame
  shutDown: false,
  message: '',                 // the message shown until the designer acts
  keeping: false,              // whether changes go to the browser's storage yet
  keptWork: '',                // what the storage holds of the work
  setAside: [],                // {key, text}: kept parts the page could not use, not said yet
  storageRefused: false,
  showWeaponPicture: null,     // shows the weapon's icon file beside its control
  selected: -1,
  hovered: -1,
  drag: null,
  presentShown: -1,            // the present the canvas shows
  chatShown: '',
  layoutShown: '',
};

// A fresh game folder and game, then what the designer has chosen, then the
// plugin's start-up as in the game. The layout is the settings file's; the
// history of the layout is the page's and stays.
function startSession() {
  if (!Module._studioBegin() || !Module._studioLayIcons()) throw new Error(resultText());
  studio.chatShown = '';
  studio.chatAnswers = [];
  studio.shutDown = false;
  if (!studio.placeholders.size) keepPlaceholders();
  if (studio.settings) step('write', settingsPath, studio.settings);
  for (const [name, bytes] of studio.icons) step('write', iconFolder + name, bytes);
  step('screen', String(studio.screen[0]), String(studio.screen[1]));
  applyBackdrop();
  // The game judges every value. Only a kept one can be refused (the
  // controls keep what the game took): it is set aside.
  for (const [name, value] of Object.entries(studio.game)) {
    try {
      setGameValue(name, value);
    } catch (e) {
      delete studio.game[name];
      setAside(workKey, texts.asideGameValue(name, shownValue(value), reasonOf(e)));
    }
  }
  step('load');
  step('mainloop');
  redraw();
}

// The first session of a visit with nothing kept: its layout is where the
// history begins, and it is saved as the shipped file has it.
function beginHistory() {
  studio.history = [studio.layout.slice()];
  studio.future = [];
  studio.saved = studio.layout.slice();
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

// The game starts again with what the designer has chosen (the clock given
// back to the real time, a scenario run): the layout being edited stays.
function restartGame() {
  keepSettings();
  const layout = studio.layout.slice();
  startSession();
  applyLayout(layout, false);
}

// Start over: the game starts again from its settings file and takes its
// layout, one step of the history.
async function startOver() {
  if (hasUnsavedChanges() && !(await ask(texts.askStartOverTitle, texts.askStartOverText, texts.askStartOverOk))) return;
  attempt(() => {
    keepSettings();
    startSession();
    rememberLayout();
  });
}

function shutDown() {
  step('shutdown');
  studio.shutDown = true;
  studio.hovered = -1;
  select(-1);
  redraw();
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
  showMoveMode();
  // The trace first: what the host said in it shows in the chat and the status.
  showTrace();
  showLayout();
  showChat();
  showOutline();
  showStatus();
  showWorkState();
  keepWork();
  showFindingsLater();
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

function answerLine(line) {
  const div = document.createElement('div');
  div.className = 'host-answer';
  div.textContent = line;
  return div;
}

function showChat() {
  // The host only ever adds lines, and a new session starts from none.
  const count = Module._studioChatCount();
  const shown = `${count} ${studio.chatAnswers.length}`;
  if (shown === studio.chatShown) return;
  studio.chatShown = shown;
  const text = cp1251.decode(resultBytesOf(() => Module._studioChat()));
  const lines = [];
  let next = 0;
  text.split('\n').filter((l) => l !== '').forEach((line, index) => {
    for (; next < studio.chatAnswers.length && studio.chatAnswers[next].after <= index; ++next) {
      lines.push(answerLine(studio.chatAnswers[next].line));
    }
    lines.push(colouredLine(line));
  });
  for (; next < studio.chatAnswers.length; ++next) lines.push(answerLine(studio.chatAnswers[next].line));
  const box = $('chat-lines');
  box.replaceChildren(...lines);
  box.scrollTop = box.scrollHeight;
}

// What the host says in the trace reaches the page too: its answer to a
// chat line no command took, which icon files the game loaded, and whether
// the plugin drew in the last frame.
function noteTrace(lines) {
  let frame = null;
  for (const line of lines.split('\n')) {
    if (line.startsWith('>> frame')) {
      frame = false;
    } else if (frame !== null && line.startsWith('<< ')) {
      studio.hudDrawn = frame;
      frame = null;
    } else if (frame === false && /^(SFRender::Draw|stFontInfo::Print)/.test(line)) {
      frame = true;
    } else if (line.startsWith('## no command takes ')) {
      studio.chatAnswers.push({ after: Module._studioChatCount(), line });
    } else {
      const load = /^SFRender::LoadTextureFromFile\("(.*)"\) -> (\S+)$/.exec(line);
      if (load) {
        const name = load[1].replace(/\\(.)/g, '$1').split('\\').pop().toLowerCase();
        studio.textureLoads.set(name, load[2] !== 'null');
      }
    }
  }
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
  noteTrace(traceText.decode(bytes));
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

// With a message, shows it until the designer acts; without, the state of
// the game and of the element under the cursor.
function showStatus(message, error) {
  if (message) {
    showMessage(message, error);
    return;
  }
  const [w, h] = studio.screen;
  const parts = [`${w} × ${h}`];
  if (studio.moveMode) parts.push(texts.statusMoveMode);
  const index = studio.hovered >= 0 ? studio.hovered : studio.selected;
  if (index >= 0 && studio.layout.length) {
    const e = elements[index];
    parts.push(texts.statusElement(e.name, studio.layout[e.entry], studio.layout[e.entry + 1]));
  }
  if (!studio.showTime) parts.push(texts.clockOff);
  if (studio.shutDown) parts.push(texts.shutDown);
  else if (!studio.hudDrawn) parts.push(texts.notDrawn);
  $('status').textContent = parts.join('   ·   ');
}

function showMessage(text, error) {
  studio.message = text;
  $('message').classList.toggle('error', Boolean(error));
  $('message-text').textContent = text;
  if (!$('message').hidden) return;
  $('message').hidden = false;
  // The line it takes is the picture's.
  fitView();
}

function clearMessage() {
  if (!studio.message) return;
  studio.message = '';
  $('message').hidden = true;
  // Gone, not hidden: the page's words change with its language.
  $('message-text').textContent = '';
  fitView();
}

// A message stays until the designer acts: changes a field, clicks a
// button, types, presses on the picture, or dismisses it. The clock's
// redraw is no act of the designer's.
function wireMessage() {
  $('message-close').addEventListener('click', clearMessage);
  for (const type of ['change', 'submit']) document.addEventListener(type, clearMessage, true);
  document.addEventListener('click', (event) => {
    if (event.target instanceof Element && event.target.closest('button')) clearMessage();
  }, true);
  document.addEventListener('mousedown', (event) => {
    if (event.target === $('screen')) clearMessage();
  }, true);
  document.addEventListener('keydown', (event) => {
    if (!['Tab', 'Shift', 'Control', 'Alt', 'Meta', 'CapsLock'].includes(event.key)) clearMessage();
  }, true);
}

// What the plugin did not draw cannot be picked: while it draws nothing,
// the picture takes no presses and shows no outlines (move mode aside).
function wireDrawnGuard() {
  for (const type of ['mousedown', 'mousemove']) {
    window.addEventListener(type, (event) => {
      if (event.target !== $('screen') || studio.hudDrawn || studio.moveMode) return;
      event.stopPropagation();
      if (studio.hovered >= 0) {
        studio.hovered = -1;
        showOutline();
        showStatus();
      }
    }, true);
  }
}

// A reason as a sentence: a capital first and a full stop last.
function sentence(text) {
  const trimmed = String(text).trim();
  return trimmed.charAt(0).toUpperCase() + trimmed.slice(1) + (/[.!?…]$/.test(trimmed) ? '' : '.');
}

// Why something failed, in words: the host's reason, or the page's own
// for a failure of the program itself. emscripten throws a C++ exception
// that nothing caught as the exception's address, a bare number.
function reasonOf(e) {
  if (typeof e === 'number' || e instanceof WebAssembly.RuntimeError) return texts.programFailed;
  return e instanceof Error ? e.message : String(e);
}

function attempt(action) {
  try {
    action();
  } catch (e) {
    showStatus(sentence(reasonOf(e)), true);
  }
}

// A scenario as text, sent as UTF-8, or as a file's bytes (a Uint8Array),
// sent as they are; it runs in a worker, away from the live session.
/**
 * @param {string | Uint8Array} scenario
 * @param {{ signal?: AbortSignal, onProgress?: (progress: object) => void }} [options]
 */
function runScenario(scenario, options = {}) {
  const { signal, onProgress } = options;
  return ready.then(() => {
    let bytes;
    if (typeof scenario === 'string') bytes = new TextEncoder().encode(scenario);
    else if (scenario instanceof Uint8Array) bytes = scenario.slice();
    else throw new TypeError('runScenario takes a scenario as a string or as its bytes in a Uint8Array');
    // Refused as kelvo-sim refuses such a file, in its words, before a worker is made.
    const largest = studio.limits.scenarioBytes;
    if (bytes.length > largest) {
      return { trace: '', snapshot: null, error: `cannot read the scenario: it is larger than ${largest} bytes` };
    }
    return runInWorker(bytes, signal, onProgress);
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
  studio.limits = JSON.parse(resultTextOf(() => Module._studioLimits()));
  studio.settings = shippedSettings();
  const kept = readKeptWork();
  fillResolutions();
  wireLanguage();
  buildControls();
  wireCanvas();
  wireFiles();
  wireMessage();
  wireDrawnGuard();
  wireView();
  wireFields();
  wireShare();
  wireBackdrop();
  wireFindings();
  wireSheet();
  $('chat-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const input = $('chat-input');
    attempt(() => {
      step('chat', gameBytes(input.value));
      startMoveModeAtMouse();
      redraw();
    });
    input.value = '';
  });
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  $('reset-layout').addEventListener('click', () => attempt(() => {
    applyLayout(studio.tables.entries.map((e) => e.builtIn), true);
  }));
  $('restart').addEventListener('click', startOver);
  $('main-loop').addEventListener('click', () => attempt(() => { step('mainloop'); redraw(); }));
  $('shutdown').addEventListener('click', () => attempt(shutDown));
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
  resumeWork(kept);
  openLinked();
  fitView();
  // The real clock ticks on while no fixed time is set.
  setInterval(() => {
    if (studio.game.time === undefined && !studio.drag) attempt(redraw);
  }, 1000);
  // From the start of the page's navigation to its first picture.
  window.kelvo.startupMs = performance.now();
  markReady();
}
