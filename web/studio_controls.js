// Kelvo Studio: the screen's size and the view, and the game-state
// controls, one for each value the scenario language can set.

// The game's presets, smallest to largest; "custom" takes any size.
const resolutions = [
  [640, 448], [800, 600], [1024, 768], [1280, 720], [1366, 768], [1600, 900], [1920, 1080],
  [2560, 1080], [2560, 1440], [3440, 1440], [3840, 2160],
];

// The game-state controls in groups, by their names in the scenario language.
/** @type {[string, string[]][]} */
const groups = [
  ['Player', ['health', 'armour', 'oxygen', 'money', 'wanted', 'playerName', 'playerId']],
  ['Weapon', ['weapon', 'slot', 'clip', 'total']],
  ['Clock', ['time']],
  ['Game and client', ['menu', 'playerState', 'systemState', 'sampInitialized', 'game', 'pool', 'localPlayer',
    'beginRender']],
  ['Mouse', ['cursor', 'rightButton']],
];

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
    input.setAttribute('aria-label', entry.name);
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
  select.setAttribute('aria-label', entry.name);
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
