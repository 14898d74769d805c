// The designer's own icons: each file checked as kelvo-sim's --icons
// checks it before it goes into the game folder, then loaded by the plugin
// (/hudreload); one the game would refuse, or still could not load, is
// refused with the reason and the file before it stays. Taking icons and
// removing one are steps of the history.
import { step } from '../program/calls.js';
import { iconNames } from '../program/lists.js';
import { headRefusal, iconRefusal, iconSizeRefusal, pictureHeadBytes } from '../game/pictures.js';
import { iconPath, putIcon, reloadIcons } from '../game/session.js';
import { texts } from '../texts/language.js';
import { keepNow } from '../state/keeping.js';
import { attempt, reasonOf, say } from '../state/messages.js';
import { commit, getState } from '../state/store.js';
import { fileBytes } from './settings_file.js';

// Why a dropped or chosen icon file is refused: from its size and the
// icons' together before it is read, from its first bytes, then whole; or
// '' with it in taken.
/** @param {File} file @param {string} name @param {Map<string, { shown: string, bytes: Bytes }>} taken */
async function takeIconFile(file, name, taken) {
  /** @type {[string, Bytes][]} */
  const beside = [...taken].map(([n, icon]) => [n, icon.bytes]);
  const early = iconSizeRefusal(getState().work.icons, name, file.size, beside)
    || headRefusal(await fileBytes(file.slice(0, pictureHeadBytes)), 'icon');
  if (early) return early;
  const bytes = await fileBytes(file);
  const refusal = iconRefusal(bytes);
  if (!refusal) taken.set(name, { shown: file.name, bytes });
  return refusal;
}

/** @param {File[]} files */
export async function addIcons(files) {
  const known = iconNames();
  const refusals = [];
  /** @type {Map<string, { shown: string, bytes: Bytes }>} */
  const taken = new Map();
  for (const file of files) {
    const name = file.name.toLowerCase();
    let refusal;
    if (!name.endsWith('.png')) refusal = texts.iconNotPng(file.name);
    else if (!known.has(name)) refusal = texts.iconUnknownName(file.name);
    else {
      try {
        refusal = await takeIconFile(file, name, taken);
      } catch (e) {
        refusal = reasonOf(e);
      }
      if (refusal) refusal = texts.iconRefused(file.name, refusal);
    }
    if (refusal) refusals.push(refusal);
  }
  /** @type {string[]} */
  const loaded = [];
  attempt(() => {
    if (!taken.size) return;
    for (const [name, icon] of taken) step('write', iconPath(name), icon.bytes);
    const results = reloadIcons([...taken.keys()]);
    const icons = new Map(getState().work.icons);
    const back = [];
    for (const [name, icon] of taken) {
      if (results.get(name) === true) {
        icons.set(name, icon.bytes);
        loaded.push(icon.shown);
      } else {
        refusals.push(results.get(name) === false ? texts.iconUndecodable(icon.shown) : texts.iconUnchecked(icon.shown));
        back.push(name);
      }
    }
    for (const name of back) putIcon(icons, name);
    if (back.length) reloadIcons(back);
    if (loaded.length) commit('icons', { work: { icons } }, { step: true });
  });
  // The icons go to the storage at once, before the page says what it took.
  keepNow();
  if (refusals.length) say(refusals.join(' '), true);
  else if (loaded.length) say(texts.iconsTaken(loaded));
}

/** @param {string} name */
export function removeIcon(name) {
  attempt(() => {
    const icons = new Map(getState().work.icons);
    icons.delete(name);
    putIcon(icons, name);
    reloadIcons([name]);
    commit('icon removed', { work: { icons } }, { step: true });
    keepNow();
    say(texts.iconRemoved(name));
  });
}
