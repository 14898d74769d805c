// Where the elements lie on the live screen in the live game, as the
// simulated host saw the plugin draw them (studioElementBoxes), in canvas
// pixels; null for one that draws nothing. They stay the same until the
// layout, the screen or the game changes, so they are measured once for each.
import { Module } from '../program/module.js';
import { resultText } from '../program/calls.js';
import { lists } from '../program/lists.js';

/** @typedef {import('../edit/geometry.js').Box} Box */

let measured = { key: '', boxes: /** @type {Record<string, CheckBox | null> | null} */ (null) };

/** @param {State} state */
function boxesKey({ work, session }) {
  return [work.layout.join(), work.showTime, work.screen.join(), JSON.stringify(work.game),
    [...session.textureLoads].join(), session.shutDown].join(' ');
}

/** @param {State} state */
function liveBoxes(state) {
  const key = boxesKey(state);
  if (measured.key !== key) {
    const [width, height] = state.work.screen;
    const ok = Module._studioElementBoxes(width, height, -1);
    measured = { key, boxes: ok ? JSON.parse(resultText()).elements : null };
  }
  return measured.boxes;
}

// The live boxes, or null while there are none to show.
/** @param {State} state */
function shownBoxes(state) {
  if (state.work.layout.length < lists.entries.length || state.session.moveMode) return null;
  return liveBoxes(state);
}

/** @param {Record<string, CheckBox | null> | null} boxes @param {number} index @returns {Box | null} */
function boxOf(boxes, index) {
  const b = boxes && boxes[lists.elements[index].key];
  return b ? { x: b.x, y: b.y, w: b.width, h: b.height } : null;
}

/** @param {State} state @param {number} index */
export function elementBox(state, index) {
  return boxOf(shownBoxes(state), index);
}

// The key is made once for all the elements, not once for each.
/** @param {State} state */
export function elementBoxes(state) {
  const boxes = shownBoxes(state);
  return lists.elements.map((e, index) => boxOf(boxes, index));
}

// An element's box on a screen in one of the checker's states (0 typical,
// 1 widest, 2 bare); throws the reason when the plugin cannot be watched.
/** @param {number} index @param {number} width @param {number} height @param {number} stateIndex */
export function checkedBox(index, width, height, stateIndex) {
  if (!Module._studioElementBoxes(width, height, stateIndex)) throw new Error(resultText());
  return /** @type {CheckBox | null} */ (JSON.parse(resultText()).elements[lists.elements[index].key]);
}
