// Kelvo Studio: the layout checker on the live layout. The same C++ as
// `kelvo-sim check` runs the plugin at every listed screen in the
// checker's three game states and says where elements leave the screen or
// print over one another. It takes tens of milliseconds, so the panel is
// brought up to date once changes settle, in an idle moment, never during
// a drag.

const findingsState = {
  report: null,       // the last report, as `kelvo-sim check --json` gives it
  key: '',            // what the report was made from
  timer: 0,
  chosen: -1,         // the finding outlined on the canvas
};

// How long the layout must stay still before the checker runs again.
const findingsDelay = 250;

// The checker's report of the live layout at the listed screens; throws
// with the reason when the plugin is not running.
function checkLayout() {
  if (!withBytes(new Uint8Array([0]), (at) => Module._studioCheck(at))) throw new Error(resultText());
  return JSON.parse(resultText());
}

// The report depends on the layout, the clock flag and the icons the game
// could load, not on the live screen or game state.
function findingsKey() {
  return [studio.layout.join(), studio.showTime, [...studio.textureLoads].join(), studio.shutDown].join(' ');
}

// After every frame: a new check once the layout has stayed still.
function showFindingsLater() {
  if (findingsKey() === findingsState.key) return;
  clearTimeout(findingsState.timer);
  findingsState.timer = setTimeout(() => {
    if (studio.drag) {
      showFindingsLater();
      return;
    }
    const idle = window.requestIdleCallback || ((run) => setTimeout(run, 0));
    idle(() => attempt(showFindings), { timeout: 500 });
  }, findingsDelay);
}

function showFindings() {
  const key = findingsKey();
  if (key === findingsState.key) return;
  findingsState.key = key;
  const chosenText = findingsState.chosen >= 0 ? findingsState.report.findings[findingsState.chosen].text : '';
  let report = null;
  if (studio.layout.length === 26 && !studio.shutDown) {
    try {
      report = checkLayout();
    } catch (e) {
      $('findings-summary').textContent = texts.findingsFailed(reasonOf(e));
    }
  }
  findingsState.report = report;
  const list = $('findings-list');
  const options = report ? report.findings.map((f) => {
    const option = new Option(texts.findingText(f));
    option.title = option.text;
    option.classList.toggle('note', !f.fault);
    return option;
  }) : [];
  list.replaceChildren(...options);
  list.hidden = !options.length;
  if (report) {
    $('findings-summary').textContent = `${texts.findingsSummary(report)} ${report.findings.length ? texts.findingsHint : ''}`.trim();
  }
  else if (studio.shutDown) $('findings-summary').textContent = texts.findingsNone;
  findingsState.chosen = report ? report.findings.findIndex((f) => f.text === chosenText) : -1;
  list.selectedIndex = findingsState.chosen;
  showFindingMarks();
  showMendButton();
  if ($('sheet').open) drawSheet();
}

function chooseFinding(index) {
  findingsState.chosen = index;
  const f = index >= 0 ? findingsState.report.findings[index] : null;
  // A finding at another screen is outlined on that screen's picture.
  if (f && (f.screen.width !== studio.screen[0] || f.screen.height !== studio.screen[1])) {
    setScreen(f.screen.width, f.screen.height);
  }
  const element = f ? elements.findIndex((e, i) => elementKey(i) === f.elements[0]) : -1;
  if (element >= 0 && element !== studio.selected) select(element);
  showFindingMarks();
  showMendButton();
  if (f) announce(texts.findingText(f));
}

// The chosen finding on the canvas: its elements' boxes, and the part they
// share or, for one off the screen, the box, in the checker's own pixels.
function showFindingMarks() {
  const marks = $('finding-marks');
  const report = findingsState.report;
  const f = report && findingsState.chosen >= 0 ? report.findings[findingsState.chosen] : null;
  if (!f || f.screen.width !== studio.screen[0] || f.screen.height !== studio.screen[1]) {
    marks.replaceChildren();
    marks.hidden = true;
    return;
  }
  const canvas = $('screen');
  const scale = canvas.getBoundingClientRect().width / canvas.width;
  const mark = (b, kind) => {
    const div = document.createElement('div');
    div.className = `finding-mark ${kind}`;
    Object.assign(div.style, { left: `${b.x * scale - 1}px`, top: `${b.y * scale - 1}px`,
      width: `${b.width * scale + 2}px`, height: `${b.height * scale + 2}px` });
    return div;
  };
  const shown = f.boxes.map((b, i) => mark(b, i === 0 ? 'first' : 'other'));
  if (f.area) shown.push(mark(f.area, 'area'));
  const label = document.createElement('span');
  label.className = 'finding-label';
  label.textContent = texts.findingState(f.state);
  shown[0].append(label);
  marks.replaceChildren(...shown);
  marks.hidden = false;
}

