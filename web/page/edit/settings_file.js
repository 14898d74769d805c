// The settings file: a kelvo.ini opened (the game starts again from it and
// takes its layout, one step of the history, and that layout is the saved
// one), saved as the plugin's own save writes it, the game started over
// from its own, and the built-in layout.
import { Module } from '../program/module.js';
import { resultBytesOf } from '../program/calls.js';
import { lists } from '../program/lists.js';
import { settingsNow, startGame } from '../game/session.js';
import { texts } from '../texts/language.js';
import { attempt, reasonOf, say } from '../state/messages.js';
import { commit, getState } from '../state/store.js';
import { hasUnsavedChanges } from '../state/unsaved.js';
import { ask } from '../view/ask.js';
import { download } from '../view/dom.js';
import { edit } from './work_edits.js';

export function settingsBytes() {
  return resultBytesOf(() => Module._studioSaveSettings());
}

// A new game from these settings (and the rest of the work given: a
// pack's icons), whose layout and clock flag are then one step.
/** @param {Bytes} settings @param {Partial<Work>} [rest] */
function startFrom(settings, rest = {}) {
  commit('settings', { work: { ...rest, settings } });
  startGame(getState().work);
  commit('started over', {}, { step: true });
}

// True when there is nothing unsaved, or the designer goes on over it.
/** @param {string} title @param {string} text @param {string} ok */
export async function goOnOverUnsaved(title, text, ok) {
  return !hasUnsavedChanges(getState().work) || ask(title, text, ok);
}

// True when opened: the question over unsaved changes may keep the work,
// and a game that cannot start says why.
/** @param {Bytes} bytes @param {Partial<Work>} [rest] @param {string} [title] */
export async function openSettings(bytes, rest = {}, title = texts.askOpenTitle) {
  if (!(await goOnOverUnsaved(title, texts.askOpenText, texts.askOpenOk))) return false;
  let opened = false;
  attempt(() => {
    startFrom(bytes, rest);
    commit('saved', (now) => ({ work: { saved: now.work.layout.slice() } }));
    opened = true;
  });
  return opened;
}

// A layout of the gallery, taken as a kelvo.ini is opened (the same
// question first), but no file holds it yet: it stays unsaved. True when
// it was taken.
/** @param {Bytes} bytes */
export async function openGalleryLayout(bytes) {
  if (!(await goOnOverUnsaved(texts.askGalleryTitle, texts.askGalleryText, texts.askGalleryOk))) return false;
  attempt(() => startFrom(bytes));
  return true;
}

// A file's bytes, or a slice's; a file the browser can no longer read
// (moved or removed since it was chosen) is said in the page's words.
/** @param {Blob} blob */
export async function fileBytes(blob) {
  try {
    return new Uint8Array(await blob.arrayBuffer());
  } catch {
    throw new Error(texts.fileUnreadable);
  }
}

// A kelvo.ini chosen or dropped: one past the limit is refused before it is
// read, as kelvo-sim's --settings refuses it.
/** @param {File} file */
export async function openSettingsFile(file) {
  const largest = lists.limits.settingsBytes;
  if (file.size > largest) {
    say(texts.settingsNotOpened(file.name, texts.tooLarge(file.size, largest, texts.settingsKind)), true);
    return;
  }
  let bytes;
  try {
    bytes = await fileBytes(file);
  } catch (e) {
    say(texts.settingsNotOpened(file.name, reasonOf(e)), true);
    return;
  }
  await openSettings(bytes);
}

// Start over: the game starts again from its settings file and takes its
// layout, one step of the history.
export async function startOver() {
  if (!(await goOnOverUnsaved(texts.askStartOverTitle, texts.askStartOverText, texts.askStartOverOk))) return;
  attempt(() => startFrom(settingsNow()));
}

export function saveSettings() {
  download(settingsBytes(), String(lists.settingsPath.split('\\').pop()), 'text/plain');
  commit('saved', (now) => ({ work: { saved: now.work.layout.slice() } }));
}

export function builtInLayout() {
  attempt(() => edit('built-in layout', { layout: lists.entries.map((e) => e.builtIn) }));
}
