// The designer's work as the browser's storage keeps it between visits,
// and read back whatever the storage holds: each part the page cannot use
// (a record this version does not write, bytes that are not base64, a
// kelvo.ini past its limit, a screen side out of range, a game value of no
// such name, an icon of no icon file's name or one the game would refuse,
// an undo step that is no step, a background the game cannot show) is set
// aside with the reason, and the rest is taken.
import { texts } from '../texts/language.js';

// Every page opened from disk may share one origin: the keys name the page.
export const workKey = 'kelvo-studio.work';
export const iconsKey = 'kelvo-studio.icons';
export const backdropKey = 'kelvo-studio.backdrop';
// The record this page writes; one of version 1 (undo steps of the layout
// alone) is read too.
const workVersion = 2;

/** @param {Uint8Array} bytes */
export function base64(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(text);
}

// Kept base64 as bytes; null for what is not base64.
/** @param {unknown} text @returns {Bytes | null} */
function keptBytes(text) {
  if (typeof text !== 'string') return null;
  try {
    return /** @type {Bytes} */ (Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));
  } catch {
    return null;
  }
}

/** @param {unknown} value @returns {value is Record<string, unknown>} */
const isRecord = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

/** @param {unknown} values @param {number} count @returns {values is number[]} */
const isLayout = (values, count) => Array.isArray(values) && values.length === count
  && values.every((v) => Number.isInteger(v) && v >= -2147483648 && v <= 2147483647);

// The locked elements' names; a record from before locks has none.
/** @param {unknown} locked @returns {locked is string[] | undefined} */
const isLocks = (locked) => locked === undefined || (Array.isArray(locked) && locked.every((name) => typeof name === 'string'));

/** @param {unknown} game @returns {game is GameRecord} */
const isGame = (game) => isRecord(game) && Object.values(game).every((v) => typeof v === 'string' || v === null);

// A kept value as a message shows it: as JSON, and short.
/** @param {unknown} value */
export function shownValue(value) {
  const text = value === undefined ? '' : JSON.stringify(value);
  return text.length > 40 ? `${text.slice(0, 40)}…` : text;
}

/**
 * What the reading needs to know of the game: the number of coordinates,
 * the `set` names with their parsers, the largest screen side and
 * kelvo.ini, and the checks an icon and a background must pass ('' when
 * taken, else the reason).
 * @typedef {{ coordinates: number, setParsers: Map<string, string>, screenSide: number, settingsBytes: number,
 *   iconNames: Set<string>, iconRefusal: (name: string, bytes: Uint8Array, icons: Map<string, Bytes>) => string,
 *   backdropRefusal: (bytes: Bytes) => string }} KeptRules
 * @typedef {{ layout: number[], showTime: boolean, game: GameRecord, locked: string[] }} KeptStep
 * @typedef {{ screen?: number[], settings?: Bytes, game?: GameRecord, showTime?: boolean, layout?: number[], locked?: string[],
 *   saved?: number[], history?: KeptStep[], future?: KeptStep[], view?: KeptView }} KeptWork
 * @typedef {{ zoom: View['zoom'], snap: boolean, pairs: boolean, selection: number[] }} KeptView
 * @typedef {{ work: KeptWork | null, icons: Map<string, Bytes>, backdrop: Backdrop | null, asides: SetAside[] }} Kept
 */

// The record kept under a key, or null: nothing kept, or what is no record
// of this page's, which is set aside in the words refusal(reason) gives.
/** @param {string | null} text @param {string} key @param {(reason: string) => string} refusal @param {SetAside[]} asides */
function keptRecord(text, key, refusal, asides) {
  if (text === null) return null;
  let record = null;
  try {
    record = JSON.parse(text);
  } catch {
    // Not JSON: no record either.
  }
  if (isRecord(record)) return record;
  asides.push({ key, text: refusal(texts.notRecord) });
  return null;
}

/** @param {unknown} icons @param {KeptRules} rules @param {SetAside[]} asides */
function readIcons(icons, rules, asides) {
  const taken = new Map();
  if (!isRecord(icons)) return taken;
  for (const [name, text] of Object.entries(icons)) {
    const bytes = keptBytes(text);
    const refusal = !rules.iconNames.has(name) ? texts.notIconName() : !bytes ? texts.damagedBytes
      : rules.iconRefusal(name, bytes, taken);
    if (refusal || !bytes) asides.push({ key: iconsKey, text: texts.asideIcon(name, refusal) });
    else taken.set(name, bytes);
  }
  return taken;
}

/** @param {Record<string, unknown> | null} kept @param {KeptRules} rules @param {SetAside[]} asides */
function readBackdrop(kept, rules, asides) {
  if (!kept) return null;
  const name = typeof kept.name === 'string' ? kept.name : '';
  const bytes = keptBytes(kept.bytes);
  const refusal = bytes ? rules.backdropRefusal(bytes) : texts.damagedBytes;
  if (refusal || !bytes) {
    asides.push({ key: backdropKey, text: texts.asideBackdrop(name, refusal) });
    return null;
  }
  return { name, bytes };
}

/** @param {unknown} game @param {KeptRules} rules @param {SetAside[]} asides */
function readGame(game, rules, asides) {
  if (!isRecord(game)) {
    asides.push({ key: workKey, text: texts.asideGame });
    return undefined;
  }
  /** @type {GameRecord} */
  const taken = {};
  for (const [name, value] of Object.entries(game)) {
    const parser = rules.setParsers.get(name);
    if (!parser) asides.push({ key: workKey, text: texts.asideGameValue(name, shownValue(value), texts.noSuchValue) });
    else if (typeof value === 'string' || (value === null && parser === 'text')) taken[name] = value;
    else asides.push({ key: workKey, text: texts.asideGameValue(name, shownValue(value), texts.notWords) });
  }
  return taken;
}

