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

// A new game from these settings, whose layout and clock flag are then one step.
/** @param {Bytes} settings */
function startFrom(settings) {
  commit('settings', { work: { settings } });
  startGame(getState().work);
  commit('started over', {}, { step: true });
}

/** @param {Bytes} bytes */
export async function openSettings(bytes) {
  if (hasUnsavedChanges(getState().work) && !(await ask(texts.askOpenTitle, texts.askOpenText, texts.askOpenOk))) return;
  attempt(() => {
    startFrom(bytes);
    commit('saved', (now) => ({ work: { saved: now.work.layout.slice() } }));
  });
}

// A layout of the gallery, taken as a kelvo.ini is opened (the same
// question first), but no file holds it yet: it stays unsaved. True when
// it was taken.
/** @param {Bytes} bytes */
export async function openGalleryLayout(bytes) {
  if (hasUnsavedChanges(getState().work)
    && !(await ask(texts.askGalleryTitle, texts.askGalleryText, texts.askGalleryOk))) return false;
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
  if (hasUnsavedChanges(getState().work)
    && !(await ask(texts.askStartOverTitle, texts.askStartOverText, texts.askStartOverOk))) return;
  attempt(() => startFrom(settingsNow()));
}

export function saveSettings() {
  download(settingsBytes(), String(lists.settingsPath.split('\\').pop()), 'text/plain');
  commit('saved', (now) => ({ work: { saved: now.work.layout.slice() } }));
}

export function builtInLayout() {
  attempt(() => edit('built-in layout', { layout: lists.entries.map((e) => e.builtIn) }));
}
