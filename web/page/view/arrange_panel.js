// The Arrange buttons by the layout table: align and equal gaps for the
// selection, and Mend all for the live screen. Each says what it moved and
// what it left, in the message and to screen readers.
import { align, canArrange, distribute, mendAll } from '../edit/arrange.js';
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

/** @param {State} state */
export function drawArrange(state) {
  const { session, work } = state;
  const alignable = canArrange(state, 2);
  const spaced = canArrange(state, 3);
  for (const button of document.querySelectorAll('#arrange [data-align]')) {
    /** @type {HTMLButtonElement} */ (button).disabled = !alignable;
  }
  for (const button of document.querySelectorAll('#arrange [data-distribute]')) {
    /** @type {HTMLButtonElement} */ (button).disabled = !spaced;
  }
  const mend = /** @type {HTMLButtonElement} */ ($('mend-all'));
  mend.disabled = session.moveMode || !session.hudDrawn;
  const text = texts.mendAll(`${work.screen[0]}x${work.screen[1]}`);
  if (mend.textContent !== text) mend.textContent = text;
}