/** @param {unknown} view @param {number} elements */
function isView(view, elements) {
  return isRecord(view) && ['fit', 'actual', 'hud'].includes(String(view.zoom)) && typeof view.snap === 'boolean'
    && typeof view.pairs === 'boolean' && Array.isArray(view.selection)
    && view.selection.every((i) => Number.isInteger(i) && i >= 0 && i < elements);
}

// The steps of a kept history. Version 1 kept the layout alone: each of
// its steps takes the kept clock flag and game state.
/** @param {unknown} steps @param {number} version @param {KeptStep} now @param {number} count */
function readSteps(steps, version, now, count) {
  if (!Array.isArray(steps)) return null;
  /** @type {KeptStep[]} */
  const read = [];
  for (const s of steps) {
    if (version === 1 && isLayout(s, count)) read.push({ ...now, layout: s });
    else if (version > 1 && isRecord(s) && isLayout(s.layout, count) && typeof s.showTime === 'boolean' && isGame(s.game)
      && isLocks(s.locked)) {
      read.push({ layout: s.layout, showTime: s.showTime, game: s.game, locked: s.locked ?? [] });
    } else return null;
  }
  return read;
}

/** @param {Record<string, unknown>} work @param {KeptRules} rules @param {SetAside[]} asides @returns {KeptWork} */
function readWork(work, rules, asides) {
  /** @type {KeptWork} */
  const kept = {};
  const { screen } = work;
  const side = rules.screenSide;
  if (Array.isArray(screen) && screen.length === 2 && screen.every((s) => Number.isInteger(s) && s >= 1 && s <= side)) {
    kept.screen = screen;
  } else {
    asides.push({ key: workKey, text: texts.asideScreen(Array.isArray(screen) ? screen.map(shownValue).join(' × ')
      : shownValue(screen), side) });
  }
  const settings = keptBytes(work.settings);
  if (!settings) asides.push({ key: workKey, text: texts.asideSettings(texts.damagedBytes) });
  else if (settings.length <= rules.settingsBytes) kept.settings = settings;
  else {
    asides.push({ key: workKey, text: texts.asideSettings(texts.tooLarge(settings.length, rules.settingsBytes,
      texts.settingsKind)) });
  }
  kept.game = readGame(work.game, rules, asides);
  const count = rules.coordinates;
  const version = Number(work.version);
  const showTime = version === 1 || typeof work.showTime === 'boolean' ? work.showTime !== false : undefined;
  if (isLayout(work.layout, count) && showTime !== undefined) {
    kept.layout = work.layout;
    kept.showTime = showTime;
  } else {
    asides.push({ key: workKey, text: texts.asideLayout() });
  }
  if (isLocks(work.locked)) kept.locked = work.locked ?? [];
  else asides.push({ key: workKey, text: texts.asideLocks(shownValue(work.locked)) });
  const now = { layout: kept.layout ?? [], showTime: kept.showTime ?? true, game: kept.game ?? {}, locked: kept.locked ?? [] };
  const history = readSteps(work.history, version, now, count);
  const future = readSteps(work.future, version, now, count);
  if (history && history.length > 0 && future) {
    kept.history = history;
    kept.future = future;
  } else {
    asides.push({ key: workKey, text: texts.asideHistory() });
  }
  if (isLayout(work.saved, count)) kept.saved = work.saved;
  else asides.push({ key: workKey, text: texts.asideSaved() });
  if (work.view === undefined) return kept;
  if (isView(work.view, count / 2)) kept.view = /** @type {KeptView} */ (work.view);
  else asides.push({ key: workKey, text: texts.asideView });
  return kept;
}

// What an earlier visit kept, from the storage's texts (null where nothing
// is kept).
/** @param {{ work: string | null, icons: string | null, backdrop: string | null }} stored @param {KeptRules} rules @returns {Kept} */
export function readKept(stored, rules) {
  /** @type {SetAside[]} */
  const asides = [];
  const icons = readIcons(keptRecord(stored.icons, iconsKey, texts.asideIcons, asides), rules, asides);
  const record = keptRecord(stored.work, workKey, texts.asideWork, asides);
  let work = null;
  if (record && (record.version === 1 || record.version === workVersion)) work = readWork(record, rules, asides);
  else if (record) asides.push({ key: workKey, text: texts.asideWork(texts.notRecord) });
  const backdrop = readBackdrop(keptRecord(stored.backdrop, backdropKey, (r) => texts.asideBackdrop('', r), asides),
    rules, asides);
  return { work, icons, backdrop, asides };
}

// The work as the storage keeps it: the undo steps without the icons and
// the background, which are kept once, under keys of their own.
/** @param {State} state @param {number} steps */
export function workRecord(state, steps) {
  const { work, history, view } = state;
  /** @param {WorkStep} s */
  const kept = (s) => ({ layout: s.layout, showTime: s.showTime, game: s.game, locked: s.locked });
  return JSON.stringify({
    version: workVersion, screen: work.screen, settings: base64(work.settings), game: work.game,
    showTime: work.showTime, layout: work.layout, saved: work.saved, locked: work.locked,
    history: history.past.slice(-steps).map(kept), future: history.future.slice(-steps).map(kept),
    view: { zoom: view.zoom, snap: view.snap, pairs: view.pairs, selection: view.selection },
  });
}

/** @param {Map<string, Bytes>} icons */
export const iconsRecord = (icons) => JSON.stringify(Object.fromEntries([...icons].map(([n, b]) => [n, base64(b)])));

/** @param {Backdrop} backdrop */
export const backdropRecord = (backdrop) => JSON.stringify({ name: backdrop.name, bytes: base64(backdrop.bytes) });
