// The checker's findings as the designer uses them: a finding chosen goes
// to its screen and chooses its element; one of an element off the
// screen can be mended in one step.
import { lists } from '../program/lists.js';
import { shownFindings } from '../game/checker.js';
import { checkedBox } from '../game/element_boxes.js';
import { texts } from '../texts/language.js';
import { say } from '../state/messages.js';
import { commit, getState } from '../state/store.js';
import { shiftInside } from './arrange_boxes.js';
import { isLocked } from './locks.js';
import { elementName, positionText, select } from './selection.js';
import { setScreen } from './view_choices.js';
import { edit, moveLayout } from './work_edits.js';

/** @param {State} state */
function chosenFinding({ session, view }) {
  return shownFindings(session)[view.finding] ?? null;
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

// The mend: the element moved, in one step, just far enough to lie wholly
// inside the smallest listed screen in every state. The plugin measures
// each try; only the end is a step. Gives what to announce.
/** @param {number} index */
export function mendElement(index) {
  const report = getState().session.report;
  if (!report) return '';
  if (isLocked(getState(), index)) {
    say(texts.lockedStays(elementName(index)));
    return '';
  }
  const smallest = report.screens[0];
  const { width, height } = smallest;
  const values = getState().work.layout.slice();
  const e = lists.elements[index];
  let moved = false;
  for (let tries = 0; tries < 4; ++tries) {
    const b = boxInEveryState(index, width, height);
    if (!b) break;
    const [dx, dy] = shiftInside({ x: b.x, y: b.y, w: b.width, h: b.height }, width, height);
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
