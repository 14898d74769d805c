// The Arrange buttons by the layout table: align and equal gaps for the
// selection, and Mend all for the live screen. Each says what it moved and
// what it left, in the message and to screen readers.
import { align, distribute, mendAll } from '../edit/arrange.js';
import { announce } from '../keys/keyboard.js';
import { texts } from '../texts/language.js';
import { attempt, say } from '../state/messages.js';
import { $ } from './dom.js';

/** @typedef {import('../edit/arrange_boxes.js').AlignKind} AlignKind */

/** @param {() => string} action */
function arrange(action) {
  attempt(() => {
    const said = action();
    if (!said) return;
    say(said);
    announce(said);
  });
}

export function wireArrange() {
  for (const button of document.querySelectorAll('#arrange [data-align]')) {
    const kind = /** @type {AlignKind} */ (/** @type {HTMLElement} */ (button).dataset.align);
    button.addEventListener('click', () => arrange(() => align(kind)));
  }
  for (const button of document.querySelectorAll('#arrange [data-distribute]')) {
    const axis = Number(/** @type {HTMLElement} */ (button).dataset.distribute);
    button.addEventListener('click', () => arrange(() => distribute(axis)));
  }
  $('mend-all').addEventListener('click', () => arrange(mendAll));
}

// While move mode lasts the plugin places every element, and while it
// draws nothing there are no boxes: the buttons wait. A selection too small
// is said when a button is pressed, with what it left.
/** @param {State} state */
export function drawArrange({ session, work }) {
  for (const button of document.querySelectorAll('#arrange button')) {
    /** @type {HTMLButtonElement} */ (button).disabled = session.moveMode || !session.hudDrawn;
  }
  const mend = /** @type {HTMLButtonElement} */ ($('mend-all'));
  const text = texts.mendAll(`${work.screen[0]}x${work.screen[1]}`);
  if (mend.textContent !== text) mend.textContent = text;
}
