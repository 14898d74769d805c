// The Background panel: the picture behind the HUD, whether the browser
// keeps it, and its Remove button.
import { texts } from '../texts/language.js';
import { $ } from './dom.js';

/** @param {State} state */
export function drawBackdrop({ work, session }) {
  const { backdrop } = work;
  const text = !backdrop ? texts.backdropNone
    : session.backdropKept ? texts.backdropKept(backdrop.name) : texts.backdropUnkept(backdrop.name);
  if ($('backdrop-state').textContent !== text) $('backdrop-state').textContent = text;
  /** @type {HTMLButtonElement} */ ($('remove-backdrop')).disabled = !backdrop;
}
