// The game-state controls, one for each value the scenario language can
// set, in groups; each shows the value in use after every change, taken,
// refused or undone. The weapon shows the icon file the game loads for it.
import { readGameFile } from '../program/calls.js';
import { clockValue, lists } from '../program/lists.js';
import { gameValue, iconPath } from '../game/session.js';
import { texts } from '../texts/language.js';
import { setClock, setGame } from '../edit/game_edits.js';
import { getState } from '../state/store.js';
import { $ } from './dom.js';

// The controls in groups, by their names in the scenario language.
/** @type {[string, string[]][]} */
const groups = [
  ['groupPlayer', ['health', 'armour', 'oxygen', 'money', 'wanted', 'playerName', 'playerId']],
  ['groupWeapon', ['weapon', 'slot', 'clip', 'total']],
  ['groupClock', ['time']],
  ['groupGame', ['menu', 'playerState', 'systemState', 'sampInitialized', 'game', 'pool', 'localPlayer',
    'beginRender']],
  ['groupMouse', ['cursor', 'rightButton']],
];

/** @type {((state: State) => void)[]} */
let shows = [];
let shownGame = /** @type {GameRecord | null} */ (null);
let shownIcons = /** @type {Map<string, Bytes> | null} */ (null);
let shownGames = -1;

/** @param {string} file */
const weaponLabel = (file) => file.replace(/icon\.png$|\.png$/, '').replace(/_/g, ' ');

// A whole number as the host reads it: "+05" is 5.
/** @param {string} word */
const wholeShown = (word) => (/^[+-]?\d+$/.test(word) ? String(BigInt(word)) : word);

// What a person reads for a value: its label in the page's language, and
// its name as scenarios write it.
/** @param {SetEntry} entry */
const setLabel = (entry) => /** @type {Record<string, string>} */ (texts.setLabels)[entry.name] ?? entry.name;
/** @param {SetEntry} entry */
const setMeaning = (entry) => /** @type {Record<string, string>} */ (texts.setMeanings)[entry.name] ?? entry.meaning;

/** @param {SetEntry} entry @param {State} state */
const valueOf = (entry, state) => gameValue(state.work.game, entry);

/** @param {SetEntry} entry @param {(words: string | null) => void} apply */
function weaponControl(entry, apply) {
  const box = document.createElement('span');
  box.className = 'weapon';
  const select = document.createElement('select');
  select.setAttribute('aria-label', setLabel(entry));
  for (const [id, file] of lists.weapons) select.add(new Option(`${id} ${weaponLabel(file)}`, String(id)));
  select.add(new Option(texts.otherWeapon, 'other'));
  const other = document.createElement('input');
  Object.assign(other, { type: 'number', min: entry.low, max: entry.high, step: 1 });
  other.setAttribute('aria-label', texts.weaponId);
  const picture = document.createElement('img');
  picture.alt = '';
  /** @param {State} state */
  const show = (state) => {
    const id = String(valueOf(entry, state));
    select.value = lists.weapons.has(Number(id)) ? id : 'other';
    other.hidden = select.value !== 'other';
    other.value = id;
    const file = lists.weapons.get(Number(id));
    const bytes = file && readGameFile(iconPath(file));
    if (picture.src) URL.revokeObjectURL(picture.src);
    picture.src = bytes ? URL.createObjectURL(new Blob([bytes], { type: 'image/png' })) : '';
    picture.hidden = !bytes;
  };
  select.addEventListener('change', () => {
    if (select.value === 'other') other.hidden = false;
    else apply(select.value);
  });
  other.addEventListener('change', () => apply(other.value.trim()));
  box.append(picture, select, other);
  return { field: box, show };
}

// Seconds as the time of day they are, HH:MM:SS.
/** @param {number} seconds */
function timeOfDay(seconds) {
  const day = seconds % 86400;
  return [day / 3600, (day / 60) % 60, day % 60].map((v) => String(Math.floor(v)).padStart(2, '0')).join(':');
}

