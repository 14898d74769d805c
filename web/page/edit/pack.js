// Packs for players: Export for players writes the files kelvo-sim pack
// writes (the C++ gives them, in their order) into a zip; a pack opened
// or dropped is listed by the zip library, judged by the same C++ rules as
// kelvo-sim's, each entry inflated no further than the size it states and
// judged again, and then its layout and icons come in as one step. A pack
// refused changes nothing and is said with its entry and the reason.
import { Module } from '../program/module.js';
import { gameBytes, resultBytes, resultText, withBytes } from '../program/calls.js';
import { lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { keepNow } from '../state/keeping.js';
import { reasonOf, say } from '../state/messages.js';
import { getState } from '../state/store.js';
import { download } from '../view/dom.js';
import { fileBytes, openSettings } from './settings_file.js';

/** @type {Promise<typeof import('./zip_library.js')> | null} */
let zipLibrary = null;

// The zip library, from the page's own copy of it (#zip-library, deflated
// and in base64) the first time a pack is exported or opened. The page is
// one file, opened from disk too: no worker script to load.
function loadZipLibrary() {
  zipLibrary ??= fetch(`data:application/octet-stream;base64,${document.getElementById('zip-library')?.textContent ?? ''}`)
    .then((held) => new Response(held.body?.pipeThrough(new DecompressionStream('deflate-raw'))).blob())
    .then((script) => import(URL.createObjectURL(new Blob([script], { type: 'text/javascript' }))))
    .then((/** @type {typeof import('./zip_library.js')} */ library) => {
      library.configure({ useWebWorkers: false });
      return library;
    });
  return zipLibrary;
}

// 1980-01-01 00:00, as kelvo-sim dates every entry, so that the same work
// gives the same bytes.
const packDate = new Date(1980, 0, 1, 0, 0, 0);
const utf8 = new TextDecoder();

/** @param {Uint8Array} bytes @param {number} at */
const u32 = (bytes, at) => new DataView(bytes.buffer, bytes.byteOffset + at, 4).getUint32(0, true);

// The files studioPackFiles left, each entry with its bytes.
/** @param {Uint8Array} bytes */
function packFiles(bytes) {
  const files = [];
  let at = 0;
  while (at < bytes.length) {
    const nameSize = u32(bytes, at);
    const entry = utf8.decode(bytes.subarray(at + 4, at + 4 + nameSize));
    at += 4 + nameSize;
    const size = u32(bytes, at);
    files.push({ entry, bytes: bytes.subarray(at + 4, at + 4 + size) });
    at += 4 + size;
  }
  return files;
}

// A file name of its own on every system, which the note names too.
/** @param {string} name */
const goodPackName = (name) => /^[^\\/:*?"<>|\u0000-\u001f]{1,64}$/.test(name) && !/^\.|\.$/.test(name);

/** @param {string} name */
export async function exportPack(name) {
  const trimmed = name.trim();
  if (!goodPackName(trimmed)) {
    say(texts.packNameBad, true);
    return;
  }
  const own = [...getState().work.icons.keys()];
  let files;
  try {
    const ok = withBytes(gameBytes(`${trimmed}\0`), (at) => withBytes(gameBytes(`${own.join('\n')}\0`),
      (icons) => Module._studioPackFiles(at, icons)));
    if (!ok) throw new Error(resultText());
    files = packFiles(resultBytes());
  } catch (e) {
    say(texts.packNotExported(reasonOf(e)), true);
    return;
  }
  const { ZipWriter, Uint8ArrayReader, Uint8ArrayWriter } = await loadZipLibrary();
  const writer = new ZipWriter(new Uint8ArrayWriter(), { level: 9, lastModDate: packDate, extendedTimestamp: false,
    dataDescriptor: false });
  for (const file of files) await writer.add(file.entry, new Uint8ArrayReader(file.bytes));
  const zip = await writer.close();
  download(zip, `${trimmed}.zip`, 'application/zip');
  say(texts.packExported(`${trimmed}.zip`, own));
}

/** @typedef {{ reason: string, entry: string, bytes: number, limit: number, compressed: number, picture?: PictureRefusalJson }} PackRefusalJson */

// Why a pack is refused, in the page's words: the entry (from the C++ as
// one character a byte, a UTF-8 name) and the reason.
/** @param {string} file @param {PackRefusalJson} refusal */
function refusalWords(file, refusal) {
  const entry = utf8.decode(Uint8Array.from(refusal.entry, (c) => c.charCodeAt(0)));
  const why = refusal.reason === 'icon-refused' && refusal.picture
    ? texts.pictureRefusal(refusal.picture, 'icon') : texts.packRefusal(refusal, lists.pack);
  return texts.packNotOpened(file, entry, why);
}

/** @typedef {{ rawFilename: Uint8Array, compressedSize: number, uncompressedSize: number, symlink?: boolean, encrypted: boolean, compressionMethod?: number, directory: boolean }} ListedEntry */

// The entries as studioCheckPackEntries reads them.
/** @param {ListedEntry[]} entries */
function entryBytes(entries) {
  const size = entries.reduce((n, e) => n + 22 + e.rawFilename.length, 0);
  const bytes = new Uint8Array(size);
  const view = new DataView(bytes.buffer);
  let at = 0;
  for (const e of entries) {
    view.setUint32(at, e.rawFilename.length, true);
    bytes.set(e.rawFilename, at + 4);
    at += 4 + e.rawFilename.length;
    view.setFloat64(at, e.compressedSize, true);
    view.setFloat64(at + 8, e.uncompressedSize, true);
    bytes[at + 16] = (e.symlink ? 1 : 0) | (e.encrypted ? 2 : 0);
    bytes[at + 17] = Math.min(e.compressionMethod ?? 0, 255);
    at += 18;
  }
  return bytes;
}

// What an entry inflates to, kept no further than a byte past the size it
// states: a bomb that lies about its size stops there.
/** @param {import('@zip.js/zip.js').FileEntry} entry */
async function inflated(entry) {
  const limit = entry.uncompressedSize + 1;
  /** @type {Uint8Array[]} */
  const chunks = [];
  let size = 0;
  const writable = new WritableStream({
    /** @param {Uint8Array} chunk */
    write(chunk) {
      const kept = chunk.subarray(0, limit - size);
      chunks.push(kept);
      size += kept.length;
      if (size >= limit) throw new Error('past its stated size');
    },
  });
  let failed = false;
  try {
    await entry.getData({ writable }, { checkSignature: true });
  } catch {
    failed = true;
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return { bytes, failed };
}

// The C++ rules' verdict: null when taken, else the refusal.
/** @param {() => number} check @returns {PackRefusalJson | null} */
function verdict(check) {
  return check() ? null : JSON.parse(resultText());
}

/** @param {ListedEntry} entry @param {Uint8Array} bytes @param {boolean} failed @returns {PackRefusalJson | null} */
function contentVerdict(entry, bytes, failed) {
  const refusal = verdict(() => withBytes(entryBytes([entry]), (at, size) => withBytes(bytes,
    (data, length) => Module._studioCheckPackContent(at, size, data, length))));
  // Data the library could not inflate, or whose CRC-32 differs, within its size.
  if (!refusal && failed) {
    return { reason: 'damaged', entry: String.fromCharCode(...entry.rawFilename), bytes: bytes.length,
      limit: entry.uncompressedSize, compressed: 0 };
  }
  return refusal;
}

// The pack's settings file and icons, or the refusal.
/** @param {Uint8Array} zip @returns {Promise<{ settings: Bytes, icons: Map<string, Bytes> } | PackRefusalJson>} */
async function readPack(zip) {
  /** @type {import('@zip.js/zip.js').Entry[]} */
  let entries;
  const { ZipReader, Uint8ArrayReader } = await loadZipLibrary();
  try {
    // The names are judged by the C++ rules, as kelvo-sim judges them.
    entries = await new ZipReader(new Uint8ArrayReader(zip), { filenameValidation: 'tolerant' }).getEntries();
  } catch {
    return { reason: 'not-a-zip', entry: '', bytes: 0, limit: 0, compressed: 0 };
  }
  const listed = /** @type {ListedEntry[]} */ (/** @type {unknown} */ (entries));
  const refusal = verdict(() => withBytes(entryBytes(listed), (at, size) => Module._studioCheckPackEntries(at, size)));
  if (refusal) return refusal;
  /** @type {Bytes} */
  let settings = new Uint8Array(0);
  const icons = new Map();
  for (const entry of entries) {
    const name = entry.filename;
    const icon = name.startsWith(lists.pack.icons) ? name.slice(lists.pack.icons.length) : '';
    if (entry.directory || (name !== lists.pack.settings && !icon)) continue;
    const { bytes, failed } = await inflated(entry);
    const refused = contentVerdict(/** @type {ListedEntry} */ (/** @type {unknown} */ (entry)), bytes, failed);
    if (refused) return refused;
    if (icon) icons.set(icon, bytes);
    else settings = bytes;
  }
  return { settings, icons };
}

// A pack chosen or dropped: one past the limit is refused before it is
// read; then its layout and icons are the work's, one step for Undo, after
// the question over unsaved changes.
/** @param {File} file */
export async function openPackFile(file) {
  const largest = lists.limits.packBytes;
  if (file.size > largest) {
    say(refusalWords(file.name, { reason: 'too-many-bytes', entry: '', bytes: file.size, limit: largest, compressed: 0 }),
      true);
    return;
  }
  let pack;
  try {
    pack = await readPack(await fileBytes(file));
  } catch (e) {
    say(texts.packNotOpened(file.name, '', reasonOf(e)), true);
    return;
  }
  if ('reason' in pack) {
    say(refusalWords(file.name, pack), true);
    return;
  }
  const { settings, icons } = pack;
  if (!(await openSettings(settings, { icons }, texts.askOpenPackTitle))) return;
  // The icons go to the storage at once, as icons added do.
  keepNow();
  say(texts.packOpened(file.name, [...icons.keys()]));
}

/** @param {string} name */
export const isPack = (name) => name.toLowerCase().endsWith('.zip');
