// Kelvo Studio: snapping and guides. What moves snaps by its box edges, its
// boxes' middle and its anchors to the other elements' box edges and anchor
// lines (the shadow panel's edges among them) and to the screen's centre,
// when one lies within 6 pixels of the page at the displayed scale; a line
// over the picture shows the guide it took. Alt drags freely, and so does
// everything with Snap off. A nudge never
// goes further than its step: one that would reach or pass a guide and land
// within that distance beyond it stops on it, and a guide where it starts
// never holds it, so the next nudge leaves the guide. Snapping works in
// screen pixels; the layout takes the whole layout unit whose scaled
// position is nearest the snapped one.

const snapReach = 6;

// Per axis: the layout's size, the scaling of a coordinate to pixels, a
// box's extent along it and its guide's element.
const snapAxes = [
  { units: 640, scale: (v) => scaleX(v), extent: (b) => [b.x, b.w], guide: 'guide-x' },
  { units: 448, scale: (v) => scaleY(v), extent: (b) => [b.y, b.h], guide: 'guide-y' },
];

// 6 pixels of the page, in canvas pixels.
function snapDistance() {
  const canvas = $('screen');
  return (snapReach * canvas.width) / canvas.getBoundingClientRect().width;
}

// The whole layout unit whose scaled position is nearest the pixel.
function nearestUnit(axis, pixel) {
  const { units, scale } = snapAxes[axis];
  let best = Math.round((pixel * units) / studio.screen[axis]);
  for (const v of [best - 1, best + 1]) {
    if (Math.abs(scale(v) - pixel) < Math.abs(scale(best) - pixel)) best = v;
  }
  return best;
}

// What a move starts from: the layout, the moving elements with their
// boxes, and the lines of everything else that they snap to, per axis.
function snapStart(moving) {
  const canvas = $('screen');
  const targets = [[canvas.width / 2], [canvas.height / 2]];
  const boxes = new Map();
  elements.forEach((e, index) => {
    const b = elementBox(index);
    if (!b) return;
    if (moving.includes(index)) {
      boxes.set(index, b);
      return;
    }
    snapAxes.forEach(({ scale, extent }, axis) => {
      const [start, size] = extent(b);
      targets[axis].push(start, start + size, scale(studio.layout[e.entry + axis]));
    });
  });
  return { layout: studio.layout.slice(), moving, boxes, targets };
}

// The moving lines along an axis after a move by delta layout units, each
// with the element whose anchor places it. A box moves with its anchor's
// pixel.
function movingLines(start, axis, delta) {
  const { scale, extent } = snapAxes[axis];
  const lines = [];
  let low = Infinity;
  let high = -Infinity;
  for (const [index, b] of start.boxes) {
    const anchor = start.layout[elements[index].entry + axis];
    const shift = scale(anchor + delta) - scale(anchor);
    const [from, size] = extent(b);
    lines.push({ index, at: from + shift }, { index, at: from + size + shift }, { index, at: scale(anchor + delta) });
    low = Math.min(low, from + shift);
    high = Math.max(high, from + size + shift);
  }
  if (lines.length) lines.push({ index: lines[0].index, at: (low + high) / 2 });
  return lines;
}

// The move along one axis: delta layout units, or the move that puts the
// nearest moving line on a guide within reach, with that guide. A nudge
// (direction -1 or 1) takes only guides that its lines reach or pass, and
// moves at least one unit that way.
function snapAxis(start, axis, delta, direction) {
  if (!$('snap').checked) return { delta, guide: null };
  const reach = snapDistance();
  const from = direction ? movingLines(start, axis, 0) : [];
  const lines = movingLines(start, axis, delta);
  let best = { delta, guide: null, distance: Infinity };
  lines.forEach((line, k) => {
    const anchor = start.layout[elements[line.index].entry + axis];
    for (const target of start.targets[axis]) {
      const distance = Math.abs(target - line.at);
      if (distance > reach || distance >= best.distance) continue;
      if (direction && (Math.sign(target - from[k].at) !== direction || Math.sign(line.at - target) === -direction)) {
        continue;
      }
      const scaled = snapAxes[axis].scale(anchor + delta) + target - line.at;
      const snapped = nearestUnit(axis, scaled) - anchor;
      if (direction && Math.sign(snapped) !== direction) continue;
      best = { delta: snapped, guide: target, distance };
    }
  });
  return best;
}

// The layout that the guides shown were taken for.
let guidesLayout = '';

// The guides taken, per axis (null: none), as lines over the picture.
function showGuides(guides) {
  guidesLayout = studio.layout.join();
  const canvas = $('screen');
  const scale = canvas.getBoundingClientRect().width / canvas.width;
  guides.forEach((at, axis) => {
    const guide = $(snapAxes[axis].guide);
    guide.hidden = at === null;
    if (at !== null) guide.style[axis ? 'top' : 'left'] = `${at * scale}px`;
  });
}

// A nudge's guides stay until the layout changes otherwise (an undo, a
// field, move mode) or the plugin draws nothing.
function hideStaleGuides() {
  const stale = guidesLayout !== studio.layout.join() || studio.moveMode || !studio.hudDrawn;
  if (!studio.drag && stale) showGuides([null, null]);
}

// The start's layout with every moving element moved by (dx, dy).
function movedLayout(start, dx, dy) {
  const values = start.layout.slice();
  for (const index of start.moving) {
    values[elements[index].entry] += dx;
    values[elements[index].entry + 1] += dy;
  }
  return values;
}

// A nudge of what moves, by layout units, stopping on a guide it reaches.
function moveSelection(dx, dy, remember) {
  const start = snapStart(movingElements());
  const moves = [dx, dy].map((delta, axis) => (delta ? snapAxis(start, axis, delta, Math.sign(delta))
    : { delta: 0, guide: null }));
  applyLayout(movedLayout(start, moves[0].delta, moves[1].delta), remember);
  showGuides(moves.map((m) => m.guide));
}

function startDrag(index, px, py, added) {
  studio.drag = { index, px, py, added, moved: false, start: snapStart(movingElements()) };
}

// The pointer at canvas pixel (px, py) during a drag.
function dragSelection(event, px, py) {
  const d = studio.drag;
  const raw = [Math.round(((px - d.px) * 640) / studio.screen[0]), Math.round(((py - d.py) * 448) / studio.screen[1])];
  if (px !== d.px || py !== d.py) d.moved = true;
  const moves = raw.map((delta, axis) => (event.altKey ? { delta, guide: null } : snapAxis(d.start, axis, delta, 0)));
  applyLayout(movedLayout(d.start, moves[0].delta, moves[1].delta), false);
  showGuides(moves.map((m) => m.guide));
}

// The drag as one step of the history. A plain click on one of several
// selected elements, without a move, chooses it alone.
function endDrag() {
  const d = studio.drag;
  if (!d) return;
  studio.drag = null;
  showGuides([null, null]);
  rememberLayout();
  if (!d.moved && !d.added && selection.length > 1) select(d.index);
}
