// The layout checker on the live layout. The same C++ as `kelvo-sim check`
// runs the plugin at every listed screen in the checker's three game
// states and says where elements leave the screen or print over one
// another; the screen being edited is checked too when it is none of them.
// It takes tens of milliseconds, so the report is brought up to date once
// changes settle, in an idle moment, never during a drag.
import { Module } from '../program/module.js';
import { gameBytes, resultText, withBytes } from '../program/calls.js';
import { lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { attempt, reasonOf } from '../state/messages.js';
import { commit, getState, subscribe } from '../state/store.js';

// How long the layout must stay still before the checker runs again.
const findingsDelay = 250;
let timer = 0;

// The checker's report of the live layout at the screens ("1920x1080
// 3840x1080", none: the listed ones); throws with the reason when the
// plugin is not running.
/** @returns {CheckReport} */
export function checkLayout(screens = '') {
  if (!withBytes(gameBytes(`${screens}\0`), (at) => Module._studioCheck(at))) throw new Error(resultText());
  return JSON.parse(resultText());
}

// The screen being edited when it is none of the listed ones, as the
// checker names it; else ''.
/** @param {State} state */
function editedScreen({ work }) {
  const [width, height] = work.screen;
  return lists.screens.some((s) => s.width === width && s.height === height) ? '' : `${width}x${height}`;
}

// The report depends on the layout, the clock flag and the icons the game
// could load, not on the live game state; on the live screen only when it
// is not listed.
/** @param {State} state */
function layoutKey({ work, session }) {
  return [work.layout.join(), work.showTime, [...session.textureLoads].join(), session.shutDown].join(' ');
}

/** @param {State} state */
export function findingsKey(state) {
  return `${layoutKey(state)} ${editedScreen(state)}`;
}

// Every finding the page shows: the listed screens', then the edited one's.
/** @param {Pick<Session, 'report' | 'editedReport'>} session @returns {Finding[]} */
export function shownFindings({ report, editedReport }) {
  return report ? [...report.findings, ...(editedReport ? editedReport.findings : [])] : [];
}

// The problems of the shown findings, worst first: faults before notes,
// then the one found the most often. The edited screen's members follow
// the listed screens' findings, as in shownFindings.
/** @param {Session} session @returns {FindingGroup[]} */
export function shownGroups({ report, editedReport }) {
  if (!report) return [];
  const after = report.findings.length;
  const edited = editedReport ? editedReport.groups.map((g) => ({ ...g, members: g.members.map((m) => m + after) })) : [];
  return [...report.groups, ...edited].sort((a, b) => Number(b.fault) - Number(a.fault) || b.members.length - a.members.length);
}

// The report for the state as it is now, unless it is up to date; the
// listed screens' again only when the layout changed.
export function checkNow() {
  const state = getState();
  const { session } = state;
  const key = findingsKey(state);
  if (key === session.reportKey) return;
  const listedKey = layoutKey(state);
  const edited = editedScreen(state);
  let { report } = session;
  let editedReport = null;
  let failed = '';
  if (state.work.layout.length === lists.entries.length && !session.shutDown) {
    try {
      if (listedKey !== session.listedKey || !report) report = checkLayout();
      if (edited) editedReport = checkLayout(edited);
    } catch (e) {
      report = null;
      editedReport = null;
      failed = texts.findingsFailed(reasonOf(e));
    }
  } else {
    report = null;
  }
  const chosen = shownFindings(session)[state.view.finding];
  const now = { report, editedReport };
  commit('findings', { session: { ...now, reportKey: key, listedKey: report ? listedKey : '', reportFailed: failed },
    view: { finding: chosen ? shownFindings(now).findIndex((f) => f.text === chosen.text) : -1 } });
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
  commit('findings again', { session: { reportKey: '', listedKey: '' } });
  attempt(checkNow);
}
