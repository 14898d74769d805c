// The plugin's own move mode (/hudmove): the game's cursor follows the
// mouse, or the arrow keys on the picture, and the right button saves. The
// plugin lays the HUD out itself; the end of the mode is one step
// (game/frame.js). The cursor's moves are the mode's, not steps of their own.
import { lists } from '../program/lists.js';
import { present, pluginLayout } from '../game/frame.js';
import { setGameValue } from '../game/session.js';
import { commit, getState } from '../state/store.js';
import { scaled } from './geometry.js';
import { geometryOf } from './moves.js';
import { recordStep } from './work_edits.js';

// The cursor on the desktop: the game window's offset plus the point.
function windowOffset() {
  const words = (getState().work.game.window ?? '0 0').split(' ');
  return words[0] === 'none' ? [0, 0] : words.map(Number);
}

/** @param {number} px @param {number} py */
function followCursor(px, py) {
  const [ox, oy] = windowOffset();
  const cursor = `${px + ox} ${py + oy}`;
  setGameValue('cursor', cursor);
  commit('cursor', (now) => ({ work: { game: { ...now.work.game, cursor } } }));
}

// The shadow panel's anchor, moved by (dx, dy) layout units, in pixels.
/** @param {number} dx @param {number} dy @returns {[number, number]} */
export function panelPixel(dx, dy) {
  const state = getState();
  const geometry = geometryOf(state);
  const panel = lists.elements[0];
  return [scaled(geometry, 0, state.work.layout[panel.x] + dx), scaled(geometry, 1, state.work.layout[panel.y] + dy)];
}

// Move mode starts with the simulated cursor where the mouse is, or on the
// panel's anchor when the mouse has not been over the picture, so that the
// HUD does not jump before the mouse moves. Between a chat command and the
// frame that follows it; true when it started.
/** @param {HTMLCanvasElement} canvas */
export function startMoveModeAtMouse(canvas) {
  const plugin = pluginLayout();
  if (getState().session.moveMode || !plugin || !plugin.moveMode) return false;
  const pointer = getState().session.lastPointer;
  if (pointer) {
    const { px, py, width, height } = pointer;
    followCursor(Math.floor((px * canvas.width) / width), Math.floor((py * canvas.height) / height));
  } else {
    followCursor(...panelPixel(0, 0));
  }
  return true;
}

// The right button as the game's, at a canvas pixel: in move mode the
// plugin saves, and the whole move is one step.
/** @param {number} px @param {number} py */
export function saveMovePosition(px, py) {
  followCursor(px, py);
  setGameValue('rightButton', '1');
  present();
  setGameValue('rightButton', '0');
  present();
  recordStep('move mode saved');
}

/** @param {number} px @param {number} py */
export function cursorTo(px, py) {
  followCursor(px, py);
  present();
}