function timeControl() {
  const box = document.createElement('span');
  box.className = 'pair';
  const fixed = document.createElement('input');
  fixed.type = 'checkbox';
  fixed.title = texts.fixedTimeTitle;
  const time = document.createElement('input');
  Object.assign(time, { type: 'time', step: 1, value: timeOfDay(lists.typicalClock) });
  time.setAttribute('aria-label', texts.timeOfDay);
  fixed.addEventListener('change', () => {
    if (!fixed.checked) {
      setClock(null);
      return;
    }
    const [h, m, s] = time.value.split(':').map(Number);
    setClock(h * 3600 + m * 60 + (s || 0));
  });
  time.addEventListener('change', () => { if (fixed.checked) fixed.dispatchEvent(new Event('change')); });
  const label = document.createElement('label');
  label.append(fixed, ` ${texts.fixedTime}`);
  box.append(label, time);
  /** @param {State} state */
  const show = (state) => {
    const value = state.work.game[clockValue];
    fixed.checked = value !== undefined;
    if (value !== undefined && value !== null) time.value = timeOfDay(Number(value));
  };
  return { field: box, show };
}

/** @param {SetEntry} entry @param {HTMLElement} container */
function controlFor(entry, container) {
  const label = document.createElement('label');
  const code = document.createElement('code');
  code.textContent = entry.name;
  label.append(setLabel(entry), ' ', code);
  label.title = setMeaning(entry);
  const id = `set-${entry.name}`;
  label.htmlFor = id;
  /** @type {HTMLElement} */
  let field;
  /** @type {(state: State) => void} */
  let show = () => {};
  // Taken or refused, the control shows the value in use again.
  /** @param {string | null} words */
  const apply = (words) => {
    setGame(entry.name, words);
    show(getState());
  };
  if (entry.parser === 'flag') {
    const box = document.createElement('input');
    box.type = 'checkbox';
    show = (state) => { box.checked = valueOf(entry, state) === '1'; };
    box.addEventListener('change', () => apply(box.checked ? '1' : '0'));
    field = box;
  } else if (entry.name === clockValue) {
    ({ field, show } = timeControl());
  } else if (entry.name === 'weapon') {
    ({ field, show } = weaponControl(entry, apply));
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
    show = (state) => {
      const words = String(valueOf(entry, state)).split(' ');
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
      box.addEventListener('change', () => (box.checked ? apply('none') : send()));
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
    show = (state) => {
      const value = valueOf(entry, state);
      box.checked = value === null;
      input.disabled = box.checked;
      if (value !== null) input.value = value.replace(/^"|"$/g, '');
    };
    const send = () => apply(box.checked ? null : input.value);
    input.addEventListener('change', send);
    box.addEventListener('change', send);
    field.append(input, none);
  } else {
    const input = document.createElement('input');
    if (entry.parser === 'whole') {
      Object.assign(input, { type: 'number', min: entry.low, max: entry.high, step: 1 });
      // Wide enough for either end of the value's range, its sign included.
      input.style.setProperty('--digits', String(Math.max(String(entry.low).length, String(entry.high).length)));
    } else {
      input.type = 'text';
      input.inputMode = 'decimal';
      input.placeholder = texts.numberPlaceholder;
    }
    show = (state) => {
      const value = String(valueOf(entry, state));
      input.value = entry.parser === 'whole' ? wholeShown(value) : value;
    };
    input.addEventListener('change', () => apply(input.value.trim()));
    field = input;
  }
  field.id = id;
  field.title = `${setMeaning(entry)}${entry.parser === 'whole' ? ` (${texts.range(entry.low, entry.high)})` : ''}`;
  container.append(label, field);
  // Ranges narrower than a 32-bit number, as the scenario language has them.
  const narrow = (entry.parser === 'whole' || entry.parser.startsWith('point')) && entry.high < 2147483647;
  if (narrow && entry.name !== 'weapon' && entry.name !== clockValue) {
    const range = document.createElement('small');
    range.textContent = texts.range(entry.low, entry.high);
    label.append(range);
  }
  shows.push(show);
}

// Made afresh in another language.
export function buildControls() {
  const container = $('state-controls');
  container.replaceChildren();
  $('window-controls').replaceChildren();
  shows = [];
  for (const [title, names] of groups) {
    const heading = document.createElement('div');
    heading.className = 'wide';
    heading.textContent = String(/** @type {Record<string, unknown>} */ (texts)[title]);
    container.append(heading);
    for (const name of names) {
      const entry = lists.set.get(name);
      if (entry) controlFor(entry, container);
    }
  }
  const window = lists.set.get('window');
  if (window) controlFor(window, $('window-controls'));
  shownGame = null;
}

// Each control shows the value in use; the weapon's picture follows the icon files too.
/** @param {State} state */
export function drawControls(state) {
  if (state.work.game === shownGame && state.work.icons === shownIcons && state.session.gamesStarted === shownGames) return;
  shownGame = state.work.game;
  shownIcons = state.work.icons;
  shownGames = state.session.gamesStarted;
  for (const show of shows) show(state);
}
