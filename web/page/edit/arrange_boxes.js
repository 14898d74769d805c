// Align, distribute and bring inside, on the boxes the plugin drew: each
// gives the pixels every box moves by along one axis, and a box moves
// with its anchor's pixel, so the layout takes the whole layout unit whose
// scaled position is nearest (as snapping does).
import { nearestUnit, scaled } from './geometry.js';

/**
 * @typedef {import('./geometry.js').Geometry} Geometry
 * @typedef {import('./geometry.js').Box} Box
 * @typedef {'left' | 'right' | 'top' | 'bottom' | 'across' | 'down'} AlignKind
 */

// Each alignment: the axis it moves along and the part of a box it lines up.
/** @type {Record<AlignKind, { axis: number, part: number }>} */
export const alignments = {
  left: { axis: 0, part: 0 },
  right: { axis: 0, part: 1 },
  top: { axis: 1, part: 0 },
  bottom: { axis: 1, part: 1 },
  // The middles on one vertical line, and on one horizontal line.
  across: { axis: 0, part: 0.5 },
  down: { axis: 1, part: 0.5 },
};

/** @param {Box} b @param {number} axis @returns {[number, number]} */
const extent = (b, axis) => (axis ? [b.y, b.h] : [b.x, b.w]);

// The pixels each box moves by to line up with the others: the left or top
// edges on the outermost one, the right or bottom on the outermost one,
// the middles on the middle of the boxes together.
/** @param {Box[]} boxes @param {AlignKind} kind */
export function alignShifts(boxes, kind) {
  const { axis, part } = alignments[kind];
  const starts = boxes.map((b) => extent(b, axis)[0]);
  const ends = boxes.map((b) => extent(b, axis)[0] + extent(b, axis)[1]);
  const low = Math.min(...starts);
  const high = Math.max(...ends);
  const target = low + (high - low) * part;
  return boxes.map((b) => {
    const [start, size] = extent(b, axis);
    return target - (start + size * part);
  });
}

// The pixels each box moves by for equal gaps along an axis: in the order
// of their starts, the first and the last stay, and the room between is
// shared out in whole pixels, the gaps differing by one pixel at most.
/** @param {Box[]} boxes @param {number} axis */
export function distributeShifts(boxes, axis) {
  const order = boxes.map((b, i) => i).sort((a, b) => extent(boxes[a], axis)[0] - extent(boxes[b], axis)[0]);
  const shifts = boxes.map(() => 0);
  if (boxes.length < 3) return shifts;
  const [first] = extent(boxes[order[0]], axis);
  const [lastStart, lastSize] = extent(boxes[order[order.length - 1]], axis);
  const sizes = order.map((i) => extent(boxes[i], axis)[1]);
  const room = lastStart + lastSize - first - sizes.reduce((sum, s) => sum + s, 0);
  let at = first;
  order.forEach((index, k) => {
    const start = at + Math.round((room * k) / (order.length - 1));
    shifts[index] = start - extent(boxes[index], axis)[0];
    at += sizes[k];
  });
  return shifts;
}

// The pixels a box moves by to lie inside the screen: none when it fits,
// else to the nearest edge (the left and top when it is larger).
/** @param {Box} b @param {number} width @param {number} height */
export function shiftInside(b, width, height) {
  /** @param {number} at @param {number} size @param {number} side */
  const along = (at, size, side) => {
    if (at < 0 || size > side) return -at;
    if (at + size > side) return side - size - at;
    return 0;
  };
  return [along(b.x, b.w, width), along(b.y, b.h, height)];
}

// A shift of an anchor's pixel as the layout units it moves by: the whole
// unit whose scaled position is nearest the pixel it should reach.
/** @param {Geometry} geometry @param {number} axis @param {number} anchor @param {number} shift */
export function unitsFor(geometry, axis, anchor, shift) {
  return shift ? nearestUnit(geometry, axis, scaled(geometry, axis, anchor) + shift) - anchor : 0;
}
