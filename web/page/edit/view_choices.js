// The screen the game reports, and how the designer looks at it: the
// picture fitted to the window, at 100% or the HUD zoomed; snapping; bars
// moving with their values. Choices of the view, no steps of the history,
// kept with the work.
import { step } from '../program/calls.js';
import { present } from '../game/frame.js';
import { attempt } from '../state/messages.js';
import { commit } from '../state/store.js';

// Listeners told of a new screen or zoom, to centre the view on the HUD.
/** @type {(() => void)[]} */
const onNewView = [];

/** @param {() => void} listener */
export function whenViewChanges(listener) {
  onNewView.push(listener);
}

// The sizes go to the host as they are typed: it says what it refuses.
/** @param {string | number} width @param {string | number} height */
export function setScreen(width, height) {
  attempt(() => {
    step('screen', String(width).trim(), String(height).trim());
    commit('screen', { work: { screen: [Number(width), Number(height)] } });
    present();
    for (const listener of onNewView) listener();
  });
}

/** @param {View['zoom']} zoom */
export function setZoom(zoom) {
  commit('zoom', { view: { zoom } });
  for (const listener of onNewView) listener();
}

/** @param {boolean} snap */
export const setSnap = (snap) => commit('snap', { view: { snap } });

/** @param {boolean} pairs */
export const setPairs = (pairs) => commit('pairs', { view: { pairs } });
