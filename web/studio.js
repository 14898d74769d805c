// Kelvo Studio's page: the controls around the plugin running in the
// simulated game (WebAssembly). Everything the page does to the game is a
// step of the scenario language, carried out by the same code as kelvo-sim.
'use strict';

let markReady;
const ready = new Promise((resolve) => { markReady = resolve; });

var Module = {
  onRuntimeInitialized() { startStudio(); },
  print(text) { console.log(text); },
  printErr(text) { console.warn(text); },
};

// The game's presets, smallest to largest; "custom" takes any size.
const resolutions = [
  [640, 448], [800, 600], [1024, 768], [1280, 720], [1366, 768], [1600, 900], [1920, 1080],
  [2560, 1080], [2560, 1440], [3440, 1440], [3840, 2160],
];

// The 13 elements, each by the settings entries of its anchor (X, then Y).
const elements = [
  { name: 'Shadow panel', entry: 0, kind: 'panel' },
  { name: 'Oxygen bar', entry: 2, kind: 'bar', value: 'oxygen' },
  { name: 'Oxygen value', entry: 4, kind: 'text', text: 'oxygen' },
  { name: 'Health bar', entry: 6, kind: 'bar', value: 'health' },
  { name: 'Health value', entry: 8, kind: 'text', text: 'health' },
  { name: 'Armour bar', entry: 10, kind: 'bar', value: 'armour' },
  { name: 'Armour value', entry: 12, kind: 'text', text: 'armour' },
  { name: 'Money', entry: 14, kind: 'text', text: 'money' },
  { name: 'Wanted stars', entry: 16, kind: 'stars' },
  { name: 'Name and id', entry: 18, kind: 'text', text: 'name' },
  { name: 'Clock', entry: 20, kind: 'text', text: 'clock' },
  { name: 'Weapon icon', entry: 22, kind: 'icon' },
  { name: 'Ammo', entry: 24, kind: 'text', text: 'ammo' },
];
// Small things over large ones when the cursor is over several.
const pickOrder = [2, 4, 6, 7, 9, 10, 12, 11, 8, 1, 3, 5, 0];

// The state the page shows unless the designer changes it: the preview's.
const startingState = {
  health: '76', armour: '42', oxygen: '2000', money: '12850', wanted: '2', playerName: 'Player_One',
  playerId: '7', weapon: '31', slot: '5', clip: '38', total: '288',
};
const groups = [
  ['Player', ['health', 'armour', 'oxygen', 'money', 'wanted', 'playerName', 'playerId']],
  ['Weapon', ['weapon', 'slot', 'clip', 'total']],
  ['Clock', ['time']],
  ['Game and client', ['menu', 'playerState', 'systemState', 'sampInitialized', 'game', 'pool', 'localPlayer',
    'beginRender']],
  ['Mouse', ['cursor', 'rightButton']],
];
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
  trace: '',
  chatShown: -1,
  layoutShown: '',
};

const $ = (id) => document.getElementById(id);
const cp1251 = new TextDecoder('windows-1251');
const cp1251Bytes = new Map();
for (let b = 0; b < 256; ++b) cp1251Bytes.set(cp1251.decode(new Uint8Array([b])), b);

// Text to the game's code page; characters it lacks become '?'.
function gameBytes(text) {
  return Uint8Array.from([...text], (c) => (cp1251Bytes.has(c) ? cp1251Bytes.get(c) : 63));
}

// ---- The boundary to the WebAssembly side

function resultBytes() {
  const at = Module._studioResult();
  return Module.HEAPU8.slice(at, at + Module._studioResultSize());
}

function resultText() {
  return new TextDecoder('latin1').decode(resultBytes());
}

function withBytes(bytes, use) {
  const at = Module._malloc(Math.max(bytes.length, 1));
  Module.HEAPU8.set(bytes, at);
  try {
    return use(at, bytes.length);
  } finally {
    Module._free(at);
  }
}

