// Pictures checked as kelvo-sim checks them, and the background sent to
// the host: refusals come back from the C++ as JSON and are worded here.
import { Module } from '../program/module.js';
import { resultText, withBytes } from '../program/calls.js';
import { lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { reasonOf } from '../state/messages.js';

/** @typedef {'icon' | 'background'} PictureUse */

// What a picture is for, as the picture exports number it.
const pictureUses = { icon: 0, background: 1 };
// The first bytes of a picture file, checked before the rest is read: a
// bomb's header is in them, and no more of it comes into the program.
export const pictureHeadBytes = 256 * 1024;

// The refusal a picture export left as JSON, in the page's words.
/** @param {PictureUse} use */
function refusalWords(use) {
  return texts.pictureRefusal(JSON.parse(resultText()), use);
}

// Why a picture of size bytes is refused for its use before any of it is
// read, as kelvo-sim refuses it; or ''.
/** @param {number} size @param {PictureUse} use */
export function sizeRefusal(size, use) {
  const largest = use === 'icon' ? lists.limits.iconBytes : lists.limits.backgroundBytes;
  return size > largest ? texts.pictureRefusal({ reason: 'too-many-bytes', bytes: size }, use) : '';
}

// Why a picture is refused from its first bytes alone (not a picture, too
// large, a kind of JPEG not read); or ''.
/** @param {Uint8Array} bytes @param {PictureUse} use */
export function headRefusal(bytes, use) {
  const head = bytes.subarray(0, pictureHeadBytes);
  const taken = withBytes(head, (at, size) => Module._studioCheckPictureHead(at, size, pictureUses[use]));
  return taken ? '' : refusalWords(use);
}

// Why an icon of that name and size is refused before it is read, as
// --icons refuses it: past its own limit, or past the folder's together
// with the designer's other icons and those beside it.
/** @param {Map<string, Bytes>} icons @param {string} name @param {number} size @param {[string, Bytes][]} beside */
export function iconSizeRefusal(icons, name, size, beside) {
  const sizes = new Map([...icons, ...beside].map(([n, bytes]) => [n, bytes.length]));
  sizes.set(name, size);
  const total = [...sizes.values()].reduce((sum, s) => sum + s, 0);
  const largest = lists.limits.iconFolderBytes;
  return sizeRefusal(size, 'icon') || (total > largest ? texts.iconsPastFolder(total, largest) : '');
}

// Why an icon's whole file is refused, decoded as the host decodes it and
// dropped; or ''.
/** @param {Uint8Array} bytes */
export function iconRefusal(bytes) {
  const taken = withBytes(bytes, (at, size) => Module._studioCheckPicture(at, size, pictureUses.icon));
  return taken ? '' : refusalWords('icon');
}

// The words a check gives, or why it failed (no memory left, the program
// failed): a picture never stops what the page is doing.
/** @param {() => string} check */
export function refusalOf(check) {
  try {
    return check();
  } catch (e) {
    return reasonOf(e);
  }
}

// The picture behind the HUD from now on (null: the sky and ground), or
// why the host refuses it, the background left as it was.
/** @param {Uint8Array | null} bytes */
export function sendBackdrop(bytes) {
  const taken = withBytes(bytes ?? new Uint8Array(0), (at, size) => Module._studioSetBackdrop(at, size));
  return taken ? '' : refusalWords('background');
}

// Names of the game's icon files are icons; any other PNG or JPEG is a background.
/** @param {File} file @param {Set<string>} icons */
export function isBackdropFile(file, icons) {
  const name = file.name.toLowerCase();
  return !icons.has(name) && (/\.(png|jpe?g)$/.test(name) || ['image/png', 'image/jpeg'].includes(file.type));
}
