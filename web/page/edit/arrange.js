// Align, distribute and Mend all, on the boxes the plugin draws at the live
// screen: each is one step for Undo. The HUD's text keeps its size while
// the anchors scale, so what lines up here may not at another screen.
// Locked elements, and those that draw nothing here, stay as they are.
import { lists } from '../program/lists.js';
import { elementBoxes } from '../game/element_boxes.js';
import { texts } from '../texts/language.js';
import { getState } from '../state/store.js';
import { alignments, alignShifts, distributeShifts, shiftInside, unitsFor } from './arrange_boxes.js';
import { lockedOf, unlockedOf } from './lock_rules.js';
import { namesOf } from './locks.js';
import { geometryOf } from './moves.js';
import { edit, moveLayout } from './work_edits.js';

/** @typedef {import('./arrange_boxes.js').AlignKind} AlignKind @typedef {import('./geometry.js').Box} Box */

// The selected elements that an alignment moves, with their boxes, and
// what it leaves said in words.
/** @param {State} state */
function arranged(state) {
  const selected = state.view.selection.slice().sort((a, b) => a - b);
  const boxes = elementBoxes(state);
  const unlocked = unlockedOf(selected, state.work.locked, lists.elements);
  const moving = unlocked.filter((index) => boxes[index]);
  const left = [];
  const locked = lockedOf(selected, state.work.locked, lists.elements);
  if (locked.length) left.push(texts.leftLocked(namesOf(locked)));
  const undrawn = unlocked.filter((index) => !boxes[index]);
  if (undrawn.length) left.push(texts.leftUndrawn(namesOf(undrawn)));
  return { moving, boxes: moving.map((index) => /** @type {Box} */ (boxes[index])), left: left.join(' ') };
}

// The layout with each element's anchor moved by its pixels (across, down).
/** @param {State} state @param {number[]} indices @param {number[][]} shifts */
function shiftedLayout(state, indices, shifts) {
  const geometry = geometryOf(state);
  const values = state.work.layout.slice();
  indices.forEach((index, k) => {
    const e = lists.elements[index];
    values[e.x] += unitsFor(geometry, 0, values[e.x], shifts[k][0]);
    values[e.y] += unitsFor(geometry, 1, values[e.y], shifts[k][1]);
  });
  return values;
}

// Gives what to say: what moved and what stayed.
/** @param {AlignKind} kind */
export function align(kind) {
  const state = getState();
  const { moving, boxes, left } = arranged(state);
  if (moving.length < 2) return texts.arrangeTooFew(2, left);
  const along = alignShifts(boxes, kind);
  const { axis } = alignments[kind];
  edit('align', { layout: shiftedLayout(state, moving, along.map((s) => (axis ? [0, s] : [s, 0]))) });
  return `${texts.aligned(texts.alignNames[kind], namesOf(moving))} ${left}`.trim();
}

/** @param {number} axis */
export function distribute(axis) {
  const state = getState();
  const { moving, boxes, left } = arranged(state);
  if (moving.length < 3) return texts.arrangeTooFew(3, left);
  const along = distributeShifts(boxes, axis);
  edit('distribute', { layout: shiftedLayout(state, moving, along.map((s) => (axis ? [0, s] : [s, 0]))) });
  return `${texts.distributed(axis, namesOf(moving))} ${left}`.trim();
}

// Every element off or partly off the live screen, brought inside in one
// step. The plugin draws each try; only the end is a step.
export function mendAll() {
  const start = getState();
  const [width, height] = start.work.screen;
  const screen = `${width}x${height}`;
  const all = lists.elements.map((e, index) => index);
  /** @param {State} state */
  const outside = (state) => {
    const boxes = elementBoxes(state);
    return all.filter((index) => {
      const b = boxes[index];
      return b && shiftInside(b, width, height).some((s) => s !== 0);
    });
  };
  const off = outside(start);
  const locked = lockedOf(off, start.work.locked, lists.elements);
  const mending = unlockedOf(off, start.work.locked, lists.elements);
  const leftLocked = locked.length ? texts.mendAllLocked(namesOf(locked)) : '';
  if (!mending.length) return `${off.length ? '' : texts.mendAllNothing(screen)} ${leftLocked}`.trim();
  let values = start.work.layout;
  for (let tries = 0; tries < 4; ++tries) {
    const state = getState();
    const boxes = elementBoxes(state);
    const still = outside(state);
    const now = mending.filter((index) => still.includes(index));
    if (!now.length) break;
    values = shiftedLayout(state, now, now.map((index) => shiftInside(/** @type {Box} */ (boxes[index]), width, height)));
    moveLayout(values, false);
  }
  edit('mend all', { layout: values });
  return `${texts.mendedAll(namesOf(mending), screen)} ${leftLocked}`.trim();
}
