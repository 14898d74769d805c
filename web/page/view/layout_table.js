// The layout as a table: each element's X and Y, a field each, and its
// lock. A field takes a whole number the plugin's entry can hold, or says
// why not, and then shows the value in use; a row clicked chooses its element.
import { lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { elementName, hover, select, toggleSelected } from '../edit/selection.js';
import { isLocked, setLock } from '../edit/locks.js';
import { edit } from '../edit/work_edits.js';
import { attempt, say } from '../state/messages.js';
import { getState } from '../state/store.js';
import { $ } from './dom.js';

const body = () => /** @type {HTMLTableElement} */ ($('layout-table')).tBodies[0];

/** @param {HTMLInputElement} input */
function takeCoordinate(input) {
  const entry = Number(input.dataset.entry);
  const field = String(input.getAttribute('aria-label'));
  const text = input.value.trim();
  const value = Number(text);
  let refusal = '';
  if (input.validity.badInput) refusal = texts.coordinateNotNumber(field, text);
  else if (text === '') refusal = texts.coordinateEmpty(field);
  else if (!Number.isFinite(value)) refusal = texts.coordinateNotNumber(field, text);
  else if (!Number.isInteger(value)) refusal = texts.coordinateNotWhole(field, text);
  else if (value < -2147483648 || value > 2147483647) refusal = texts.coordinateOutOfRange(field, text);
  if (refusal) {
    say(refusal, true);
  } else {
    const layout = getState().work.layout.slice();
    layout[entry] = value;
    attempt(() => edit('coordinate', { layout }));
  }
  showCoordinate(input);
}

// The value in use, in a coordinate's field.
/** @param {HTMLInputElement} field */
function showCoordinate(field) {
  const value = getState().work.layout[Number(field.dataset.entry)];
  field.value = value === undefined ? '' : String(value);
}

// The rows, made afresh in another language.
export function buildLayoutTable() {
  body().replaceChildren();
  lists.elements.forEach((e, index) => {
    const row = body().insertRow();
    row.insertCell().textContent = elementName(index);
    for (const entryIndex of [e.x, e.y]) {
      const input = document.createElement('input');
      input.type = 'number';
      input.step = '1';
      const entry = lists.entries[entryIndex];
      input.title = texts.entryTitle(entry.section, entry.key, entry.builtIn);
      input.setAttribute('aria-label', `${elementName(index)} ${entryIndex === e.x ? 'X' : 'Y'}`);
      input.dataset.entry = String(entryIndex);
      input.addEventListener('change', () => takeCoordinate(input));
      row.insertCell().append(input);
    }
    const lock = document.createElement('input');
    lock.type = 'checkbox';
    lock.className = 'lock';
    lock.setAttribute('aria-label', texts.lockElement(elementName(index)));
    lock.title = texts.lockTitle;
    lock.addEventListener('change', () => attempt(() => setLock(index, lock.checked)));
    // A lock taken leaves the selection as it is.
    lock.addEventListener('click', (event) => event.stopPropagation());
    row.insertCell().append(lock);
    row.addEventListener('click', (event) => (event.shiftKey ? toggleSelected(index) : select(index)));
    row.addEventListener('mouseenter', () => hover(index));
    row.addEventListener('mouseleave', () => hover(-1));
  });
  shown = '';
}

let shown = '';

// Only what changed: this runs after every change of the state.
/** @param {State} state */
export function drawLayoutTable(state) {
  const { work, view, session } = state;
  const now = `${work.layout.join()} ${view.chosen} ${session.moveMode} ${work.locked.join()}`;
  if (now === shown) return;
  shown = now;
  lists.elements.forEach((e, index) => {
    const row = body().rows[index];
    row.classList.toggle('selected', index === view.chosen);
    for (const cell of [row.cells[1], row.cells[2]]) {
      const input = /** @type {HTMLInputElement} */ (cell.firstChild);
      // While move mode lasts the plugin places every element, so the fields wait.
      input.disabled = session.moveMode;
      if (document.activeElement !== input) input.value = String(work.layout[Number(input.dataset.entry)] ?? '');
    }
    /** @type {HTMLInputElement} */ (row.cells[3].firstChild).checked = isLocked(state, index);
  });
}
