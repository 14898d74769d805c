// The mouse on the picture: hover outlines the element under it (the
// smallest whose box the pointer's page pixel touches), a press chooses
// and starts a drag and gives the picture the keys, and in move mode the
// game's cursor follows and the right button saves. While the plugin
// draws nothing, nothing can be picked.
import { lists } from '../program/lists.js';
import { elementBox } from '../game/element_boxes.js';
import { texts } from '../texts/language.js';
import { cursorTo, saveMovePosition } from '../edit/move_mode.js';
import { dragTo, endDrag, nudge, pressOnPicture } from '../edit/moves.js';
import { hover, movingName, positionText } from '../edit/selection.js';
import { announce, dropCarried, givePictureTheKeys } from '../keys/keyboard.js';
import { attempt, dismiss } from '../state/messages.js';
import { commit, getState } from '../state/store.js';
import { $ } from './dom.js';

const canvas = () => /** @type {HTMLCanvasElement} */ ($('screen'));

/** @param {MouseEvent} event @returns {[number, number]} */
function canvasPoint(event) {
  const rect = canvas().getBoundingClientRect();
  return [Math.floor(((event.clientX - rect.left) * canvas().width) / rect.width),
    Math.floor(((event.clientY - rect.top) * canvas().height) / rect.height)];
}

/** @param {MouseEvent} event */
function elementAt(event) {
  const state = getState();
  if (state.work.layout.length < lists.entries.length) return -1;
  const rect = canvas().getBoundingClientRect();
  const scale = rect.width / canvas().width;
  const x = event.clientX - rect.left;
  const y = event.clientY - rect.top;
  let picked = -1;
  let pickedArea = Infinity;
  lists.elements.forEach((e, index) => {
    const b = elementBox(state, index);
    if (!b) return;
    const touches = x < (b.x + b.w) * scale && x + 1 > b.x * scale && y < (b.y + b.h) * scale && y + 1 > b.y * scale;
    if (touches && b.w * b.h < pickedArea) {
      picked = index;
      pickedArea = b.w * b.h;
    }
  });
  return picked;
}

// What the plugin did not draw cannot be picked (move mode aside).
const undrawn = () => !getState().session.hudDrawn && !getState().session.moveMode;

export function wirePicture() {
  const screen = canvas();
  screen.addEventListener('mousemove', (event) => {
    if (undrawn()) {
      hover(-1);
      return;
    }
    attempt(() => {
      const [px, py] = canvasPoint(event);
      commit('pointer', { session: { lastPointer: { px, py, width: screen.width, height: screen.height } } });
      const { session, view } = getState();
      if (session.moveMode) cursorTo(px, py);
      else if (view.drag) dragTo(event, px, py);
      else hover(elementAt(event));
    });
  });
  screen.addEventListener('mouseleave', () => hover(-1));
  screen.addEventListener('mousedown', (event) => {
    if (undrawn()) return;
    // A message stays until the designer acts.
    dismiss();
    if (event.button !== 0 || getState().session.moveMode) return;
    event.preventDefault();
    // The keys first: a field left takes what was typed in it before the press.
    givePictureTheKeys();
    dropCarried();
    pressOnPicture(event, elementAt(event), ...canvasPoint(event));
  });
  window.addEventListener('mouseup', () => attempt(endDrag));
  screen.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    if (getState().session.moveMode) attempt(() => saveMovePosition(...canvasPoint(event)));
  });
  for (const button of document.querySelectorAll('#nudges button')) {
    const { dx, dy } = /** @type {HTMLButtonElement} */ (button).dataset;
    button.addEventListener('click', (event) => {
      const { view, session } = getState();
      if (view.chosen < 0 || session.moveMode) return;
      const size = /** @type {MouseEvent} */ (event).shiftKey ? 10 : 1;
      const index = view.chosen;
      attempt(() => nudge(Number(dx) * size, Number(dy) * size, true));
      announce(texts.announceMoved(movingName(index), positionText(index)));
    });
  }
}
