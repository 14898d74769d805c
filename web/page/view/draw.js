// Drawing: after the changes of the state that one act makes, each part of
// the page shows what the store holds. Drawing only reads; the frame of
// the game itself was put on the canvas when it was presented
// (game/frame.js).
import { getState, subscribe } from '../state/store.js';
import { drawArrange } from './arrange_panel.js';
import { drawBackdrop } from './backdrop_panel.js';
import { drawChat } from './chat.js';
import { drawControls } from './game_controls.js';
import { drawFindings } from './findings_panel.js';
import { drawFit } from './fit_panel.js';
import { drawIcons } from './icons_panel.js';
import { drawLayoutTable } from './layout_table.js';
import { drawChosen, drawPicture, fitView } from './picture.js';
import { drawScreenChoice } from './screen_choice.js';
import { drawSheet } from './sheet.js';
import { drawStatus } from './status.js';
import { drawToggles } from './toolbar.js';
import { drawTrace } from './trace_panel.js';
import { $ } from './dom.js';

let fitted = '';
// Whether a change waits to be drawn: the changes of one act are drawn once, after it.
let pending = false;

/** @param {State} state */
export function drawAll(state) {
  pending = false;
  const roomChanged = drawStatus(state);
  drawTrace(state);
  drawChat(state);
  drawLayoutTable(state);
  drawArrange(state);
  drawControls(state);
  drawIcons(state);
  drawBackdrop(state);
  drawFindings(state);
  drawFit(state);
  drawSheet(state);
  drawScreenChoice(state);
  drawToggles(state);
  drawChosen(state);
  // The picture fitted to the room the rest left it.
  const canvas = /** @type {HTMLCanvasElement} */ ($('screen'));
  const view = $('view');
  const size = `${canvas.width} ${canvas.height} ${state.view.zoom} ${view.clientWidth} ${view.clientHeight}`;
  if (roomChanged || size !== fitted) {
    fitted = size;
    fitView(state);
  }
  drawPicture(state);
}

export function drawWhenChanged() {
  subscribe(() => {
    if (pending) return;
    pending = true;
    queueMicrotask(drawNow);
  });
}

// What waits to be drawn, drawn now.
export function drawNow() {
  if (pending) drawAll(getState());
}

// The picture fitted again (the window's size changed, or the HUD's region).
export function refit() {
  fitted = '';
}
