// The layout checker on the live layout. The same C++ as `kelvo-sim check`
// runs the plugin at every listed screen in the checker's three game
// states and says where elements leave the screen or print over one
// another. It takes tens of milliseconds, so the report is brought up to
// date once changes settle, in an idle moment, never during a drag. A
// finding chosen goes to its screen; one of an element off the screen can
// be mended in one step.
import { Module } from '../program/module.js';
import { resultText, withBytes } from '../program/calls.js';
import { lists } from '../program/lists.js';
import { checkedBox } from '../game/element_boxes.js';
import { texts } from '../texts/language.js';
import { attempt, reasonOf, say } from '../work/messages.js';
import { commit, getState, subscribe } from '../work/store.js';
import { elementName, positionText, select } from './selection.js';
import { setScreen } from './screen.js';
import { edit, moveLayout } from './work_edits.js';

// How long the layout must stay still before the checker runs again.
const findingsDelay = 250;
let timer = 0;

// The checker's report of the live layout at the listed screens; throws
// with the reason when the plugin is not running.
/** @returns {CheckReport} */
export function checkLayout() {
  if (!withBytes(new Uint8Array([0]), (at) => Module._studioCheck(at))) throw new Error(resultText());
  return JSON.parse(resultText());
}

// The report depends on the layout, the clock flag and the icons the game
// could load, not on the live screen or game state.
/** @param {State} state */
export function findingsKey({ work, session }) {
  return [work.layout.join(), work.showTime, [...session.textureLoads].join(), session.shutDown].join(' ');
}

// The report for the state as it is now, unless it is up to date.
export function checkNow() {
  const state = getState();
  const key = findingsKey(state);
  if (key === state.session.reportKey) return;
  let report = null;
  let failed = '';
  if (state.work.layout.length === lists.entries.length && !state.session.shutDown) {
    try {
      report = checkLayout();
    } catch (e) {
      failed = texts.findingsFailed(reasonOf(e));
    }
  }
  const chosen = state.view.finding;
  const chosenText = chosen >= 0 && state.session.report ? state.session.report.findings[chosen].text : '';
  commit('findings', { session: { report, reportKey: key, reportFailed: failed },
    view: { finding: report ? report.findings.findIndex((f) => f.text === chosenText) : -1 } });
}

// A new check once the layout has stayed still.
function checkLater() {
  clearTimeout(timer);
  timer = window.setTimeout(() => {
    if (getState().view.drag) {
      checkLater();
      return;
    }
    const idle = window.requestIdleCallback || ((/** @type {() => void} */ run) => setTimeout(run, 0));
    idle(() => attempt(checkNow), { timeout: 500 });
  }, findingsDelay);
}

export function watchFindings() {
  subscribe((now, before) => {
    if (findingsKey(now) !== findingsKey(before) && findingsKey(now) !== now.session.reportKey) checkLater();
  });
  checkLater();
}

// The report checks again for words of another language.
export function checkAgain() {
  commit('findings again', { session: { reportKey: '' } });
  attempt(checkNow);
}

/** @param {State} state */
function chosenFinding({ session, view }) {
  return session.report && view.finding >= 0 ? session.report.findings[view.finding] : null;
}

/** @param {string} key */
const elementNamed = (key) => lists.elements.findIndex((e) => e.key === key);

/** @param {number} index */
export function chooseFinding(index) {
  commit('finding', { view: { finding: index } });
  const f = chosenFinding(getState());
  if (!f) return '';
  // A finding at another screen is outlined on that screen's picture.
  const [width, height] = getState().work.screen;
  if (f.screen.width !== width || f.screen.height !== height) setScreen(f.screen.width, f.screen.height);
  const element = elementNamed(f.elements[0]);
  if (element >= 0 && element !== getState().view.chosen) select(element);
  return texts.findingText(f);
}

// The element of the chosen finding, when it leaves the screen; else -1.
/** @param {State} state */
export function mendableElement(state) {
  const f = chosenFinding(state);
  if (!f || (f.kind !== 'off-screen' && f.kind !== 'partly-off-screen')) return -1;
  return elementNamed(f.elements[0]);
}

// An element's box on a screen, in the union of the checker's three
// states, or null when it draws in none.
/** @param {number} index @param {number} width @param {number} height */
function boxInEveryState(index, width, height) {
  /** @type {CheckBox | null} */
  let union = null;
  for (let state = 0; state < 3; ++state) {
    const b = checkedBox(index, width, height, state);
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
/** @param {CheckBox} b @param {number} width @param {number} height */
function shiftInside(b, width, height) {
  /** @param {number} at @param {number} size @param {number} side */
  const along = (at, size, side) => {
    if (at < 0 || size > side) return -at;
    if (at + size > side) return side - size - at;
    return 0;
  };
  return [along(b.x, b.width, width), along(b.y, b.height, height)];
}

// The mend: the element moved, in one step, just far enough to lie wholly
// inside the smallest listed screen in every state. The plugin measures
// each try; only the end is a step. Gives what to announce.
/** @param {number} index */
export function mendElement(index) {
  const report = getState().session.report;
  if (!report) return '';
  const smallest = report.screens[0];
  const { width, height } = smallest;
  const values = getState().work.layout.slice();
  const e = lists.elements[index];
  let moved = false;
  for (let tries = 0; tries < 4; ++tries) {
    const b = boxInEveryState(index, width, height);
    if (!b) break;
    const [dx, dy] = shiftInside(b, width, height);
    if (!dx && !dy) break;
    values[e.x] += Math.sign(dx) * Math.max(1, Math.round((Math.abs(dx) * lists.canvas.width) / width));
    values[e.y] += Math.sign(dy) * Math.max(1, Math.round((Math.abs(dy) * lists.canvas.height) / height));
    moveLayout(values.slice(), false);
    moved = true;
  }
  if (!moved) {
    say(texts.mendNothing(elementName(index), smallest.name));
    return '';
  }
  edit('mend', { layout: values });
  return texts.mended(elementName(index), smallest.name, positionText(index));
}
