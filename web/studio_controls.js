// Kelvo Studio: the screen's size and the view, the game-state controls,
// one for each value the scenario language can set, and what every field
// shows: the value in use.

// The game's presets, smallest to largest; "custom" takes any size.
const resolutions = [
  [640, 448], [800, 600], [1024, 768], [1280, 720], [1366, 768], [1600, 900], [1920, 1080],
  [2560, 1080], [2560, 1440], [3440, 1440], [3840, 2160],
];

// The game-state controls in groups, by their names in the scenario language.
/** @type {[string, string[]][]} */
const groups = [
  ['groupPlayer', ['health', 'armour', 'oxygen', 'money', 'wanted', 'playerName', 'playerId']],
  ['groupWeapon', ['weapon', 'slot', 'clip', 'total']],
  ['groupClock', ['time']],
  ['groupGame', ['menu', 'playerState', 'systemState', 'sampInitialized', 'game', 'pool', 'localPlayer',
    'beginRender']],
  ['groupMouse', ['cursor', 'rightButton']],
];

function fillResolutions() {
  const select = $('resolution');
  for (const [w, h] of resolutions) select.add(new Option(`${w} × ${h}`, `${w}x${h}`));
  select.add(new Option(texts.customScreen, 'custom'));
  showScreen();
  select.addEventListener('change', () => {
    $('custom-size').hidden = select.value !== 'custom';
    if (select.value === 'custom') return;
    setScreen(...select.value.split('x'));
  });
  for (const id of ['custom-width', 'custom-height']) {
    $(id).addEventListener('change', () => setScreen($('custom-width').value, $('custom-height').value));
  }
}

function showResolutionTexts() {
  const custom = [...$('resolution').options].find((o) => o.value === 'custom');
  custom.text = texts.customScreen;
}

// The screen in use: a preset's entry, or the custom sizes.
function showScreen() {
  const select = $('resolution');
  const [width, height] = studio.screen;
  const preset = `${width}x${height}`;
  const custom = ![...select.options].some((o) => o.value === preset) || select.value === 'custom';
  select.value = custom ? 'custom' : preset;
  $('custom-size').hidden = !custom;
  $('custom-width').value = String(width);
  $('custom-height').value = String(height);
}

// The sizes go to the host as they are typed: it says what it refuses.
function setScreen(width, height) {
  attempt(() => {
    try {
      step('screen', String(width).trim(), String(height).trim());
      studio.screen = [Number(width), Number(height)];
      redraw();
      fitView();
      showHud();
    } finally {
      showScreen();
    }
  });
}

// The views: fitted to the window, 100% (one canvas pixel per screen
// pixel), or the HUD's region enlarged for fine work.
function viewScale() {
  const canvas = $('screen');
  const view = $('view');
  if ($('actual-size').checked) return 1;
  if ($('hud-zoom').checked) {
    const hud = hudRegion();
    const fit = Math.min((view.clientWidth - 2) / (hud.w * 1.25), (view.clientHeight - 2) / (hud.h * 1.25));
    // Whole steps keep every screen pixel the same size.
    return Math.max(2, Math.floor(fit));
  }
  return Math.min((view.clientWidth - 2) / canvas.width, (view.clientHeight - 2) / canvas.height);
}

function fitView() {
  const canvas = $('screen');
  const scale = viewScale();
  $('view').classList.toggle('actual', $('actual-size').checked || $('hud-zoom').checked);
  canvas.style.width = `${canvas.width * scale}px`;
  canvas.style.height = `${canvas.height * scale}px`;
  showOutline();
}

// The pixels the 13 elements cover together.
function hudRegion() {
  if (studio.layout.length < 26) return { x: 0, y: 0, w: studio.screen[0], h: studio.screen[1] };
  const boxes = elements.map((e, index) => elementBox(index)).filter((b) => b);
  if (!boxes.length) return { x: 0, y: 0, w: studio.screen[0], h: studio.screen[1] };
  const left = Math.min(...boxes.map((b) => b.x));
  const top = Math.min(...boxes.map((b) => b.y));
  const right = Math.max(...boxes.map((b) => b.x + b.w));
  const bottom = Math.max(...boxes.map((b) => b.y + b.h));
  return { x: left, y: top, w: Math.max(right - left, 1), h: Math.max(bottom - top, 1) };
}

// A view larger than the window opens with the HUD in its middle.
function showHud() {
  if (!$('actual-size').checked && !$('hud-zoom').checked) return;
  const view = $('view');
  const canvas = $('screen');
  const scale = canvas.getBoundingClientRect().width / canvas.width;
  const hud = hudRegion();
  view.scrollLeft = Math.round((hud.x + hud.w / 2) * scale - view.clientWidth / 2);
  view.scrollTop = Math.round((hud.y + hud.h / 2) * scale - view.clientHeight / 2);
}

