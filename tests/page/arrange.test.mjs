// Align, equal gaps and bringing inside, on boxes drawn about their
// anchors as the plugin draws them (each box a fixed offset from its
// anchor's pixel, as text that keeps its size does), and the lock rules.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { scaled } from '../../web/page/edit/geometry.js';
import { alignShifts, distributeShifts, shiftInside, unitsFor } from '../../web/page/edit/arrange_boxes.js';
import { lockedOf, unlockedOf, withLock } from '../../web/page/edit/lock_rules.js';

const units = [640, 448];
const geometry = (screen) => ({ screen, units, factors: [1 / 640, 1 / 448] });

// Three elements: anchors in layout units, boxes by their offsets and sizes in pixels.
const anchors = [[100, 50], [230, 120], [170, 300]];
const shapes = [{ dx: -30, dy: 0, w: 40, h: 14 }, { dx: 0, dy: -7, w: 75, h: 14 }, { dx: 5, dy: 2, w: 22, h: 30 }];
/** The boxes where the plugin would draw them for those anchors. */
const boxesAt = (g, at) => at.map(([x, y], i) => ({ x: scaled(g, 0, x) + shapes[i].dx, y: scaled(g, 1, y) + shapes[i].dy,
  w: shapes[i].w, h: shapes[i].h }));
/** The anchors after each box moved by its pixels along an axis, in whole layout units. */
const moved = (g, at, axis, shifts) => at.map((a, i) => a.map((v, k) => (k === axis ? v + unitsFor(g, k, v, shifts[i]) : v)));

const edges = {
  left: (b) => b.x, right: (b) => b.x + b.w, top: (b) => b.y, bottom: (b) => b.y + b.h,
  across: (b) => b.x + b.w / 2, down: (b) => b.y + b.h / 2,
};
const axes = { left: 0, right: 0, across: 0, top: 1, bottom: 1, down: 1 };

test('each alignment lines the drawn boxes up: exactly where a layout unit is a pixel, else as near as whole units reach', () => {
  for (const screen of [[640, 448], [1920, 1080], [1366, 768]]) {
    const g = geometry(screen);
    for (const kind of Object.keys(edges)) {
      const before = boxesAt(g, anchors);
      const shifts = alignShifts(before, kind);
      const target = edges[kind](before[0]) + shifts[0];
      const after = boxesAt(g, moved(g, anchors, axes[kind], shifts));
      // Whole units reach every pixel that far apart, or one more.
      const halfStep = Math.ceil(screen[axes[kind]] / units[axes[kind]]) / 2;
      for (const b of after) {
        const off = Math.abs(edges[kind](b) - target);
        assert.ok(screen[0] === 640 ? off <= 0.5 : off <= halfStep, `${kind} at ${screen}: ${edges[kind](b)} for ${target}`);
      }
      // The other axis stays.
      after.forEach((b, i) => assert.equal(axes[kind] ? b.x : b.y, axes[kind] ? before[i].x : before[i].y, kind));
    }
  }
});

test('an alignment takes the outermost edge, or the middle of the boxes together', () => {
  const boxes = [{ x: 10, y: 40, w: 20, h: 10 }, { x: 50, y: 0, w: 10, h: 30 }, { x: 30, y: 20, w: 50, h: 10 }];
  const cases = [['left', 10], ['right', 80], ['top', 0], ['bottom', 50], ['across', 45], ['down', 25]];
  for (const [kind, line] of cases) {
    const shifts = alignShifts(boxes, kind);
    const axis = axes[kind];
    boxes.forEach((b, i) => {
      const shiftedBox = axis ? { ...b, y: b.y + shifts[i] } : { ...b, x: b.x + shifts[i] };
      assert.equal(edges[kind](shiftedBox), line, `${kind}, box ${i}`);
    });
  }
});

test('equal gaps: the outermost stay, the gaps differ by a pixel at most, in any order given', () => {
  const cases = [
    { what: 'an even room', boxes: [[0, 10], [100, 20], [30, 10]], gaps: [40, 40] },
    { what: 'a room that does not divide', boxes: [[0, 10], [17, 5], [60, 10], [41, 12]], gaps: [11, 11, 11], spread: 1 },
    { what: 'overlapping boxes', boxes: [[0, 50], [10, 50], [20, 50]], gaps: [-40, -40] },
  ];
  for (const c of cases) {
    for (const axis of [0, 1]) {
      const boxes = c.boxes.map(([at, size]) => (axis ? { x: 5, y: at, w: 3, h: size } : { x: at, y: 5, w: size, h: 3 }));
      const shifts = distributeShifts(boxes, axis);
      const spans = boxes.map((b, i) => (axis ? [b.y + shifts[i], b.h] : [b.x + shifts[i], b.w])).sort((a, b) => a[0] - b[0]);
      const gaps = spans.slice(1).map(([at], k) => at - spans[k][0] - spans[k][1]);
      const first = Math.min(...c.boxes.map(([at]) => at));
      assert.equal(spans[0][0], first, `${c.what}: the first stays`);
      const last = c.boxes.reduce((a, b) => (b[0] > a[0] ? b : a));
      assert.equal(spans[spans.length - 1][0], last[0], `${c.what}: the last stays`);
      assert.ok(Math.max(...gaps) - Math.min(...gaps) <= (c.spread ?? 0), `${c.what}: ${gaps}`);
      assert.ok(gaps.every((g) => Math.abs(g - c.gaps[0]) <= (c.spread ?? 0)), `${c.what}: ${gaps}`);
    }
  }
  assert.deepEqual(distributeShifts([{ x: 0, y: 0, w: 1, h: 1 }, { x: 9, y: 0, w: 1, h: 1 }], 0), [0, 0], 'two boxes stay');
});

test('a box off or partly off the screen moves just inside, one larger than the screen to its left or top', () => {
  const cases = [
    [{ x: 10, y: 10, w: 20, h: 20 }, [0, 0]],
    [{ x: -5, y: 10, w: 20, h: 20 }, [5, 0]],
    [{ x: 630, y: 440, w: 20, h: 20 }, [-10, -12]],
    [{ x: 900, y: -100, w: 20, h: 20 }, [-280, 100]],
    [{ x: 30, y: 20, w: 700, h: 20 }, [-30, 0]],
  ];
  for (const [b, shift] of cases) assert.deepEqual(shiftInside(b, 640, 448), shift, JSON.stringify(b));
});

test('a lock is taken and removed in the elements\' order, and locked elements are left out of what moves', () => {
  const elements = [{ key: 'shadowPanel' }, { key: 'money' }, { key: 'time' }, { key: 'ammo' }];
  let locked = withLock([], 'ammo', true, elements);
  locked = withLock(locked, 'money', true, elements);
  assert.deepEqual(locked, ['money', 'ammo']);
  assert.deepEqual(withLock(locked, 'money', true, elements), ['money', 'ammo'], 'taken twice, once');
  assert.deepEqual(unlockedOf([0, 1, 2, 3], locked, elements), [0, 2]);
  assert.deepEqual(lockedOf([3, 1, 2], locked, elements), [3, 1]);
  assert.deepEqual(withLock(locked, 'ammo', false, elements), ['money']);
  assert.deepEqual(withLock(['gone'], 'time', true, elements), ['time'], 'a name of no element is dropped');
});
