// Snapping and guides. What moves snaps by its box edges, its boxes'
// middle and its anchors to the other elements' box edges and anchor
// lines (the shadow panel's edges among them) and to the screen's centre,
// when one lies within reach (6 pixels of the page at the displayed
// scale). A nudge never goes further than its step: one that would reach
// or pass a guide and land within reach beyond it stops on it, and a guide
// where it starts never holds it, so the next nudge leaves the guide.
// Snapping works in screen pixels; the layout takes the whole layout unit
// whose scaled position is nearest the snapped one.
import { nearestUnit, scaled, unitsOf } from './geometry.js';

/**
 * @typedef {import('./geometry.js').Geometry} Geometry
 * @typedef {import('./geometry.js').Box} Box
 * @typedef {{ delta: number, guide: number | null }} AxisMove
 * @typedef {{ geometry: Geometry, layout: number[], anchors: ElementAnchor[], moving: number[],
 *   boxes: Map<number, Box>, targets: number[][] }} SnapStart
 */

// The page's pixels within which a line snaps.
export const snapReach = 6;

/** @param {Box} b @param {number} axis @returns {[number, number]} */
const extent = (b, axis) => (axis ? [b.y, b.h] : [b.x, b.w]);

// What a move starts from: the layout, the moving elements with their
// boxes (null where one draws nothing), and the lines of everything else
// that they snap to, per axis.
/**
 * @param {{ geometry: Geometry, layout: number[], anchors: ElementAnchor[], boxes: (Box | null)[], moving: number[] }} from
 * @returns {SnapStart}
 */
export function snapStart({ geometry, layout, anchors, boxes, moving }) {
  const targets = [[geometry.screen[0] / 2], [geometry.screen[1] / 2]];
  const movingBoxes = new Map();
  anchors.forEach((anchor, index) => {
    const b = boxes[index];
    if (!b) return;
    if (moving.includes(index)) {
      movingBoxes.set(index, b);
      return;
    }
    for (const axis of [0, 1]) {
      const [start, size] = extent(b, axis);
      targets[axis].push(start, start + size, scaled(geometry, axis, layout[axis ? anchor.y : anchor.x]));
    }
  });
  return { geometry, layout: layout.slice(), anchors, moving, boxes: movingBoxes, targets };
}

/** @param {SnapStart} start @param {number} index @param {number} axis */
const anchorOf = (start, index, axis) => start.layout[axis ? start.anchors[index].y : start.anchors[index].x];

// The moving lines along an axis after a move by delta layout units, each
// with the element whose anchor places it. A box moves with its anchor's
// pixel.
/** @param {SnapStart} start @param {number} axis @param {number} delta */
function movingLines(start, axis, delta) {
  const lines = [];
  let low = Infinity;
  let high = -Infinity;
  for (const [index, b] of start.boxes) {
    const anchor = anchorOf(start, index, axis);
    const shift = scaled(start.geometry, axis, anchor + delta) - scaled(start.geometry, axis, anchor);
    const [from, size] = extent(b, axis);
    lines.push({ index, at: from + shift }, { index, at: from + size + shift },
      { index, at: scaled(start.geometry, axis, anchor + delta) });
    low = Math.min(low, from + shift);
    high = Math.max(high, from + size + shift);
  }
  if (lines.length) lines.push({ index: lines[0].index, at: (low + high) / 2 });
  return lines;
}

// The move along one axis: delta layout units, or the move that puts the
// nearest moving line on a guide within reach (canvas pixels), with that
// guide. A nudge (direction -1 or 1) takes only guides that its lines
// reach or pass, and moves at least one unit that way.
/** @param {SnapStart} start @param {number} axis @param {number} delta @param {number} direction @param {number} reach */
function snapAxis(start, axis, delta, direction, reach) {
  const from = direction ? movingLines(start, axis, 0) : [];
  const lines = movingLines(start, axis, delta);
  /** @type {AxisMove & { distance: number }} */
  let best = { delta, guide: null, distance: Infinity };
  lines.forEach((line, k) => {
    const anchor = anchorOf(start, line.index, axis);
    for (const target of start.targets[axis]) {
      const distance = Math.abs(target - line.at);
      if (distance > reach || distance >= best.distance) continue;
      if (direction && (Math.sign(target - from[k].at) !== direction || Math.sign(line.at - target) === -direction)) {
        continue;
      }
      const wanted = scaled(start.geometry, axis, anchor + delta) + target - line.at;
      const snapped = nearestUnit(start.geometry, axis, wanted) - anchor;
      if (direction && Math.sign(snapped) !== direction) continue;
      best = { delta: snapped, guide: target, distance };
    }
  });
  return { delta: best.delta, guide: best.guide };
}

// A nudge by (dx, dy) layout units; with snap off, by the step alone.
/** @param {SnapStart} start @param {number[]} step @param {number} reach @param {boolean} snap @returns {AxisMove[]} */
export function nudgeMoves(start, step, reach, snap) {
  return step.map((delta, axis) => (delta && snap ? snapAxis(start, axis, delta, Math.sign(delta), reach)
    : { delta, guide: null }));
}

// A drag by canvas pixels from where it began; with snap off (or Alt held), freely.
/** @param {SnapStart} start @param {number[]} pixels @param {number} reach @param {boolean} snap @returns {AxisMove[]} */
export function dragMoves(start, pixels, reach, snap) {
  return pixels.map((moved, axis) => {
    const delta = unitsOf(start.geometry, axis, moved);
    return snap ? snapAxis(start, axis, delta, 0, reach) : { delta, guide: null };
  });
}

// The start's layout with every moving element moved by the moves.
/** @param {SnapStart} start @param {AxisMove[]} moves */
export function movedLayout(start, moves) {
  const values = start.layout.slice();
  for (const index of start.moving) {
    values[start.anchors[index].x] += moves[0].delta;
    values[start.anchors[index].y] += moves[1].delta;
  }
  return values;
}
