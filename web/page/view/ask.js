// The page's own question, a modal dialog: true when the designer goes on.
// Escape and Cancel keep everything as it is.
import { texts } from '../texts/language.js';
import { $ } from './dom.js';

/** @param {string} title @param {string} text @param {string} ok @returns {Promise<boolean>} */
export function ask(title, text, ok) {
  const dialog = $('ask');
  if (dialog.open) return Promise.resolve(false);
  $('ask-title').textContent = title;
  $('ask-text').textContent = text;
  $('ask-ok').textContent = ok;
  $('ask-cancel').textContent = texts.cancel;
  dialog.returnValue = '';
  dialog.showModal();
  $('ask-cancel').focus();
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue === 'ok'), { once: true });
  });
}