// One scenario step: words are texts (bare words) or byte arrays (quoted).
function step(...words) {
  const parts = words.map((w) => (typeof w === 'string'
    ? { quoted: 0, bytes: gameBytes(w) } : { quoted: 1, bytes: w }));
  const size = parts.reduce((n, p) => n + 5 + p.bytes.length, 0);
  const data = new Uint8Array(size);
  const view = new DataView(data.buffer);
  let at = 0;
  for (const p of parts) {
    data[at] = p.quoted;
    view.setUint32(at + 1, p.bytes.length, true);
    data.set(p.bytes, at + 5);
    at += 5 + p.bytes.length;
  }
  const ran = withBytes(data, (ptr, length) => Module._studioStep(ptr, length));
  if (!ran) throw new Error(cp1251.decode(resultBytes()));
}

function readGameFile(path) {
  const ok = withBytes(gameBytes(path + '\0'), (ptr) => Module._studioReadGameFile(ptr));
  return ok ? resultBytes() : null;
}

function readTables() {
  for (const line of resultTextOf(() => Module._studioTables()).split('\n')) {
    const f = line.split('\t');
    if (f[0] === 'set') {
      studio.tables.set.set(f[1], { name: f[1], parser: f[2], low: Number(f[3]), high: Number(f[4]),
        builtIn: f[5], meaning: f[6] });
    } else if (f[0] === 'entry') {
      studio.tables.entries.push({ section: f[1], key: f[2], builtIn: Number(f[3]) });
    } else if (f[0] === 'weapon') {
      studio.tables.weapons.set(Number(f[1]), f[2]);
    }
  }
}

function resultTextOf(call) {
  call();
  return resultText();
}

// ---- The live session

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
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      fitView();
    }
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, Module._studioFramePixels(), width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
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

// ---- Scaling, as the plugin scales layout units to pixels

function truncate(v) {
  if (Number.isNaN(v)) return 0;
  return Math.max(-2147483648, Math.min(2147483647, Math.trunc(v)));
}
const scaleX = (v) => truncate(studio.screen[0] * 0.0015625 * v + 0.5);
const scaleY = (v) => truncate(studio.screen[1] * 0.002232142857142857 * v + 0.5);

function numberValue(name) {
  const v = Number(studio.game[name] ?? studio.tables.set.get(name).builtIn);
  return Number.isFinite(v) ? v : 0;
}

function barLength(v) {
  return truncate(Math.trunc((v - 2) * 2) / 3);
}

function elementText(kind) {
  const oxygen = numberValue('oxygen') * 0.025018763;
  const weapon = numberValue('weapon');
  switch (kind) {
    case 'oxygen': return String(truncate(oxygen));
    case 'health': return String(truncate(numberValue('health')));
    case 'armour': return String(truncate(numberValue('armour')));
    case 'money': return '$' + numberValue('money');
    case 'name': return (studio.game.playerName ?? 'Player') + '[' + numberValue('playerId') + ']';
    case 'clock': return '00:00:00';
    case 'ammo': return weapon <= 15 ? '' : `${numberValue('total') - numberValue('clip')}-${numberValue('clip')}`;
    default: return '';
  }
}

// Where an element lies on the screen, in pixels: its anchor and about its
// size (text boxes at the HUD font's size).
function elementBox(index) {
  const e = elements[index];
  const x = scaleX(studio.layout[e.entry]);
  const y = scaleY(studio.layout[e.entry + 1]);
  let w = 8;
  let h = 16;
  if (e.kind === 'panel') {
    w = scaleX(135);
    h = scaleY(90);
  } else if (e.kind === 'bar') {
    const v = e.value === 'oxygen' ? numberValue('oxygen') * 0.025018763 : numberValue(e.value);
    w = Math.max(scaleX(barLength(v)), 8);
  } else if (e.kind === 'text') {
    w = Math.max(elementText(e.text).length, 1) * 8.4;
    h = 17;
  } else if (e.kind === 'stars') {
    const side = Math.trunc(scaleX(32) / 3);
    const count = Math.min(Math.max(numberValue('wanted'), 1), 50);
    w = scaleX(studio.layout[e.entry] + 13 * (count - 1)) - x + side;
    h = side;
  } else if (e.kind === 'icon') {
    w = h = Math.trunc(scaleX(128) / 3);
  }
  return { x, y, w, h };
}

