// The work goes to the browser's storage a short while after the last
// change, and at once when the page is hidden or left: never while a drag
// or a carried move is under way, so a drag of many moves is written once.
import { texts } from '../texts/language.js';
import { keptSteps } from './history.js';
import { backdropKey, backdropRecord, iconsKey, iconsRecord, workKey, workRecord } from './kept_work.js';
import { commit, getState, subscribe } from './store.js';
import { say } from './messages.js';

// How long the work must stay still before it is written.
const keepDelay = 400;

let timer = 0;
let keptWork = '';
/** @type {Map<string, Bytes> | null} */
let keptIcons = null;
/** @type {Backdrop | null | undefined} */
let keptBackdrop;

/** @param {string} key @param {string} value @param {string} what */
function store(key, value, what) {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch {
    if (!getState().session.storageRefused) say(texts.storageFull(what), true);
    commit('storage refused', { session: { storageRefused: true } });
    return false;
  }
}

// True when the storage holds the background; a stale one is removed.
/** @param {Backdrop | null} backdrop */
export function keepBackdrop(backdrop) {
  keptBackdrop = backdrop;
  let kept = false;
  try {
    if (backdrop) {
      localStorage.setItem(backdropKey, backdropRecord(backdrop));
      kept = true;
    } else {
      localStorage.removeItem(backdropKey);
    }
  } catch {
    try {
      localStorage.removeItem(backdropKey);
    } catch {
      // Storage the browser refuses altogether.
    }
  }
  commit('background kept', { session: { backdropKept: kept } });
  return kept;
}

// What changed since the last write goes to the storage now.
export function keepNow() {
  clearTimeout(timer);
  const state = getState();
  if (!state.session.keeping || !state.session.started) return;
  const work = workRecord(state, keptSteps);
  if (work !== keptWork && store(workKey, work, texts.storageWork)) keptWork = work;
  if (state.work.icons !== keptIcons && store(iconsKey, iconsRecord(state.work.icons), texts.storageIcons)) {
    keptIcons = state.work.icons;
  }
  if (state.work.backdrop !== keptBackdrop) keepBackdrop(state.work.backdrop);
}

/** @param {State} now @param {State} before */
function kept(now, before) {
  if (!now.session.keeping) return;
  const { view } = now;
  const viewChanged = view.zoom !== before.view.zoom || view.snap !== before.view.snap
    || view.pairs !== before.view.pairs || view.selection !== before.view.selection;
  if (now.work === before.work && now.history === before.history && !viewChanged) return;
  clearTimeout(timer);
  timer = window.setTimeout(function later() {
    const { view: v } = getState();
    if (v.drag || v.carried) timer = window.setTimeout(later, keepDelay);
    else keepNow();
  }, keepDelay);
}

// From the first session on; the storage then holds what the page shows.
// The icons and the background were read from it and are written again
// only where a part of them was set aside.
/** @param {Set<string>} setAsideKeys */
export function startKeeping(setAsideKeys) {
  const { work } = getState();
  keptIcons = setAsideKeys.has(iconsKey) ? null : work.icons;
  keptBackdrop = setAsideKeys.has(backdropKey) ? undefined : work.backdrop;
  commit('keeping', { session: { keeping: true, backdropKept: work.backdrop !== null } });
  subscribe(kept);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keepNow();
  });
  window.addEventListener('pagehide', keepNow);
  keepNow();
}

// Nothing more is written in this visit (the kept work is being discarded).
export function stopKeeping() {
  clearTimeout(timer);
  commit('not keeping', { session: { keeping: false } });
}
