// The Findings panel: the summary, the problems worst first (each opening
// on its findings), every finding in the page's words, each wrapped to the
// panel's width, notes greyed, and the mend of the chosen one when it can
// be mended.
import { lists } from '../program/lists.js';
import { shownFindings, shownGroups } from '../game/checker.js';
import { texts } from '../texts/language.js';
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
    const list = $('findings-list');
    // The elements' settings names follow in the title.
    const options = shownFindings(session).map((f, index) => {
      const option = document.createElement('li');
      option.id = `finding-${index}`;
      option.setAttribute('role', 'option');
      option.setAttribute('aria-selected', 'false');
      option.textContent = texts.findingText(f);
      option.title = f.elements.join(', ');
      option.classList.toggle('note', !f.fault);
      return option;
    });
    list.replaceChildren(...options);
    list.hidden = !options.length;
    drawGroups(shownGroups(session), shownFindings(session));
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
  showChosen(view.finding);
  const button = /** @type {HTMLButtonElement} */ ($('mend'));
  const index = mendableElement(state);
  const smallest = report ? report.screens[0] : null;
  button.hidden = index < 0 || !smallest || index >= lists.elements.length;
  if (!button.hidden && smallest) button.textContent = texts.mend(elementName(index), smallest.name);
}

// One row a problem, worst first; each opens on its findings, a button
// each that chooses it as the list below does. The open ones stay open.
/** @param {FindingGroup[]} groups @param {Finding[]} findings */
function drawGroups(groups, findings) {
  const list = $('findings-groups');
  const open = new Set([...list.querySelectorAll('details[open]')].map((d) => /** @type {HTMLElement} */ (d).dataset.key));
  list.replaceChildren(...groups.map((g) => {
    const row = document.createElement('li');
    row.classList.toggle('note', !g.fault);
    const details = document.createElement('details');
    details.dataset.key = `${g.kind} ${g.elements.join(' ')} ${g.edges.join(' ')}`;
    details.open = open.has(details.dataset.key);
    const summary = document.createElement('summary');
    summary.textContent = `${texts.findingGroupText(g)} · ${texts.findingGroupCount(g.members.length)}`;
    const members = document.createElement('ul');
    members.append(...g.members.map((index) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.finding = String(index);
      button.textContent = texts.findingText(findings[index]);
      item.append(button);
      return item;
    }));
    details.append(summary, members);
    row.append(details);
    return row;
  }));
  for (const id of ['findings-groups', 'findings-groups-title', 'findings-every-title']) $(id).hidden = !groups.length;
}

// The chosen finding marked in the list and scrolled to, the list's
// focus on it for a screen reader.
/** @param {number} index */
function showChosen(index) {
  const list = $('findings-list');
  for (const [at, option] of [...list.children].entries()) option.setAttribute('aria-selected', String(at === index));
  const chosen = index >= 0 ? list.children[index] : undefined;
  if (chosen) {
    list.setAttribute('aria-activedescendant', chosen.id);
    chosen.scrollIntoView({ block: 'nearest' });
  } else {
    list.removeAttribute('aria-activedescendant');
  }
}

/** @param {number} index */
function choose(index) {
  attempt(() => {
    const said = chooseFinding(index);
    if (said) announce(said);
  });
}

// The list's keys, as a list box's: from the chosen finding, or from none.
/** @type {Record<string, (at: number, last: number) => number>} */
const listKeys = {
  ArrowDown: (at, last) => Math.min(at + 1, last),
  ArrowUp: (at) => Math.max(at - 1, 0),
  Home: () => 0,
  End: (at, last) => last,
  PageDown: (at, last) => Math.min(at + 8, last),
  PageUp: (at) => Math.max(at - 8, 0),
};

// Choosing a finding goes to it; the mend, when it can be mended.
/** @param {() => void} drawAgain */
export function wireFindings(drawAgain) {
  const list = $('findings-list');
  list.addEventListener('click', (event) => {
    const option = /** @type {Element} */ (event.target).closest('[role="option"]');
    if (option) choose([...list.children].indexOf(option));
  });
  list.addEventListener('keydown', (event) => {
    const key = listKeys[event.key];
    if (!key || event.altKey || event.ctrlKey || event.metaKey || !list.children.length) return;
    event.preventDefault();
    choose(key(getState().view.finding, list.children.length - 1));
  });
  $('findings-groups').addEventListener('click', (event) => {
    const button = /** @type {Element} */ (event.target).closest('button[data-finding]');
    if (button) choose(Number(/** @type {HTMLElement} */ (button).dataset.finding));
  });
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