function elementAt(px, py) {
  if (studio.layout.length < 26) return -1;
  for (const index of pickOrder) {
    const b = elementBox(index);
    if (px >= b.x && px < b.x + b.w && py >= b.y && py < b.y + b.h) return index;
  }
  return -1;
}

// ---- Layout editing: the running plugin's own layout, changed in place

function applyLayout(values, remember) {
  values.forEach((v, i) => {
    if (studio.layout[i] !== v) Module._studioSetLayoutEntry(i, v);
  });
  redraw();
  if (remember) rememberLayout();
}

function rememberLayout() {
  const last = studio.history[studio.history.length - 1];
  if (last && last.every((v, i) => v === studio.layout[i])) return;
  studio.history.push(studio.layout.slice());
  studio.future = [];
  updateHistoryButtons();
}

function undo() {
  if (studio.history.length < 2) return;
  studio.future.push(studio.history.pop());
  applyLayout(studio.history[studio.history.length - 1], false);
  updateHistoryButtons();
}

function redo() {
  if (!studio.future.length) return;
  const next = studio.future.pop();
  studio.history.push(next);
  applyLayout(next, false);
  updateHistoryButtons();
}

function updateHistoryButtons() {
  $('undo').disabled = studio.history.length < 2;
  $('redo').disabled = studio.future.length === 0;
}

function moveElement(index, dx, dy, remember) {
  const e = elements[index];
  const values = studio.layout.slice();
  values[e.entry] += dx;
  values[e.entry + 1] += dy;
  applyLayout(values, remember);
}

// ---- What the page shows

function showLayout() {
  // Only what changed: this runs after every frame.
  const shown = `${studio.layout.join()} ${studio.selected}`;
  if (shown === studio.layoutShown) return;
  studio.layoutShown = shown;
  const body = $('layout-table').tBodies[0];
  if (!body.rows.length) {
    elements.forEach((e, index) => {
      const row = body.insertRow();
      row.insertCell().textContent = e.name;
      for (const axis of [0, 1]) {
        const input = document.createElement('input');
        input.type = 'number';
        input.step = '1';
        const entry = studio.tables.entries[e.entry + axis];
        input.title = `[${entry.section}] ${entry.key}, built-in ${entry.builtIn}`;
        input.setAttribute('aria-label', `${e.name} ${axis ? 'Y' : 'X'}`);
        input.addEventListener('change', () => {
          const values = studio.layout.slice();
          values[e.entry + axis] = Math.trunc(Number(input.value));
          applyLayout(values, true);
        });
        row.insertCell().append(input);
      }
      row.addEventListener('click', () => select(index));
      row.addEventListener('mouseenter', () => { studio.hovered = index; showOutline(); });
      row.addEventListener('mouseleave', () => { studio.hovered = -1; showOutline(); });
    });
  }
  elements.forEach((e, index) => {
    const row = body.rows[index];
    row.classList.toggle('selected', index === studio.selected);
    for (const axis of [0, 1]) {
      const input = row.cells[1 + axis].firstChild;
      if (document.activeElement !== input) input.value = studio.layout[e.entry + axis] ?? '';
    }
  });
}

function select(index) {
  studio.selected = index;
  showLayout();
  showOutline();
}

