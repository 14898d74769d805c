// The Findings panel: every finding as `kelvo-sim check` prints it, notes
// greyed, with the summary, and the mend of the chosen one when it can be mended.
import { lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { shownFindings } from '../game/checker.js';
import { chooseFinding, mendableElement, mendElement } from '../edit/findings.js';
import { announce } from '../keys/keyboard.js';
import { attempt } from '../state/messages.js';
import { getState } from '../state/store.js';
import { elementName } from '../edit/selection.js';
import { $ } from './dom.js';

/** @type {CheckReport | null} */
let shownReport = null;
/** @type {CheckReport | null} */
let shownEdited = null;
let shownFailed = '';
let shownFinding = -2;

// The checker's summary of the listed screens and, when the screen being
// edited is none of them, what it found there.
/** @param {Session} session */
export function checkedSummary({ report, editedReport }) {
  if (!report) return '';
  const listed = texts.findingsSummary(report);
  if (!editedReport) return listed;
  const [screen] = editedReport.screens;
  return `${listed} ${texts.findingsEdited(report.screens.length, screen.name, editedReport.faults, editedReport.notes)}`;
}

/** @param {State} state */
export function drawFindings(state) {
  const { session, view } = state;
  const { report, editedReport } = session;
  if (report !== shownReport || editedReport !== shownEdited || session.reportFailed !== shownFailed || session.shutDown) {
    shownReport = report;
    shownEdited = editedReport;
    shownFailed = session.reportFailed;
    shownFinding = -2;
    const list = /** @type {HTMLSelectElement} */ ($('findings-list'));
    const options = shownFindings(session).map((f) => {
      const option = new Option(texts.findingText(f));
      option.title = option.text;
      option.classList.toggle('note', !f.fault);
      return option;
    });
    list.replaceChildren(...options);
    list.hidden = !options.length;
    if (report) {
      $('findings-summary').textContent = `${checkedSummary(session)} ${options.length ? texts.findingsHint : ''}`.trim();
    } else if (session.reportFailed) {
      $('findings-summary').textContent = session.reportFailed;
    } else if (session.shutDown) {
      $('findings-summary').textContent = texts.findingsNone;
    }
  }
  if (view.finding === shownFinding) return;
  shownFinding = view.finding;
  /** @type {HTMLSelectElement} */ ($('findings-list')).selectedIndex = view.finding;
  const button = /** @type {HTMLButtonElement} */ ($('mend'));
  const index = mendableElement(state);
  const smallest = report ? report.screens[0] : null;
  button.hidden = index < 0 || !smallest || index >= lists.elements.length;
  if (!button.hidden && smallest) button.textContent = texts.mend(elementName(index), smallest.name);
}

// Choosing a finding goes to it; the mend, when it can be mended.
/** @param {() => void} drawAgain */
export function wireFindings(drawAgain) {
  const list = /** @type {HTMLSelectElement} */ ($('findings-list'));
  list.addEventListener('change', () => attempt(() => {
    const said = chooseFinding(list.selectedIndex);
    if (said) announce(said);
  }));
  $('mend').addEventListener('click', () => attempt(() => {
    const index = mendableElement(getState());
    const said = index >= 0 ? mendElement(index) : '';
    if (said) announce(said);
  }));
  $('findings-summary').textContent = texts.findingsWaiting;
  // The marks and the outline lie in the picture's displayed pixels: laid
  // again whenever its size on the page changes.
  new ResizeObserver(drawAgain).observe($('screen'));
}

// Drawn again in another language.
export function forgetFindings() {
  shownReport = null;
  shownEdited = null;
  shownFinding = -2;
}
