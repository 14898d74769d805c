// Kelvo Studio: the 13 elements of the layout, where they lie on the
// screen, and editing them on the canvas: hover, drag, nudges, undo and
// redo, and the plugin's own move mode.

// The 13 elements, each by the settings entries of its anchor (X, then Y)
// and its settings name without X and Y; its name is the page's language's.
const elements = [
  { key: 'shadowPanel', entry: 0 },
  { key: 'oxygenBar', entry: 2 },
  { key: 'oxygenLabel', entry: 4 },
  { key: 'healthBar', entry: 6 },
  { key: 'healthLabel', entry: 8 },
  { key: 'armourBar', entry: 10 },
  { key: 'armourLabel', entry: 12 },
  { key: 'money', entry: 14 },
  { key: 'star', entry: 16 },
  { key: 'playername', entry: 18 },
  { key: 'time', entry: 20 },
  { key: 'fist', entry: 22 },
  { key: 'ammo', entry: 24 },
].map((e) => ({ ...e, get name() { return texts.elementNames[e.key]; } }));

function truncate(v) {
  if (Number.isNaN(v)) return 0;
  return Math.max(-2147483648, Math.min(2147483647, Math.trunc(v)));
}

const scaleX = (v) => truncate(studio.screen[0] * 0.0015625 * v + 0.5);
const scaleY = (v) => truncate(studio.screen[1] * 0.002232142857142857 * v + 0.5);

// The 13 elements' boxes on the live screen in the live game, as the
// simulated host saw the plugin draw them (studioElementBoxes): name ->
// {x, y, width, height} or null. They stay the same until the layout, the
// screen or the game changes, so they are measured once for each.
let boxesShown = { key: '', boxes: null };

function boxesKey() {
  return [studio.layout.join(), studio.showTime, studio.screen.join(), JSON.stringify(studio.game),
    [...studio.textureLoads].join(), studio.shutDown].join(' ');
}

function liveBoxes() {
  const key = boxesKey();
  if (boxesShown.key !== key) {
    const [width, height] = studio.screen;
    const measured = Module._studioElementBoxes(width, height, -1);
    boxesShown = { key, boxes: measured ? JSON.parse(resultText()).elements : null };
  }
  return boxesShown.boxes;
}

// The name an element goes by in the checker's findings: its settings
// entry without X.
function elementKey(index) {
  return studio.tables.entries[elements[index].entry].key.replace(/X$/, '');
}

// Where an element lies on the screen, in canvas pixels: the union of what
// the plugin drew for it; null when it draws nothing.
function elementBox(index) {
  if (studio.layout.length < 26 || studio.moveMode) return null;
  const boxes = liveBoxes();
  const b = boxes && boxes[elementKey(index)];
  return b ? { x: b.x, y: b.y, w: b.width, h: b.height } : null;
}

// The element under the pointer: of the boxes that the pointer's pixel on
// the page touches at the canvas's displayed scale, the smallest, so that at
// any scale a small element over the panel is the one picked.
function elementAt(event) {
  if (studio.layout.length < 26) return -1;
  const canvas = $('screen');
  const rect = canvas.getBoundingClientRect();
  const scale = rect.width / canvas.width;
  const x = event.clientX - rect.left;
  const y = event.clientY - rect.top;
  let picked = -1;
  let pickedArea = Infinity;
  elements.forEach((e, index) => {
    const b = elementBox(index);
    if (!b) return;
    const touches = x < (b.x + b.w) * scale && x + 1 > b.x * scale && y < (b.y + b.h) * scale && y + 1 > b.y * scale;
    if (touches && b.w * b.h < pickedArea) {
      picked = index;
      pickedArea = b.w * b.h;
    }
  });
  return picked;
}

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
        input.title = texts.entryTitle(entry.section, entry.key, entry.builtIn);
        input.setAttribute('aria-label', `${e.name} ${axis ? 'Y' : 'X'}`);
        input.dataset.entry = String(e.entry + axis);
        input.addEventListener('change', () => takeCoordinate(input));
        row.insertCell().append(input);
      }
      row.addEventListener('click', (event) => (event.shiftKey ? toggleSelected(index) : select(index)));
      row.addEventListener('mouseenter', () => { studio.hovered = index; showOutline(); });
      row.addEventListener('mouseleave', () => { studio.hovered = -1; showOutline(); });
    });
  }
  elements.forEach((e, index) => {
    const row = body.rows[index];
    row.classList.toggle('selected', index === studio.selected);
    for (const axis of [0, 1]) {
      const input = /** @type {HTMLInputElement} */ (row.cells[1 + axis].firstChild);
      if (document.activeElement !== input) input.value = studio.layout[e.entry + axis] ?? '';
    }
  });
}

function select(index) {
  selection = index >= 0 ? [index] : [];
  studio.selected = index;
  showLayout();
  showOutline();
  showChosen();
}

