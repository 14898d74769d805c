// Drawing: after every change of the state, each part of the page shows
// what the store holds. Drawing only reads; the frame of the game itself
// was put on the canvas when it was presented (game/frame.js).
import { subscribe } from '../work/store.js';
import { drawBackdrop } from './backdrop_panel.js';
import { drawChat } from './chat.js';
import { drawControls } from './game_controls.js';
import { drawFindings } from './findings_panel.js';
import { drawIcons } from './icons_panel.js';
import { drawLayoutTable } from './layout_table.js';
import { drawPicture, fitView } from './picture.js';
import { drawScreenChoice } from './screen_choice.js';
import { drawStatus } from './status.js';
import { drawToggles } from './toolbar.js';
import { drawTrace } from './trace_panel.js';
import { $ } from './dom.js';

let fitted = '';

/** @param {State} state */
export function drawAll(state) {
  const canvas = /** @type {HTMLCanvasElement} */ ($('screen'));
  const roomChanged = drawStatus(state);
  const size = `${canvas.width} ${canvas.height} ${state.view.zoom}`;
  if (roomChanged || size !== fitted) {
    fitted = size;
    fitView(state);
  }
  drawTrace(state);
  drawChat(state);
  drawLayoutTable(state);
  drawControls(state);
  drawIcons(state);
  drawBackdrop(state);
  drawFindings(state);
  drawScreenChoice(state);
  drawToggles(state);
  drawPicture(state);
}

export function drawWhenChanged() {
  subscribe((now) => drawAll(now));
}

// The picture fitted again (the window's size changed, or the HUD's region).
export function refit() {
  fitted = '';
}
