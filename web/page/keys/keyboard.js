// The page's keys: one listener, the table of keys/keymap.js, and the one
// place that says which element has them. A press on the picture gives
// the picture the keys (its arrows then nudge what was pressed); Tab gives
// it them as the list of the elements (its arrows choose, Shift+arrows
// walk it and Shift+Space adds to the selection). Nothing typed
// in a dialog or a text field reaches the HUD.
import { lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { attempt, dismiss, say } from '../state/messages.js';
import { commit, getState } from '../state/store.js';
import { cursorTo, panelPixel, saveMovePosition } from '../edit/move_mode.js';
import { drop, nudge, pickUp, putBack } from '../edit/moves.js';
import { isLocked, movableElements } from '../edit/locks.js';
import { chooseWithin, elementName, listedElement, moveCursor, movingName, positionText, select, toggleSelected }
  from '../edit/selection.js';
import { redo, undo } from '../edit/work_edits.js';
import { $ } from '../view/dom.js';
import { keyAction, keyName, keyPlace, quietKeys } from './keymap.js';

/** @type {Record<string, number[]>} */
const arrowSteps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

/** @param {string} text */
export const announce = (text) => commit('announce', { view: { announcement: text } });

/** @param {number} index */
export function choose(index) {
  select(index);
  announce(texts.announceChosen(elementName(index), positionText(index)));
}

// The picture has the keys after a press on it: they nudge what it chose.
export function givePictureTheKeys() {
  commit('keys', { view: { pictureKeys: 'nudge' } });
  $('screen').focus({ preventScroll: true });
}

// Locked elements stay: said in the message and to screen readers.
/** @param {number} index */
function sayLocked(index) {
  say(texts.lockedStays(elementName(index)));
  announce(texts.lockedStays(elementName(index)));
}

/** @param {number} dx @param {number} dy */
function nudgeChosen(dx, dy) {
  const { view, session } = getState();
  if (view.chosen < 0 || session.moveMode) return false;
  const index = view.chosen;
  if (!movableElements(getState()).length) {
    sayLocked(index);
    return true;
  }
  attempt(() => nudge(dx, dy, true));
  announce(texts.announceMoved(movingName(index), positionText(index)));
  return true;
}

function putBackCarried() {
  const { carried } = getState().view;
  if (!carried) return;
  attempt(putBack);
  announce(texts.announcePutBack(elementName(carried.index), positionText(carried.index)));
}

export function dropCarried() {
  const { carried } = getState().view;
  if (!carried) return;
  drop();
  announce(texts.announceDropped(movingName(carried.index), positionText(carried.index)));
}

// The arrows on the picture: in move mode the game's cursor goes to the
// panel's position plus the step; a carried element moves; else they
// nudge (after a press) or choose (in the list); in the list Shift walks
// it and keeps the selection.
/** @param {number} dx @param {number} dy @param {boolean} list @param {boolean} walk */
function pictureArrow(dx, dy, list, walk) {
  const { view, session } = getState();
  if (session.moveMode) {
    attempt(() => cursorTo(...panelPixel(dx, dy)));
    announce(texts.announceMoved(elementName(0), positionText(0)));
  } else if (view.carried) {
    const { index } = view.carried;
    attempt(() => nudge(dx, dy, false));
    announce(texts.announceMoved(movingName(index), positionText(index)));
  } else if (!list) {
    return nudgeChosen(dx, dy);
  } else {
    const last = lists.elements.length - 1;
    const from = listedElement(view);
    const to = dx + dy > 0 ? Math.min(from + 1, last) : Math.max(from - 1, 0);
    if (walk) walkTo(to);
    else choose(to);
  }
  return true;
}

/** @param {number} index */
function walkTo(index) {
  moveCursor(index);
  const { selection } = getState().view;
  announce(texts.announceListed(elementName(index), selection.includes(index), positionText(index), selection.length));
}

// Shift+Space: the element the list is on joins the selection or leaves
// it, and the list stays on it.
function toggleListed() {
  const { view, session, work } = getState();
  const index = listedElement(view);
  if (session.moveMode || view.carried || index < 0 || work.layout.length < lists.entries.length) return false;
  toggleSelected(index);
  moveCursor(index);
  const { selection } = getState().view;
  announce(texts.announceSelection(elementName(index), selection.includes(index), selection.length));
  return true;
}

/** @param {KeyboardEvent} event */
function pick(event) {
  const { view, session } = getState();
  if (session.moveMode) {
    if (event.key !== 'Enter') return false;
    attempt(() => saveMovePosition(...panelPixel(0, 0)));
    announce(texts.announceSaved(positionText(0)));
  } else if (view.carried) {
    dropCarried();
  } else {
    // What the list is on is picked up: within the selection, or alone.
    if (view.cursor >= 0) {
      if (view.selection.includes(view.cursor)) chooseWithin(view.cursor);
      else select(view.cursor);
    }
    pickUp();
    const { carried, chosen } = getState().view;
    if (carried) announce(texts.announcePickedUp(movingName(carried.index), positionText(carried.index)));
    else if (chosen >= 0 && isLocked(getState(), chosen)) sayLocked(chosen);
  }
  return true;
}

// The browser keeps one undo list for all the texts of the page: Ctrl+Z in
// a field with nothing typed since it took the focus would undo another
// field's typing, and so the HUD. A text's Ctrl+Z and Ctrl+Y reach its own.
const typing = { text: /** @type {EventTarget | null} */ (null), value: '', undone: false };
const textValue = (/** @type {EventTarget | null} */ target) =>
  target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement ? target.value : null;

// What each of the table's actions does; false when it did nothing, and
// the key is the browser's then.
/** @type {Record<string, (event: KeyboardEvent, size: number) => boolean>} */
const actions = {
  undo() {
    if (getState().view.carried) putBackCarried();
    else attempt(undo);
    return true;
  },
  redo() {
    attempt(redo);
    return true;
  },
  // True (the browser's undo stopped) unless the text has typing of its own to take back or put again.
  undoTyping: (event) => event.target !== typing.text || textValue(event.target) === typing.value,
  redoTyping: (event) => event.target !== typing.text || !typing.undone,
  nudge: (event, size) => nudgeChosen(arrowSteps[event.key][0] * size, arrowSteps[event.key][1] * size),
  arrow: (event, size) => pictureArrow(arrowSteps[event.key][0] * size, arrowSteps[event.key][1] * size,
    getState().view.pictureKeys === 'list', event.shiftKey),
  toggleSelected: toggleListed,
  first() {
    if (getState().session.moveMode || getState().view.carried) return false;
    choose(0);
    return true;
  },
  last() {
    if (getState().session.moveMode || getState().view.carried) return false;
    choose(lists.elements.length - 1);
    return true;
  },
  pick,
  putBack() {
    if (!getState().view.carried) return false;
    putBackCarried();
    return true;
  },
  showKeys() {
    $('keys-help').showModal();
    return true;
  },
};

/** @param {KeyboardEvent} event */
function onKey(event) {
  // A message stays until the designer acts.
  if (!quietKeys.has(event.key)) dismiss();
  const place = keyPlace(event.target, { picture: $('screen'), dialogOpen: document.querySelector('dialog[open]') !== null });
  const does = keyAction(keyName(event), place);
  if (!does || !actions[does](event, event.shiftKey ? 10 : 1)) return;
  event.preventDefault();
}

export function wireKeys() {
  window.addEventListener('keydown', onKey, true);
  document.addEventListener('focusin', (event) => {
    Object.assign(typing, { text: event.target, value: textValue(event.target), undone: false });
  });
  document.addEventListener('input', (event) => {
    if (event.target === typing.text) typing.undone = /** @type {InputEvent} */ (event).inputType?.startsWith('history') ?? false;
  }, true);
  const canvas = $('screen');
  canvas.addEventListener('focus', () => {
    const { view, session, work } = getState();
    if (view.pictureKeys === 'list' && view.chosen < 0 && !session.moveMode && work.layout.length >= lists.entries.length) {
      choose(0);
    }
    commit('picture focus', { view: { pictureFocused: true } });
  });
  // Leaving the picture drops what was picked up, where it is; its keys are the list's again.
  canvas.addEventListener('blur', () => {
    dropCarried();
    commit('keys', { view: { pictureKeys: 'list', pictureFocused: false } });
  });
}