// The element of the chosen finding, when it leaves the screen.
function mendableElement() {
  const report = findingsState.report;
  const f = report && findingsState.chosen >= 0 ? report.findings[findingsState.chosen] : null;
  if (!f || (f.kind !== 'off-screen' && f.kind !== 'partly-off-screen')) return -1;
  return elements.findIndex((e, i) => elementKey(i) === f.elements[0]);
}

function showMendButton() {
  const button = $('mend');
  const index = mendableElement();
  const smallest = findingsState.report ? findingsState.report.screens[0] : null;
  button.hidden = index < 0 || !smallest;
  if (!button.hidden) button.textContent = texts.mend(elements[index].name, smallest.name);
}

// An element's box on a screen, in the union of the checker's three
// states, or null when it draws in none.
function boxInEveryState(index, width, height) {
  let union = null;
  for (let state = 0; state < 3; ++state) {
    if (!Module._studioElementBoxes(width, height, state)) throw new Error(resultText());
    const b = JSON.parse(resultText()).elements[elementKey(index)];
    if (!b) continue;
    if (!union) {
      union = { ...b };
    } else {
      const right = Math.max(union.x + union.width, b.x + b.width);
      const bottom = Math.max(union.y + union.height, b.y + b.height);
      union.x = Math.min(union.x, b.x);
      union.y = Math.min(union.y, b.y);
      union.width = right - union.x;
      union.height = bottom - union.y;
    }
  }
  return union;
}

// The pixels a box must move by to lie inside the screen: none when it
// fits, else to the nearest edge (the left and top when it is larger).
function shiftInside(b, width, height) {
  const along = (at, size, side) => {
    if (at < 0 || size > side) return -at;
    if (at + size > side) return side - size - at;
    return 0;
  };
  return [along(b.x, b.width, width), along(b.y, b.height, height)];
}

// The one-step mend: the element moved, in one step of the history, just
// far enough to lie wholly inside the smallest listed screen in every
// state. The plugin measures each try; the layout units a pixel is worth
// come from the drag's own conversion.
function mendElement(index) {
  const smallest = findingsState.report.screens[0];
  const { width, height } = smallest;
  const values = studio.layout.slice();
  const e = elements[index];
  let moved = false;
  for (let tries = 0; tries < 4; ++tries) {
    const b = boxInEveryState(index, width, height);
    if (!b) break;
    const [dx, dy] = shiftInside(b, width, height);
    if (!dx && !dy) break;
    values[e.entry] += Math.sign(dx) * Math.max(1, Math.round((Math.abs(dx) * 640) / width));
    values[e.entry + 1] += Math.sign(dy) * Math.max(1, Math.round((Math.abs(dy) * 448) / height));
    applyLayout(values, false);
    moved = true;
  }
  if (!moved) {
    showStatus(texts.mendNothing(e.name, smallest.name));
    return;
  }
  // The tries were measurements: only the end is a step of the history.
  rememberLayout();
  announce(texts.mended(e.name, smallest.name, positionText(index)));
}

function wireFindings() {
  // The marks and the outline lie in the picture's displayed pixels: laid
  // again whenever its size on the page changes.
  new ResizeObserver(() => { showFindingMarks(); showOutline(); }).observe($('screen'));
  $('findings-summary').textContent = texts.findingsWaiting;
  const list = $('findings-list');
  list.addEventListener('change', () => attempt(() => chooseFinding(list.selectedIndex)));
  $('mend').addEventListener('click', () => attempt(() => {
    const index = mendableElement();
    if (index >= 0) mendElement(index);
  }));
}

window.kelvo.check = () => ready.then(() => checkLayout());