function wireView() {
  const actual = $('actual-size');
  const zoom = $('hud-zoom');
  for (const [box, other] of [[actual, zoom], [zoom, actual]]) {
    box.addEventListener('change', () => {
      if (box.checked) other.checked = false;
      fitView();
      showHud();
    });
  }
}

// A coordinate of the layout table: a whole number the plugin's entry can
// hold, or a message why not; the field then shows the value in use.
function takeCoordinate(input) {
  const entry = Number(input.dataset.entry);
  const field = input.getAttribute('aria-label');
  const text = input.value.trim();
  const value = Number(text);
  let refusal = '';
  if (input.validity.badInput) refusal = texts.coordinateNotNumber(field, text);
  else if (text === '') refusal = texts.coordinateEmpty(field);
  else if (!Number.isFinite(value)) refusal = texts.coordinateNotNumber(field, text);
  else if (!Number.isInteger(value)) refusal = texts.coordinateNotWhole(field, text);
  else if (value < -2147483648 || value > 2147483647) refusal = texts.coordinateOutOfRange(field, text);
  if (refusal) {
    showStatus(refusal, true);
  } else {
    const values = studio.layout.slice();
    values[entry] = value;
    attempt(() => applyLayout(values, true));
  }
  showCoordinate(input);
}

function showCoordinate(input) {
  const value = studio.layout[Number(input.dataset.entry)];
  input.value = value === undefined ? '' : String(value);
}

// One history, whatever has focus: Ctrl+Z and Ctrl+Y in a field undo and
// redo the layout, as outside; what was typed and not taken yet goes.
// The chat box keeps its own, for the line being written.
function wireFields() {
  window.addEventListener('keydown', (event) => {
    const target = event.target;
    const field = target instanceof HTMLInputElement || target instanceof HTMLSelectElement;
    if (!field || target.id === 'chat-input' || !(event.ctrlKey || event.metaKey)) return;
    const key = event.key.toLowerCase();
    const back = key === 'z' && !event.shiftKey;
    const forward = key === 'y' || (key === 'z' && event.shiftKey);
    if (!back && !forward) return;
    event.preventDefault();
    attempt(back ? undo : redo);
    if (target.dataset.entry !== undefined) showCoordinate(target);
  }, true);
}

function weaponLabel(file) {
  return file.replace(/icon\.png$|\.png$/, '').replace(/_/g, ' ');
}

// A whole number as the host reads it: "+05" is 5.
const wholeShown = (word) => (/^[+-]?\d+$/.test(word) ? String(BigInt(word)) : word);

// The value a game-state control stands for: the designer's, else the
// scenario language's built-in one.
function gameValue(entry) {
  const value = studio.game[entry.name];
  return value === undefined ? entry.builtIn : value;
}

// What a person reads for a value of the scenario language: its label in
// the page's language, and its name as scenarios write it.
const setLabel = (entry) => texts.setLabels[entry.name] ?? entry.name;
const setMeaning = (entry) => texts.setMeanings[entry.name] ?? entry.meaning;

