// The snapping and nudging rule: a drag lands on a guide within reach, a
// nudge stops on a guide it reaches or passes and never goes further than
// its step, a guide where a nudge starts never holds it, and with snap off
// everything moves freely.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { nearestUnit, scaled } from '../../web/page/edit/geometry.js';
import { dragMoves, movedLayout, nudgeMoves, snapStart } from '../../web/page/edit/snap.js';

// The layout canvas as the plugin scales it; a screen of its size puts a
// layout unit on a pixel.
const units = [640, 448];
const factors = [1 / 640, 1 / 448];
const geometry = (screen) => ({ screen, units, factors });
const reach = 6;

// Two elements, each anchored at its box's top left: the one that moves at
// (100, 100) and one beside it at (200, 150), boxes 40 x 10.
const anchors = [{ key: 'moving', x: 0, y: 1 }, { key: 'still', x: 2, y: 3 }];
function start(moving = [100, 100], screen = units) {
  const g = geometry(screen);
  const layout = [...moving, 200, 150];
  const box = (x, y) => ({ x: scaled(g, 0, x), y: scaled(g, 1, y), w: 40, h: 10 });
  return snapStart({ geometry: g, layout, anchors, boxes: [box(moving[0], moving[1]), box(200, 150)], moving: [0] });
}

test('a drag lands on a guide within reach, and moves freely beyond it, with Alt or with snap off', () => {
  // The still element's left edge is at 200, its right at 240; the moving box's left edge starts at 100.
  const cases = [
    { what: 'three pixels short of an edge', pixels: [97, 0], snap: true, delta: 100, guide: 200 },
    { what: 'three pixels past an edge', pixels: [103, 0], snap: true, delta: 100, guide: 200 },
    { what: 'its right edge near the other right edge', pixels: [98, 0], snap: true, delta: 100, guide: 200 },
    { what: 'beyond reach', pixels: [90, 0], snap: true, delta: 90, guide: null },
    { what: 'within reach, snap off', pixels: [97, 0], snap: false, delta: 97, guide: null },
  ];
  for (const c of cases) {
    const s = start();
    const [across] = dragMoves(s, c.pixels, reach, c.snap);
    assert.deepEqual(across, { delta: c.delta, guide: c.guide }, c.what);
    assert.deepEqual(movedLayout(s, dragMoves(s, c.pixels, reach, c.snap)).slice(2), [200, 150], `${c.what}: the still one`);
  }
});

test('a nudge stops on a guide it reaches or passes within reach, and a guide where it starts never holds it', () => {
  const cases = [
    { what: 'by 10, passing an edge by 2', from: [192, 100], step: [10, 0], delta: 8, guide: 200 },
    { what: 'by 10, reaching an edge exactly', from: [190, 100], step: [10, 0], delta: 10, guide: 200 },
    { what: 'by 10, passing an edge by more than reach', from: [185, 100], step: [10, 0], delta: 10, guide: null },
    { what: 'by 1 from the guide', from: [200, 100], step: [1, 0], delta: 1, guide: null },
    { what: 'by -10 from the guide', from: [200, 100], step: [-10, 0], delta: -10, guide: null },
    { what: 'down by 10, passing the other top edge by 3', from: [100, 143], step: [0, 10], delta: 7, guide: 150 },
  ];
  for (const c of cases) {
    const moves = nudgeMoves(start(c.from), c.step, reach, true);
    const axis = c.step[0] ? 0 : 1;
    assert.deepEqual(moves[axis], { delta: c.delta, guide: c.guide }, c.what);
    assert.deepEqual(moves[1 - axis], { delta: 0, guide: null }, `${c.what}: the other axis`);
  }
  // Snap off: the step alone.
  assert.deepEqual(nudgeMoves(start([192, 100]), [10, 0], reach, false)[0], { delta: 10, guide: null });
});

test('a nudge never goes further than its step and always moves at least one unit its way', () => {
  for (const step of [-10, -3, -1, 1, 3, 10]) {
    for (let x = 150; x <= 260; ++x) {
      const [across] = nudgeMoves(start([x, 100]), [step, 0], reach, true);
      assert.ok(Math.sign(across.delta) === Math.sign(step) && Math.abs(across.delta) <= Math.abs(step),
        `from ${x} by ${step}: ${across.delta}`);
    }
  }
});

test('at another screen size the snapped pixel takes the nearest whole layout unit', () => {
  const g = geometry([1920, 1080]);
  for (let pixel = 0; pixel < 200; ++pixel) {
    for (const axis of [0, 1]) {
      const unit = nearestUnit(g, axis, pixel);
      for (const other of [unit - 1, unit + 1]) {
        assert.ok(Math.abs(scaled(g, axis, unit) - pixel) <= Math.abs(scaled(g, axis, other) - pixel), `${axis} ${pixel}`);
      }
    }
  }
  // A drag at 1920 x 1080 near the still element's left edge lands within half a unit of it.
  const s = start([100, 100], [1920, 1080]);
  const edge = scaled(g, 0, 200);
  const [across] = dragMoves(s, [edge - scaled(g, 0, 100) - 4, 0], reach, true);
  assert.equal(across.guide, edge);
  assert.ok(Math.abs(scaled(g, 0, 100 + across.delta) - edge) <= scaled(g, 0, 1) / 2 + 1);
});
