// The status line (the screen, move mode, the element under the mouse, the
// clock, whether the plugin draws), the message that stays until the
// designer acts, whether the layout is saved, and Undo and Redo.
import { lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { elementName } from '../edit/selection.js';
import { undoable } from '../edit/work_edits.js';
import { dismiss } from '../state/messages.js';
import { hasUnsavedChanges } from '../state/unsaved.js';
import { $ } from './dom.js';

const pageTitle = document.title;

/** @param {State} state */
function showStatus({ work, view, session }) {
  const [w, h] = work.screen;
  const parts = [`${w} × ${h}`];
  if (session.moveMode) parts.push(texts.statusMoveMode);
  const index = view.hovered >= 0 ? view.hovered : view.chosen;
  if (index >= 0 && work.layout.length) {
    const e = lists.elements[index];
    parts.push(texts.statusElement(elementName(index), work.layout[e.x], work.layout[e.y]));
  }
  if (!work.showTime) parts.push(texts.clockOff);
  if (session.shutDown) parts.push(texts.shutDown);
  else if (!session.hudDrawn) parts.push(texts.notDrawn);
  const text = parts.join('   ·   ');
  if ($('status').textContent !== text) $('status').textContent = text;
}

// True when the message's line came or went: the picture's room changed.
/** @param {State} state */
function showMessage({ session }) {
  const box = $('message');
  const { message } = session;
  const wasHidden = box.hidden;
  if (!message) {
    box.hidden = true;
    // Gone, not hidden: the page's words change with its language.
    $('message-text').textContent = '';
    return !wasHidden;
  }
  box.classList.toggle('error', message.error);
  $('message-text').textContent = message.text;
  box.hidden = false;
  return wasHidden;
}

/** @param {State} state */
function showWorkState({ work }) {
  const unsaved = hasUnsavedChanges(work);
  const box = $('work-state');
  if (box.dataset.unsaved === `${unsaved} ${texts.unsaved}`) return;
  box.dataset.unsaved = `${unsaved} ${texts.unsaved}`;
  // As wide as the wider of its two texts, so that the header never reflows
  // and moves the picture under the mouse.
  const shown = document.createElement('span');
  shown.textContent = unsaved ? texts.unsaved : texts.saved;
  const widest = document.createElement('span');
  widest.className = 'widest';
  widest.setAttribute('aria-hidden', 'true');
  widest.textContent = texts.unsaved.length > texts.saved.length ? texts.unsaved : texts.saved;
  box.replaceChildren(shown, widest);
  box.title = unsaved ? texts.unsavedTitle : texts.savedTitle;
  box.classList.toggle('unsaved', unsaved);
  document.title = unsaved ? `• ${pageTitle}` : pageTitle;
}

// Draws the status, the message and the work's state; true when the
// message's line came or went.
/** @param {State} state */
export function drawStatus(state) {
  showStatus(state);
  showWorkState(state);
  /** @type {HTMLButtonElement} */ ($('undo')).disabled = !undoable(state);
  /** @type {HTMLButtonElement} */ ($('redo')).disabled = state.history.future.length === 0;
  return showMessage(state);
}

// A message stays until the designer acts: changes a field, sends a form,
// clicks a button (a key or a press on the picture: keys/keyboard.js,
// picture_input.js), or dismisses it. The clock's redraw is no act.
export function wireMessage() {
  for (const type of ['change', 'submit']) document.addEventListener(type, dismiss, true);
  document.addEventListener('click', (event) => {
    if (event.target instanceof Element && event.target.closest('button')) dismiss();
  }, true);
  $('message-close').addEventListener('click', dismiss);
}