function showOutline() {
  const index = studio.hovered >= 0 ? studio.hovered : studio.selected;
  const outline = $('outline');
  if (index < 0 || studio.layout.length < 26 || studio.moveMode) {
    outline.hidden = true;
    return;
  }
  const canvas = $('screen');
  const scale = canvas.getBoundingClientRect().width / canvas.width;
  const b = elementBox(index);
  const e = elements[index];
  Object.assign(outline.style, { left: `${b.x * scale - 1}px`, top: `${b.y * scale - 1}px`,
    width: `${b.w * scale + 2}px`, height: `${b.h * scale + 2}px` });
  outline.classList.toggle('selected', index === studio.selected && studio.hovered < 0);
  const label = $('outline-label');
  label.textContent = `${e.name}  X ${studio.layout[e.entry]}  Y ${studio.layout[e.entry + 1]}`;
  // The label stays inside the picture, on the outline's inner side.
  label.classList.toggle('flip', b.x > canvas.width / 2);
  label.classList.toggle('below', b.y * scale < 22);
  outline.hidden = false;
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

function resultBytesOf(call) {
  call();
  return resultBytes();
}

// The trace panel keeps about the last 300 kB of lines.
const traceLimit = 300000;
function showTrace() {
  const lines = resultTextOf(() => Module._studioTakeTrace());
  if (!lines) return;
  studio.trace += lines;
  if (studio.trace.length > 2 * traceLimit) {
    studio.trace = studio.trace.slice(studio.trace.indexOf('\n', studio.trace.length - traceLimit) + 1);
  }
  if ($('trace-panel').open) {
    const pre = $('trace');
    pre.textContent = studio.trace;
    pre.scrollTop = pre.scrollHeight;
  }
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

// ---- Controls

function fillResolutions() {
  const select = $('resolution');
  for (const [w, h] of resolutions) select.add(new Option(`${w} × ${h}`, `${w}x${h}`));
  select.add(new Option('Custom…', 'custom'));
  select.value = '1920x1080';
  select.addEventListener('change', () => {
    $('custom-size').hidden = select.value !== 'custom';
    if (select.value === 'custom') return;
    setScreen(...select.value.split('x').map(Number));
  });
  for (const id of ['custom-width', 'custom-height']) {
    $(id).addEventListener('change', () => setScreen(Number($('custom-width').value), Number($('custom-height').value)));
  }
}

function setScreen(width, height) {
  attempt(() => {
    step('screen', String(Math.trunc(width)), String(Math.trunc(height)));
    studio.screen = [Math.trunc(width), Math.trunc(height)];
    redraw();
    fitView();
  });
}

function fitView() {
  const canvas = $('screen');
  const view = $('view');
  const actual = $('actual-size').checked;
  view.classList.toggle('actual', actual);
  let scale = 1;
  if (!actual) {
    scale = Math.min((view.clientWidth - 2) / canvas.width, (view.clientHeight - 2) / canvas.height);
  }
  canvas.style.width = `${canvas.width * scale}px`;
  canvas.style.height = `${canvas.height * scale}px`;
  showOutline();
}

function weaponLabel(file) {
  return file.replace(/icon\.png$|\.png$/, '').replace(/_/g, ' ');
}

function controlFor(entry, container) {
  const label = document.createElement('label');
  label.textContent = entry.name;
  label.title = entry.meaning;
  const id = `set-${entry.name}`;
  label.htmlFor = id;
  let field;
  const value = studio.game[entry.name] ?? entry.builtIn;
  const apply = (words) => attempt(() => {
    setGameValue(entry.name, words);
    studio.game[entry.name] = words;
    redraw();
  });
  if (entry.parser === 'flag') {
    field = document.createElement('input');
    field.type = 'checkbox';
    field.checked = value === '1';
    field.addEventListener('change', () => apply(field.checked ? '1' : '0'));
  } else if (entry.name === 'time') {
    field = timeControl();
  } else if (entry.name === 'weapon') {
    field = weaponControl(entry, value, apply);
  } else if (entry.parser === 'point' || entry.parser === 'pointOrNone') {
    field = document.createElement('span');
    field.className = 'pair';
    const [x, y] = value.split(' ');
    const inputs = [x, y].map((v, i) => {
      const input = document.createElement('input');
      Object.assign(input, { type: 'number', min: entry.low, max: entry.high, step: 1, value: v ?? 0 });
      input.setAttribute('aria-label', `${entry.name} ${i ? 'y' : 'x'}`);
      return input;
    });
    field.append(...inputs);
    const send = () => apply(inputs.map((i) => i.value || '0').join(' '));
    inputs.forEach((i) => i.addEventListener('change', send));
    if (entry.parser === 'pointOrNone') {
      const none = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      none.append(box, ' none');
      none.title = 'No game window: the cursor is taken on the screen';
      box.addEventListener('change', () => {
        inputs.forEach((i) => { i.disabled = box.checked; });
        if (box.checked) apply('none');
        else send();
      });
      field.append(none);
    }
  } else if (entry.parser === 'text') {
    field = document.createElement('span');
    field.className = 'pair';
    const input = document.createElement('input');
    input.type = 'text';
    input.value = value.replace(/^"|"$/g, '');
    const none = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    none.append(box, ' none');
    none.title = 'The client has no name for the player';
    const send = () => {
      input.disabled = box.checked;
      attempt(() => {
        setGameValue(entry.name, box.checked ? null : input.value);
        studio.game[entry.name] = box.checked ? null : input.value;
        redraw();
      });
    };
    input.addEventListener('change', send);
    box.addEventListener('change', send);
    field.append(input, none);
  } else {
    field = document.createElement('input');
    if (entry.parser === 'whole') {
      Object.assign(field, { type: 'number', min: entry.low, max: entry.high, step: 1 });
    } else {
      field.type = 'text';
      field.inputMode = 'decimal';
      field.placeholder = 'a number, nan or inf';
    }
    field.value = value;
    field.addEventListener('change', () => apply(field.value));
  }
  field.id = id;
  field.title = `${entry.meaning}${entry.parser === 'whole' ? ` (${entry.low} to ${entry.high})` : ''}`;
  container.append(label, field);
  // Ranges narrower than a 32-bit number, as the scenario language has them.
  const narrow = (entry.parser === 'whole' || entry.parser.startsWith('point')) && entry.high < 2147483647;
  if (narrow && entry.name !== 'weapon' && entry.name !== 'time') {
    const range = document.createElement('small');
    range.textContent = `${entry.low} to ${entry.high}`;
    label.append(range);
  }
}

function weaponControl(entry, value, apply) {
  const box = document.createElement('span');
  box.className = 'weapon';
  const select = document.createElement('select');
  for (const [id, file] of studio.tables.weapons) select.add(new Option(`${id} ${weaponLabel(file)}`, String(id)));
  select.add(new Option('other id…', 'other'));
  const other = document.createElement('input');
  Object.assign(other, { type: 'number', min: entry.low, max: entry.high, step: 1, value });
  other.setAttribute('aria-label', 'weapon id');
  const picture = document.createElement('img');
  picture.alt = '';
  const show = (id) => {
    select.value = studio.tables.weapons.has(Number(id)) ? String(id) : 'other';
    other.hidden = select.value !== 'other';
    other.value = id;
    const file = studio.tables.weapons.get(Number(id));
    const bytes = file && readGameFile(iconFolder + file);
    if (picture.src) URL.revokeObjectURL(picture.src);
    picture.src = bytes ? URL.createObjectURL(new Blob([bytes], { type: 'image/png' })) : '';
    picture.hidden = !bytes;
  };
  select.addEventListener('change', () => {
    if (select.value === 'other') { other.hidden = false; return; }
    apply(select.value);
    show(select.value);
  });
  other.addEventListener('change', () => { apply(other.value); show(other.value); });
  box.append(picture, select, other);
  queueMicrotask(() => show(value));
  return box;
}

function timeControl() {
  const box = document.createElement('span');
  box.className = 'pair';
  const fixed = document.createElement('input');
  fixed.type = 'checkbox';
  fixed.title = 'A fixed time of day, read in UTC; off: the real time';
  const time = document.createElement('input');
  Object.assign(time, { type: 'time', step: 1, value: '21:27:45' });
  time.setAttribute('aria-label', 'time of day');
  const send = () => attempt(() => {
    if (fixed.checked) {
      const [h, m, s] = time.value.split(':').map(Number);
      studio.game.time = String(h * 3600 + m * 60 + (s || 0));
      setGameValue('time', studio.game.time);
      redraw();
    } else {
      // The clock cannot be given back to the real time: the game starts over.
      delete studio.game.time;
      restart();
    }
  });
  fixed.addEventListener('change', send);
  time.addEventListener('change', () => { if (fixed.checked) send(); });
  const label = document.createElement('label');
  label.append(fixed, ' fixed');
  box.append(label, time);
  return box;
}

function buildControls() {
  const container = $('state-controls');
  for (const [title, names] of groups) {
    const heading = document.createElement('div');
    heading.className = 'wide';
    heading.textContent = title;
    container.append(heading);
    for (const name of names) controlFor(studio.tables.set.get(name), container);
  }
  controlFor(studio.tables.set.get('window'), $('window-controls'));
}

// ---- The canvas: hovering, dragging, move mode

function canvasPoint(event) {
  const canvas = $('screen');
  const rect = canvas.getBoundingClientRect();
  return [Math.floor(((event.clientX - rect.left) * canvas.width) / rect.width),
    Math.floor(((event.clientY - rect.top) * canvas.height) / rect.height)];
}

// The cursor on the desktop: the game window's offset plus the point.
function windowOffset() {
  const words = (studio.game.window ?? '0 0').split(' ');
  return words[0] === 'none' ? [0, 0] : words.map(Number);
}

function followCursor(px, py) {
  const [ox, oy] = windowOffset();
  studio.game.cursor = `${px + ox} ${py + oy}`;
  setGameValue('cursor', studio.game.cursor);
}

function wireCanvas() {
  const canvas = $('screen');
  canvas.addEventListener('mousemove', (event) => attempt(() => {
    const [px, py] = canvasPoint(event);
    if (studio.moveMode) {
      followCursor(px, py);
      redraw();
      return;
    }
    if (studio.drag) {
      const d = studio.drag;
      const dx = Math.round(((px - d.px) * 640) / studio.screen[0]);
      const dy = Math.round(((py - d.py) * 448) / studio.screen[1]);
      const values = d.layout.slice();
      values[elements[d.index].entry] += dx;
      values[elements[d.index].entry + 1] += dy;
      applyLayout(values, false);
      return;
    }
    const index = elementAt(px, py);
    if (index !== studio.hovered) {
      studio.hovered = index;
      canvas.classList.toggle('over', index >= 0);
      showOutline();
      showStatus();
    }
  }));
  canvas.addEventListener('mouseleave', () => {
    studio.hovered = -1;
    showOutline();
    showStatus();
  });
  canvas.addEventListener('mousedown', (event) => {
    if (event.button !== 0 || studio.moveMode) return;
    const [px, py] = canvasPoint(event);
    const index = elementAt(px, py);
    select(index);
    if (index >= 0) studio.drag = { index, px, py, layout: studio.layout.slice() };
    event.preventDefault();
  });
  window.addEventListener('mouseup', () => {
    if (!studio.drag) return;
    studio.drag = null;
    rememberLayout();
  });
  // The right button as the game's: in move mode the plugin saves.
  canvas.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    if (!studio.moveMode) return;
    attempt(() => {
      const [px, py] = canvasPoint(event);
      followCursor(px, py);
      setGameValue('rightButton', '1');
      redraw();
      setGameValue('rightButton', '0');
      redraw();
      rememberLayout();
    });
  });
}