function controlFor(entry, container) {
  const label = document.createElement('label');
  const code = document.createElement('code');
  code.textContent = entry.name;
  label.append(setLabel(entry), ' ', code);
  label.title = setMeaning(entry);
  const id = `set-${entry.name}`;
  label.htmlFor = id;
  let field;
  // Each control shows the value in use again after every change, taken
  // or refused.
  let show = () => {};
  const apply = (words) => attempt(() => {
    try {
      setGameValue(entry.name, words);
      studio.game[entry.name] = words;
      redraw();
    } finally {
      show();
    }
  });
  if (entry.parser === 'flag') {
    field = document.createElement('input');
    field.type = 'checkbox';
    show = () => { field.checked = gameValue(entry) === '1'; };
    field.addEventListener('change', () => apply(field.checked ? '1' : '0'));
  } else if (entry.name === 'time') {
    field = timeControl();
  } else if (entry.name === 'weapon') {
    const control = weaponControl(entry, apply);
    field = control.box;
    show = control.show;
  } else if (entry.parser === 'point' || entry.parser === 'pointOrNone') {
    field = document.createElement('span');
    field.className = 'pair';
    const inputs = [0, 1].map((i) => {
      const input = document.createElement('input');
      Object.assign(input, { type: 'number', min: entry.low, max: entry.high, step: 1 });
      input.setAttribute('aria-label', `${setLabel(entry)} ${i ? 'y' : 'x'}`);
      return input;
    });
    field.append(...inputs);
    const box = document.createElement('input');
    box.type = 'checkbox';
    show = () => {
      const words = String(gameValue(entry)).split(' ');
      box.checked = words[0] === 'none';
      inputs.forEach((input, i) => {
        input.disabled = box.checked;
        if (!box.checked) input.value = wholeShown(words[i] ?? '0');
      });
    };
    const send = () => apply(inputs.map((i) => i.value.trim()).join(' '));
    inputs.forEach((i) => i.addEventListener('change', send));
    if (entry.parser === 'pointOrNone') {
      const none = document.createElement('label');
      none.append(box, ` ${texts.none}`);
      none.title = texts.noWindowTitle;
      box.addEventListener('change', () => {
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
    input.setAttribute('aria-label', setLabel(entry));
    const none = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    none.append(box, ` ${texts.none}`);
    none.title = texts.noNameTitle;
    show = () => {
      const value = gameValue(entry);
      box.checked = value === null;
      input.disabled = box.checked;
      if (value !== null) input.value = value.replace(/^"|"$/g, '');
    };
    const send = () => apply(box.checked ? null : input.value);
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
      field.placeholder = texts.numberPlaceholder;
    }
    show = () => { field.value = entry.parser === 'whole' ? wholeShown(gameValue(entry)) : gameValue(entry); };
    field.addEventListener('change', () => apply(field.value.trim()));
  }
  show();
  field.id = id;
  field.title = `${setMeaning(entry)}${entry.parser === 'whole' ? ` (${texts.range(entry.low, entry.high)})` : ''}`;
  container.append(label, field);
  // Ranges narrower than a 32-bit number, as the scenario language has them.
  const narrow = (entry.parser === 'whole' || entry.parser.startsWith('point')) && entry.high < 2147483647;
  if (narrow && entry.name !== 'weapon' && entry.name !== 'time') {
    const range = document.createElement('small');
    range.textContent = texts.range(entry.low, entry.high);
    label.append(range);
  }
}

// The weapon by name, or any id; beside it the icon file the game loads
// for it, the designer's or the placeholder.
function weaponControl(entry, apply) {
  const box = document.createElement('span');
  box.className = 'weapon';
  const select = document.createElement('select');
  select.setAttribute('aria-label', setLabel(entry));
  for (const [id, file] of studio.tables.weapons) select.add(new Option(`${id} ${weaponLabel(file)}`, String(id)));
  select.add(new Option(texts.otherWeapon, 'other'));
  const other = document.createElement('input');
  Object.assign(other, { type: 'number', min: entry.low, max: entry.high, step: 1 });
  other.setAttribute('aria-label', texts.weaponId);
  const picture = document.createElement('img');
  picture.alt = '';
  const show = () => {
    const id = gameValue(entry);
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
  });
  other.addEventListener('change', () => apply(other.value.trim()));
  box.append(picture, select, other);
  // The picture follows the icon files: a dropped or removed icon, a new game folder.
  studio.showWeaponPicture = show;
  return { box, show: () => queueMicrotask(show) };
}

function timeControl() {
  const box = document.createElement('span');
  box.className = 'pair';
  const fixed = document.createElement('input');
  fixed.type = 'checkbox';
  fixed.title = texts.fixedTimeTitle;
  const time = document.createElement('input');
  Object.assign(time, { type: 'time', step: 1, value: '21:27:45' });
  time.setAttribute('aria-label', texts.timeOfDay);
  if (studio.game.time !== undefined) {
    const seconds = Number(studio.game.time) % 86400;
    fixed.checked = true;
    time.value = [seconds / 3600, (seconds / 60) % 60, seconds % 60]
      .map((v) => String(Math.floor(v)).padStart(2, '0')).join(':');
  }
  const send = () => attempt(() => {
    if (fixed.checked) {
      const [h, m, s] = time.value.split(':').map(Number);
      studio.game.time = String(h * 3600 + m * 60 + (s || 0));
      setGameValue('time', studio.game.time);
      redraw();
    } else {
      // The clock cannot be given back to the real time: the game starts
      // again, with the layout being edited.
      delete studio.game.time;
      restartGame();
    }
  });
  fixed.addEventListener('change', send);
  time.addEventListener('change', () => { if (fixed.checked) send(); });
  const label = document.createElement('label');
  label.append(fixed, ` ${texts.fixedTime}`);
  box.append(label, time);
  return box;
}

// Made afresh in another language: each control shows the value in use.
function buildControls() {
  const container = $('state-controls');
  container.replaceChildren();
  $('window-controls').replaceChildren();
  for (const [title, names] of groups) {
    const heading = document.createElement('div');
    heading.className = 'wide';
    heading.textContent = texts[title];
    container.append(heading);
    for (const name of names) controlFor(studio.tables.set.get(name), container);
  }
  controlFor(studio.tables.set.get('window'), $('window-controls'));
}
