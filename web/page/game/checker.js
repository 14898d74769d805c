// The layout checker on the live layout. The same C++ as `kelvo-sim check`
// runs the plugin at every listed screen in the checker's three game
// states and says where elements leave the screen or print over one
// another. It takes tens of milliseconds, so the report is brought up to
// date once changes settle, in an idle moment, never during a drag.
import { Module } from '../program/module.js';
import { resultText, withBytes } from '../program/calls.js';
import { lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { attempt, reasonOf } from '../state/messages.js';
import { commit, getState, subscribe } from '../state/store.js';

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