function nudge(event) {
  const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  const target = event.target;
  const typing = target instanceof HTMLInputElement || target instanceof HTMLSelectElement;
  if ((event.ctrlKey || event.metaKey) && !typing) {
    const key = event.key.toLowerCase();
    if (key === 'z' && !event.shiftKey) { undo(); event.preventDefault(); }
    if (key === 'y' || (key === 'z' && event.shiftKey)) { redo(); event.preventDefault(); }
    return;
  }
  if (typing || !(event.key in arrows) || studio.selected < 0) return;
  const [dx, dy] = arrows[event.key].map((v) => v * (event.shiftKey ? 10 : 1));
  attempt(() => moveElement(studio.selected, dx, dy, true));
  event.preventDefault();
}

// ---- Files: the settings file, icons, pictures

function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function openSettings(bytes) {
  studio.settings = bytes;
  attempt(startSession);
}

function iconNames() {
  return new Set([...studio.tables.weapons.values(), 'star.png']);
}

function addIcons(files) {
  const known = iconNames();
  const refused = files.filter((f) => !known.has(f.name.toLowerCase()));
  return Promise.all(files.filter((f) => known.has(f.name.toLowerCase())).map(async (f) => {
    studio.icons.set(f.name.toLowerCase(), new Uint8Array(await f.arrayBuffer()));
  })).then(() => {
    attempt(() => {
      for (const [name, bytes] of studio.icons) step('write', iconFolder + name, bytes);
      step('chat', '/hudreload');
      redraw();
    });
    showIcons();
    if (refused.length) {
      showStatus(`Not an icon file name of the game: ${refused.map((f) => f.name).join(', ')}`, true);
    }
  });
}