function showOutline() {
  showFindingMarks();
  showSelectionOutlines();
  const index = studio.hovered >= 0 ? studio.hovered : studio.selected;
  const outline = $('outline');
  // What the plugin did not draw has no outline.
  if (index < 0 || studio.layout.length < 26 || studio.moveMode || !studio.hudDrawn) {
    outline.hidden = true;
    return;
  }
  const b = elementBox(index);
  if (!b) {
    outline.hidden = true;
    return;
  }
  const canvas = $('screen');
  const scale = canvas.getBoundingClientRect().width / canvas.width;
  const e = elements[index];
  Object.assign(outline.style, { left: `${b.x * scale - 1}px`, top: `${b.y * scale - 1}px`,
    width: `${b.w * scale + 2}px`, height: `${b.h * scale + 2}px` });
  outline.classList.toggle('selected', index === studio.selected && studio.hovered < 0);
  outline.classList.toggle('carried', carried !== null && carried.index === index);
  const label = $('outline-label');
  label.textContent = texts.outlineLabel(e.name, studio.layout[e.entry], studio.layout[e.entry + 1]);
  // The label stays inside the picture, on the outline's inner side.
  label.classList.toggle('flip', b.x > canvas.width / 2);
  label.classList.toggle('below', b.y * scale < 22);
  outline.hidden = false;
}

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

// Where the pointer was last over the picture: the canvas pixel and the
// canvas's size then; null until it has been there.
let lastPointer = null;

// Move mode starts with the simulated cursor where the mouse is, or on the
// panel's anchor when the mouse has not been over the picture, so that the
// HUD does not jump before the mouse moves. Called between a chat command
// and the frame that follows it.
function startMoveModeAtMouse() {
  const words = resultTextOf(() => Module._studioLayout()).trim().split(' ');
  if (studio.moveMode || words[27] !== '1') return;
  const canvas = $('screen');
  if (lastPointer) {
    const { px, py, width, height } = lastPointer;
    followCursor(Math.floor((px * canvas.width) / width), Math.floor((py * canvas.height) / height));
  } else {
    followCursor(scaleX(studio.layout[0]), scaleY(studio.layout[1]));
  }
  announce($('move-note').textContent.replace(/\s+/g, ' ').trim());
}

// After every frame: the plugin's move mode as the page shows it. Its end
// without a save (a second /hudmove) keeps the move as one step too. While
// it lasts the plugin places every element, so the fields wait.
function showMoveMode() {
  const canvas = $('screen');
  const was = canvas.classList.contains('moving');
  if (was === studio.moveMode) return;
  canvas.classList.toggle('moving', studio.moveMode);
  if (!studio.moveMode) rememberLayout();
  for (const input of $('layout-table').querySelectorAll('input')) input.disabled = studio.moveMode;
  showChosen();
}

// The right button as the game's, at a canvas pixel: in move mode the
// plugin saves, and the whole move is one step.
function saveMovePosition(px, py) {
  followCursor(px, py);
  setGameValue('rightButton', '1');
  redraw();
  setGameValue('rightButton', '0');
  redraw();
  rememberLayout();
}

function wireCanvas() {
  const canvas = $('screen');
  canvas.addEventListener('mousemove', (event) => attempt(() => {
    const [px, py] = canvasPoint(event);
    lastPointer = { px, py, width: canvas.width, height: canvas.height };
    if (studio.moveMode) {
      followCursor(px, py);
      redraw();
      return;
    }
    if (studio.drag) {
      dragSelection(event, px, py);
      return;
    }
    const index = elementAt(event);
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
    if (carried) drop();
    pressOnPicture(event, elementAt(event), ...canvasPoint(event));
    event.preventDefault();
  });
  window.addEventListener('mouseup', endDrag);
  canvas.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    if (!studio.moveMode) return;
    attempt(() => saveMovePosition(...canvasPoint(event)));
  });
  wireKeyboard();
  wireSelection();
}

function nudge(event) {
  // Keys that the picture's own handler took (studio_keyboard.js).
  if (event.defaultPrevented) return;
  const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  const target = event.target;
  const typing = target instanceof HTMLInputElement || target instanceof HTMLSelectElement;
  if ((event.ctrlKey || event.metaKey) && !typing) {
    const key = event.key.toLowerCase();
    if (key === 'z' && !event.shiftKey) { undo(); event.preventDefault(); }
    if (key === 'y' || (key === 'z' && event.shiftKey)) { redo(); event.preventDefault(); }
    return;
  }
  if (typing || !(event.key in arrows) || studio.selected < 0 || studio.moveMode) return;
  const [dx, dy] = arrows[event.key].map((v) => v * (event.shiftKey ? 10 : 1));
  attempt(() => moveSelection(dx, dy, true));
  event.preventDefault();
}
