// Moving elements: a nudge of what moves (the arrow keys, the arrow
// buttons), a drag on the picture, and an element picked up from the
// keyboard. Each is one step of the history: a nudge at once, a drag when
// it ends, a carried element when it is dropped. Locked elements stay.
import { lists } from '../program/lists.js';
import { elementBoxes } from '../game/element_boxes.js';
import { texts } from '../texts/language.js';
import { say } from '../state/messages.js';
import { commit, getState } from '../state/store.js';
import { movableElements } from './locks.js';
import { dragMoves, movedLayout, nudgeMoves, snapReach, snapStart } from './snap.js';
import { elementName, select, toggleSelected, chooseWithin } from './selection.js';
import { moveLayout, recordStep } from './work_edits.js';

const picture = () => /** @type {HTMLCanvasElement} */ (document.getElementById('screen'));

/** @param {State} state @returns {import('./geometry.js').Geometry} */
export function geometryOf(state) {
  return { screen: state.work.screen, units: [lists.canvas.width, lists.canvas.height],
    factors: [lists.scale.x, lists.scale.y] };
}

// The snapping reach, 6 pixels of the page, in canvas pixels.
function reach() {
  const canvas = picture();
  return (snapReach * canvas.width) / canvas.getBoundingClientRect().width;
}

/** @param {State} state */
function startOf(state) {
  return snapStart({ geometry: geometryOf(state), layout: state.work.layout, anchors: lists.elements,
    boxes: elementBoxes(state), moving: movableElements(state) });
}

/** @param {number[]} layout @param {import('./snap.js').AxisMove[]} moves @param {boolean} step */
function moveTo(layout, moves, step) {
  moveLayout(layout, step);
  commit('guides', { view: { guides: moves.map((m) => m.guide), guidesLayout: layout } });
}

// A nudge of what moves by layout units, stopping on a guide it reaches;
// a step of its own unless an element is carried.
/** @param {number} dx @param {number} dy @param {boolean} step */
export function nudge(dx, dy, step) {
  const start = startOf(getState());
  const moves = nudgeMoves(start, [dx, dy], reach(), getState().view.snap);
  moveTo(movedLayout(start, moves), moves, step);
}

// A press on the picture: a plain press on an element outside the
// selection chooses it alone, one inside keeps the selection for a drag;
// Shift adds or takes out. A press beside every element chooses none.
/** @param {MouseEvent} event @param {number} index @param {number} px @param {number} py */
export function pressOnPicture(event, index, px, py) {
  commit('guides', { view: { guides: [null, null] } });
  const { selection } = getState().view;
  if (event.shiftKey && index >= 0) {
    toggleSelected(index);
    if (!getState().view.selection.includes(index)) return;
  } else if (selection.includes(index)) {
    chooseWithin(index);
  } else {
    select(index);
  }
  if (index < 0) return;
  const state = getState();
  commit('drag', { view: { drag: { index, px, py, added: event.shiftKey, moved: false, start: startOf(state) } } });
}

// The pointer at canvas pixel (px, py) during a drag; Alt drags freely.
/** @param {MouseEvent} event @param {number} px @param {number} py */
export function dragTo(event, px, py) {
  const { drag, snap } = getState().view;
  if (!drag) return;
  if ((px !== drag.px || py !== drag.py) && !drag.moved) {
    // A drag of locked elements alone moves nothing, and says why.
    if (!drag.start.moving.length) say(texts.lockedStays(elementName(drag.index)));
    commit('dragging', { view: { drag: { ...drag, moved: true } } });
  }
  const moves = dragMoves(drag.start, [px - drag.px, py - drag.py], reach(), snap && !event.altKey);
  moveTo(movedLayout(drag.start, moves), moves, false);
}

// The drag as one step of the history. A plain click on one of several
// selected elements, without a move, chooses it alone.
export function endDrag() {
  const { drag, selection } = getState().view;
  if (!drag) return;
  commit('drag ended', { view: { drag: null, guides: [null, null] } });
  recordStep('drag');
  if (!drag.moved && !drag.added && selection.length > 1) select(drag.index);
}

// Picked up from the keyboard: the chosen element (the first if none),
// and the layout from before, to put back.
export function pickUp() {
  const state = getState();
  if (state.work.layout.length < lists.entries.length) return;
  if (state.view.chosen < 0) select(0);
  if (!movableElements(getState()).length) return;
  const index = getState().view.chosen;
  commit('pick up', { view: { carried: { index, layout: state.work.layout.slice() } } });
}

export function drop() {
  commit('drop', { view: { carried: null } });
  recordStep('carried');
}

export function putBack() {
  const { carried } = getState().view;
  if (!carried) return;
  commit('put back', { view: { carried: null } });
  moveLayout(carried.layout, false);
}
