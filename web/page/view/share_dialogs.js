// Sharing from the header: Copy link and Copy code (to the clipboard where
// the browser allows it, else in a field to copy by hand) and Paste code
// (a field, which a code on the clipboard fills where the browser lets the
// page read it; a refused code stays in it with the reason).
import { texts } from '../texts/language.js';
import { openLinked, openShared, pastedCode, readShareCode, shareCode, shareLink } from '../edit/shared_layout.js';
import { attempt, reasonOf, say } from '../state/messages.js';
import { $ } from './dom.js';

/** @param {string} text @param {'link' | 'code'} what */
async function copyShared(text, what) {
  try {
    await Promise.race([navigator.clipboard.writeText(text),
      new Promise((resolve, reject) => { setTimeout(() => reject(new Error('no answer')), 1500); })]);
    say(texts.shareCopied(what));
  } catch {
    $('copy-title').textContent = texts.copyTitle(what);
    $('copy-note').textContent = texts.copyNote;
    $('copy-label').textContent = what === 'link' ? texts.shareLinkLabel : texts.shareCodeLabel;
    const field = /** @type {HTMLTextAreaElement} */ ($('copy-text'));
    field.value = text;
    /** @type {HTMLDialogElement} */ ($('copy-shared')).showModal();
    field.focus();
    field.select();
  }
}

function pasteCode() {
  const field = /** @type {HTMLTextAreaElement} */ ($('paste-text'));
  field.value = '';
  $('paste-error').textContent = '';
  /** @type {HTMLDialogElement} */ ($('paste-code')).showModal();
  field.focus();
  navigator.clipboard?.readText().then((text) => {
    if (!field.value && /KH\d+\./.test(text)) field.value = text;
  }, () => {});
}

export function wireShare() {
  $('copy-link').addEventListener('click', () => attempt(() => { copyShared(shareLink(), 'link'); }));
  $('copy-code').addEventListener('click', () => attempt(() => { copyShared(shareCode(), 'code'); }));
  $('paste-code-open').addEventListener('click', pasteCode);
  $('paste-form').addEventListener('submit', async (event) => {
    if (/** @type {SubmitEvent} */ (event).submitter !== $('paste-ok')) return;
    event.preventDefault();
    const text = pastedCode(/** @type {HTMLTextAreaElement} */ ($('paste-text')).value);
    try {
      // The C++ drops the blanks around a code, as kelvo-sim does.
      readShareCode(text);
    } catch (e) {
      $('paste-error').textContent = texts.shareRefused('code', reasonOf(e));
      $('paste-text').focus();
      return;
    }
    /** @type {HTMLDialogElement} */ ($('paste-code')).close();
    await openShared(text, 'code');
  });
  window.addEventListener('hashchange', openLinked);
}