function showIcons() {
  const list = $('icon-list');
  list.replaceChildren(...[...studio.icons].map(([name, bytes]) => {
    const item = document.createElement('li');
    const img = document.createElement('img');
    img.src = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    img.alt = '';
    item.append(img, name);
    return item;
  }));
}

function wireFiles() {
  $('open-settings').addEventListener('click', () => $('settings-file').click());
  $('settings-file').addEventListener('change', async () => {
    const file = $('settings-file').files[0];
    if (file) openSettings(new Uint8Array(await file.arrayBuffer()));
    $('settings-file').value = '';
  });
  $('save-settings').addEventListener('click', () => download(settingsBytes(), 'kelvo.ini', 'text/plain'));
  $('download-png').addEventListener('click', () => download(snapshotPng(), 'kelvo-frame.png', 'image/png'));
  let depth = 0;
  window.addEventListener('dragenter', (event) => { event.preventDefault(); depth += 1; $('drop-cover').hidden = false; });
  window.addEventListener('dragleave', () => { depth -= 1; if (depth <= 0) { depth = 0; $('drop-cover').hidden = true; } });
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', async (event) => {
    event.preventDefault();
    depth = 0;
    $('drop-cover').hidden = true;
    const files = [...event.dataTransfer.files];
    const ini = files.find((f) => f.name.toLowerCase().endsWith('.ini'));
    if (ini) openSettings(new Uint8Array(await ini.arrayBuffer()));
    const pngs = files.filter((f) => f.name.toLowerCase().endsWith('.png'));
    if (pngs.length) await addIcons(pngs);
  });
}

function settingsBytes() {
  return resultBytesOf(() => Module._studioSaveSettings());
}

function snapshotPng() {
  return resultBytesOf(() => Module._studioPresentedPng());
}

// ---- window.kelvo, for scripts and tests

function runScenario(text) {
  return ready.then(() => {
    keepSettings();
    const bytes = new TextEncoder().encode(text);
    withBytes(bytes, (ptr, length) => Module._studioRunScenario(ptr, length));
    const trace = resultText();
    const png = resultBytesOf(() => Module._studioScenarioPng());
    const error = resultTextOf(() => Module._studioScenarioError());
    studio.trace = '';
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
  $('trace-panel').addEventListener('toggle', () => {
    $('trace').textContent = studio.trace;
    $('trace').scrollTop = $('trace').scrollHeight;
  });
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
