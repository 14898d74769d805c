// The designer's own screenshot behind the HUD: checked as kelvo-sim's
// --background checks it (from its size before it is read, from its first
// bytes, then by the host, which decodes it), kept in the browser's
// storage when it fits there. Taking one and removing it are steps of the
// history.
import { headRefusal, pictureHeadBytes, sendBackdrop, sizeRefusal } from '../game/pictures.js';
import { present } from '../game/frame.js';
import { texts } from '../texts/language.js';
import { keepBackdrop } from '../state/keeping.js';
import { attempt, reasonOf, say } from '../state/messages.js';
import { commit } from '../state/store.js';
import { fileBytes } from './settings_file.js';

/** @param {File} file */
export async function takeBackdrop(file) {
  let refusal;
  let bytes = new Uint8Array(0);
  try {
    refusal = sizeRefusal(file.size, 'background')
      || headRefusal(await fileBytes(file.slice(0, pictureHeadBytes)), 'background');
    if (!refusal) {
      bytes = await fileBytes(file);
      refusal = sendBackdrop(bytes);
    }
  } catch (e) {
    refusal = reasonOf(e);
  }
  if (refusal) {
    say(texts.backdropRefused(file.name, refusal), true);
    return;
  }
  const backdrop = { name: file.name, bytes };
  commit('background', { work: { backdrop } }, { step: true });
  const kept = keepBackdrop(backdrop);
  attempt(present);
  say(kept ? texts.backdropTaken(file.name) : texts.backdropNotKept(file.name), !kept);
}

export function removeBackdrop() {
  attempt(() => {
    sendBackdrop(null);
    commit('background removed', { work: { backdrop: null } }, { step: true });
    keepBackdrop(null);
    say(texts.backdropRemoved);
  });
  attempt(present);
}
