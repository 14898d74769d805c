// The sheet: the live layout at every listed screen side by side, each
// picture presented by the plugin in the live session (its screen switched
// for one frame and back), with the checker's faults at that screen
// marked. Choosing one makes the page edit at that screen.
import { Module } from '../program/module.js';
import { step } from '../program/calls.js';
import { present } from '../game/frame.js';
import { texts } from '../texts/language.js';
import { checkNow } from '../game/checker.js';
import { setScreen } from '../edit/view_choices.js';
import { attempt } from '../state/messages.js';
import { getState, subscribe } from '../state/store.js';
import { $ } from './dom.js';

// Each picture is this wide on the sheet, its height as the screen's.
const sheetCellWidth = 280;

// The frame at its full size passes through one canvas, kept between cells.
const sheetDrawing = { next: 0, timer: 0, full: document.createElement('canvas') };

/** @param {HTMLCanvasElement} canvas @param {{ width: number, height: number }} screen */
export function drawSheetCell(canvas, screen) {
  const live = getState().work.screen;
  step('screen', String(screen.width), String(screen.height));
  try {
    step('frame');
    const width = Module._studioFrameWidth();
    const height = Module._studioFrameHeight();
    const { full } = sheetDrawing;
    full.width = width;
    full.height = height;
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, Module._studioFramePixels(), width * height * 4);
    /** @type {CanvasRenderingContext2D} */ (full.getContext('2d')).putImageData(new ImageData(pixels, width, height), 0, 0);
    const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    context.imageSmoothingQuality = 'high';
    context.drawImage(full, 0, 0, canvas.width, canvas.height);
  } finally {
    step('screen', String(live[0]), String(live[1]));
  }
}

// The faults at a screen, drawn over its picture: an overlap's common
// part, or the box of an element that leaves the screen.
/** @param {HTMLCanvasElement} canvas @param {{ width: number }} screen @param {Finding[]} findings */
function markSheetCell(canvas, screen, findings) {
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  const scale = canvas.width / screen.width;
  context.strokeStyle = '#ff4040';
  context.lineWidth = 1;
  const seen = new Set();
  for (const f of findings) {
    const b = f.area || f.boxes[0];
    const key = `${b.x} ${b.y} ${b.width} ${b.height}`;
    if (seen.has(key)) continue;
    seen.add(key);
    context.strokeRect(Math.floor(b.x * scale) + 0.5, Math.floor(b.y * scale) + 0.5,
      Math.max(Math.ceil(b.width * scale), 1), Math.max(Math.ceil(b.height * scale), 1));
  }
}

// The cells are drawn one at a time, so that the page answers between.
function drawSheet() {
  const { report } = getState().session;
  const cells = $('sheet-cells');
  clearTimeout(sheetDrawing.timer);
  if (!report) {
    cells.replaceChildren();
    $('sheet-summary').textContent = $('findings-summary').textContent;
    return;
  }
  $('sheet-summary').textContent = texts.findingsSummary(report);
  const [width, height] = getState().work.screen;
  cells.replaceChildren(...report.screens.map((screen) => {
    const faults = report.findings.filter((f) => f.fault && f.screen.name === screen.name);
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'sheet-cell';
    button.dataset.screen = screen.name;
    const here = screen.width === width && screen.height === height;
    button.classList.toggle('here', here);
    button.classList.toggle('faulty', faults.length > 0);
    const canvas = document.createElement('canvas');
    canvas.width = sheetCellWidth;
    canvas.height = Math.max(1, Math.round((sheetCellWidth * screen.height) / screen.width));
    const caption = document.createElement('span');
    caption.textContent = texts.sheetCaption(screen.name, faults.length, here);
    button.append(canvas, caption);
    button.addEventListener('click', () => {
      /** @type {HTMLDialogElement} */ ($('sheet')).close();
      setScreen(screen.width, screen.height);
    });
    return button;
  }));
  sheetDrawing.next = 0;
  const drawNext = () => attempt(() => {
    const button = /** @type {HTMLButtonElement | undefined} */ (cells.children[sheetDrawing.next]);
    if (!button) {
      // The live frame again, so that the page shows and traces what the game shows.
      present();
      return;
    }
    const screen = report.screens[sheetDrawing.next++];
    const canvas = /** @type {HTMLCanvasElement} */ (button.querySelector('canvas'));
    drawSheetCell(canvas, screen);
    markSheetCell(canvas, screen, report.findings.filter((f) => f.fault && f.screen.name === screen.name));
    button.dataset.drawn = '1';
    sheetDrawing.timer = window.setTimeout(drawNext, 0);
  });
  sheetDrawing.timer = window.setTimeout(drawNext, 0);
}

export function wireSheet() {
  const sheet = /** @type {HTMLDialogElement} */ ($('sheet'));
  $('open-sheet').addEventListener('click', () => attempt(() => {
    // The sheet shows the latest layout: a check still waiting runs now.
    checkNow();
    sheet.showModal();
    drawSheet();
  }));
  // Closed while drawing: the live frame again.
  sheet.addEventListener('close', () => {
    clearTimeout(sheetDrawing.timer);
    attempt(present);
  });
  subscribe((now, before) => {
    if (sheet.open && now.session.report !== before.session.report) drawSheet();
  });
}
