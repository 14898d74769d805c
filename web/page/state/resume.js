// The work an earlier visit kept, taken back at start-up (each part
// checked as the game would check it, what it cannot use set aside), and
// the way out of it: the kept work discarded, whatever the storage holds.
import { iconNames, lists } from '../program/lists.js';
import { present } from '../game/frame.js';
import { headRefusal, iconRefusal, iconSizeRefusal, refusalOf, sizeRefusal } from '../game/pictures.js';
import { giveLayout } from '../game/session.js';
import { texts } from '../texts/language.js';
import { ask } from '../view/ask.js';
import { startHistory } from './history.js';
import { stopKeeping } from './keeping.js';
import { backdropKey, iconsKey, readKept, workKey } from './kept_work.js';
import { attempt } from './messages.js';
import { sameStep, stepOf } from './steps.js';
import { commit, getState } from './store.js';

// The storage's texts under the work's keys; nothing where the browser refuses it.
function storedTexts() {
  /** @param {string} key */
  const read = (key) => {
    try {
      return localStorage.getItem(key);
    } catch {
      return null;
    }
  };
  return { work: read(workKey), icons: read(iconsKey), backdrop: read(backdropKey) };
}

export function readKeptWork() {
  return readKept(storedTexts(), {
    coordinates: lists.entries.length,
    setParsers: new Map([...lists.set].map(([name, entry]) => [name, entry.parser])),
    screenSide: lists.limits.screenSide,
    settingsBytes: lists.limits.settingsBytes,
    iconNames: iconNames(),
    iconRefusal: (name, bytes, icons) => refusalOf(() => iconSizeRefusal(icons, name, bytes.length, [])
      || headRefusal(bytes, 'icon') || iconRefusal(bytes)),
    backdropRefusal: (bytes) => refusalOf(() => sizeRefusal(bytes.length, 'background') || headRefusal(bytes, 'background')),
  });
}

// After the first game: the kept layout, clock flag and history, or a
// history that begins here; in place of a part set aside, the game's own.
/** @param {import('./kept_work.js').KeptWork | null} kept */
export function resume(kept) {
  const started = getState().work.layout.length === lists.entries.length;
  if (kept && started) {
    const layout = kept.layout ?? getState().work.layout;
    attempt(() => {
      giveLayout(layout, kept.showTime ?? getState().work.showTime);
      present();
    });
    const { work } = getState();
    /** @param {import('./kept_work.js').KeptStep} s @returns {WorkStep} */
    const full = (s) => ({ ...s, icons: work.icons, backdrop: work.backdrop });
    // The icons and the background are the visit's in every kept step:
    // steps left alike by that are one.
    const past = (kept.history ?? []).map(full).filter((s, i, all) => i === 0 || !sameStep(all[i - 1], s));
    // The work as it started is the last step, whatever its game refused.
    if (!past.length || !sameStep(past[past.length - 1], stepOf(work))) {
      past.splice(Math.max(past.length - 1, 0), 1, stepOf(work));
    }
    commit('resumed', { work: { saved: kept.saved ?? work.layout.slice() },
      history: { past, future: (kept.future ?? []).map(full) } });
  } else {
    const { work } = getState();
    commit('first visit', { work: { saved: work.layout.slice() }, history: startHistory(stepOf(work)) });
  }
  commit('started', { session: { started } });
}

// Everything back to the first visit's page: nothing kept, then the page
// loads again. It works before the program starts too.
export async function discardWork() {
  if (!(await ask(texts.askDiscardTitle, texts.askDiscardText, texts.askDiscardOk))) return;
  stopKeeping();
  try {
    for (const key of [workKey, iconsKey, backdropKey]) localStorage.removeItem(key);
  } catch {
    // Nothing could be kept either.
  }
  location.reload();
}
