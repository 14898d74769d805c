// Layout units and screen pixels, as the plugin converts them: the layout
// canvas and the scale factors come from the C++ (studioLayoutModel).

/**
 * @typedef {{ screen: readonly number[], units: readonly number[], factors: readonly number[] }} Geometry
 * @typedef {{ x: number, y: number, w: number, h: number }} Box
 */

// Truncation toward zero as the plugin's: NaN gives 0, the rest saturates at 32 bits.
/** @param {number} v */
function truncate(v) {
  if (Number.isNaN(v)) return 0;
  return Math.max(-2147483648, Math.min(2147483647, Math.trunc(v)));
}

// A coordinate's pixel along an axis (0 across, 1 down).
/** @param {Geometry} geometry @param {number} axis @param {number} v */
export function scaled(geometry, axis, v) {
  return truncate(geometry.screen[axis] * geometry.factors[axis] * v + 0.5);
}

// Pixels moved along an axis as whole layout units, rounded.
/** @param {Geometry} geometry @param {number} axis @param {number} pixels */
export function unitsOf(geometry, axis, pixels) {
  return Math.round((pixels * geometry.units[axis]) / geometry.screen[axis]);
}

// The whole layout unit whose scaled position is nearest the pixel.
/** @param {Geometry} geometry @param {number} axis @param {number} pixel */
export function nearestUnit(geometry, axis, pixel) {
  let best = unitsOf(geometry, axis, pixel);
  for (const v of [best - 1, best + 1]) {
    if (Math.abs(scaled(geometry, axis, v) - pixel) < Math.abs(scaled(geometry, axis, best) - pixel)) best = v;
  }
  return best;
}
