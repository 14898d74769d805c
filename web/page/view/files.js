// Files in and out of the page: kelvo.ini opened (or dropped) and saved,
// packs exported and opened, icons added, a background chosen, the frame
// as PNG, the whole trace; files dropped anywhere on the page go where
// their names say.
import { Module } from '../program/module.js';
import { resultBytesOf } from '../program/calls.js';
import { iconNames } from '../program/lists.js';
import { isBackdropFile } from '../game/pictures.js';
import { texts } from '../texts/language.js';
import { removeBackdrop, takeBackdrop } from '../edit/backdrop.js';
import { addIcons } from '../edit/icons.js';
import { exportPack, isPack, openPackFile } from '../edit/pack.js';
import { openSettingsFile, saveSettings } from '../edit/settings_file.js';
import { say } from '../state/messages.js';
import { getState } from '../state/store.js';
import { $, download } from './dom.js';

export function snapshotPng() {
  return resultBytesOf(() => Module._studioPresentedPng());
}

// The live frame as a PNG, named by its size.
function downloadPng() {
  const [w, h] = getState().work.screen;
  download(snapshotPng(), texts.frameFile(Module._studioFrameWidth() || w, Module._studioFrameHeight() || h), 'image/png');
}

/** @param {string} id @param {(files: File[]) => Promise<void>} take */
function fileField(id, take) {
  const field = /** @type {HTMLInputElement} */ ($(id));
  field.addEventListener('change', async () => {
    const files = [...(field.files ?? [])];
    field.value = '';
    if (files.length) await take(files);
  });
}

/** @param {File} file */
const isSettings = (file) => file.name.toLowerCase().endsWith('.ini');

export function wireFiles() {
  $('open-settings').addEventListener('click', () => $('settings-file').click());
  // The same control opens a kelvo.ini or a pack.
  fileField('settings-file', (files) => (isPack(files[0].name) ? openPackFile(files[0]) : openSettingsFile(files[0])));
  $('add-icons').addEventListener('click', () => $('icon-files').click());
  fileField('icon-files', addIcons);
  $('choose-backdrop').addEventListener('click', () => $('backdrop-file').click());
  fileField('backdrop-file', (files) => takeBackdrop(files[0]));
  $('remove-backdrop').addEventListener('click', removeBackdrop);
  $('save-settings').addEventListener('click', saveSettings);
  $('export-pack').addEventListener('click', () => exportPack($('pack-name').value));
  $('download-png').addEventListener('click', downloadPng);
  $('download-trace').addEventListener('click', () => download(new Blob(getState().session.trace.pieces),
    'kelvo-trace.txt', 'text/plain'));
  let depth = 0;
  const cover = $('drop-cover');
  window.addEventListener('dragenter', (event) => { event.preventDefault(); depth += 1; cover.hidden = false; });
  window.addEventListener('dragleave', () => { depth -= 1; if (depth <= 0) { depth = 0; cover.hidden = true; } });
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', async (event) => {
    event.preventDefault();
    depth = 0;
    cover.hidden = true;
    const files = [...(event.dataTransfer?.files ?? [])];
    const icons = iconNames();
    const packs = files.filter((f) => isPack(f.name));
    const rest = files.filter((f) => !isPack(f.name));
    const settings = rest.filter(isSettings);
    const pictures = rest.filter((f) => !isSettings(f) && isBackdropFile(f, icons));
    const others = rest.filter((f) => !isSettings(f) && !isBackdropFile(f, icons));
    // A pack holds a kelvo.ini and icons: it comes alone.
    if (packs.length) {
      await openPackFile(packs[0]);
      if (files.length > 1) say(texts.onePack(files.filter((f) => f !== packs[0]).map((f) => f.name)), true);
      return;
    }
    if (settings.length) await openSettingsFile(settings[0]);
    if (pictures.length) await takeBackdrop(pictures[0]);
    if (others.length) await addIcons(others);
    if (pictures.length > 1) say(texts.oneBackdrop(pictures.slice(1).map((f) => f.name)), true);
    if (settings.length > 1) say(texts.oneSettingsFile(settings.slice(1).map((f) => f.name)), true);
  });
}
