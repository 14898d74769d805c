// The sheet, beside the editing: the live layout at every listed screen,
// and at the screen being edited when it is none of them, side by side.
// Each picture is a frame the plugin presented in the live session on that
// screen in the checker's state the sheet shows (the game given back
// after), with that state's faults at that screen marked. A cell chosen is
// enlarged, and the page edits at its screen.
import { Module } from '../program/module.js';
import { resultText } from '../program/calls.js';
import { lists } from '../program/lists.js';
import { present } from '../game/frame.js';
import { checkNow, findingsKey, shownFindings } from '../game/checker.js';
import { texts } from '../texts/language.js';
import { chooseSheetCell, openSheet, showSheetState } from '../edit/sheet_choices.js';
import { attempt } from '../state/messages.js';
import { getState } from '../state/store.js';
import { checkedSummary } from './findings_panel.js';
import { $ } from './dom.js';

// Each picture is this wide on the sheet, its height as the screen's.
const sheetCellWidth = 280;
// The enlarged picture shows the HUD's part of the screen with this many
// screen pixels around it, each screen pixel a whole number of the page's,
// at most this many.
const zoomMargin = 8;
const largestZoom = 8;

// The frame at its full size passes through one canvas, kept between pictures.
const sheetDrawing = { next: 0, timer: 0, full: document.createElement('canvas') };
// What the pictures on the sheet show: the reports, the state, the
// background; and the enlarged one's screen and state.
let drawnFor = /** @type {unknown[]} */ ([]);
let zoomedFor = '';

/** @param {View['sheet']} sheet */
const shownState = (sheet) => sheet.state || lists.states[0];

// A state as the page names it in its language.
/** @param {string} state */
const stateLabel = (state) => texts.sheetStateLabels[state] ?? state;

// Text put on the page only when it is other than shown: the sheet is drawn at every change.
/** @param {Element} element @param {string} text */
function showText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

/** @param {Session} session */
function sheetScreens({ report, editedReport }) {
  return report ? [...report.screens, ...(editedReport ? editedReport.screens : [])] : [];
}

// The faults at a screen, in one state or in all.
/** @param {Session} session @param {string} screen @param {string} [state] */
function faultsAt(session, screen, state) {
  return shownFindings(session).filter((f) => f.fault && f.screen.name === screen && (!state || f.state === state));
}

// The frame the plugin presents on the screen in the state, at its full size.
/** @param {{ width: number, height: number }} screen @param {string} state */
function checkedFrame(screen, state) {
  if (!Module._studioCheckedFrame(screen.width, screen.height, lists.states.indexOf(state))) throw new Error(resultText());
  const width = Module._studioFrameWidth();
  const height = Module._studioFrameHeight();
  const { full } = sheetDrawing;
  full.width = width;
  full.height = height;
  const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, Module._studioFramePixels(), width * height * 4);
  /** @type {CanvasRenderingContext2D} */ (full.getContext('2d')).putImageData(new ImageData(pixels, width, height), 0, 0);
  return full;
}

// The faults drawn over a picture of the screen's part from (x, y), scaled:
// an overlap's common part, or the box of an element that leaves the screen.
/** @param {HTMLCanvasElement} canvas @param {Finding[]} faults @param {number} scale @param {number} x @param {number} y */
function markFaults(canvas, faults, scale, x, y) {
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  context.strokeStyle = '#ff4040';
  context.lineWidth = 1;
  const seen = new Set();
  for (const f of faults) {
    const b = f.area || f.boxes[0];
    const key = `${b.x} ${b.y} ${b.width} ${b.height}`;
    if (seen.has(key)) continue;
    seen.add(key);
    context.strokeRect(Math.floor((b.x - x) * scale) + 0.5, Math.floor((b.y - y) * scale) + 0.5,
      Math.max(Math.ceil(b.width * scale), 1), Math.max(Math.ceil(b.height * scale), 1));
  }
}

// The screen's part the HUD covers in the state, with a margin, on the screen.
/** @param {{ width: number, height: number }} screen @param {string} state */
function hudPart(screen, state) {
  if (!Module._studioElementBoxes(screen.width, screen.height, lists.states.indexOf(state))) throw new Error(resultText());
  const boxes = /** @type {(CheckBox | null)[]} */ (Object.values(JSON.parse(resultText()).elements)).filter((b) => b !== null);
  const x = Math.max(0, Math.min(...boxes.map((b) => b.x)) - zoomMargin);
  const y = Math.max(0, Math.min(...boxes.map((b) => b.y)) - zoomMargin);
  const right = Math.min(screen.width, Math.max(...boxes.map((b) => b.x + b.width)) + zoomMargin);
  const bottom = Math.min(screen.height, Math.max(...boxes.map((b) => b.y + b.height)) + zoomMargin);
  return boxes.length && right > x && bottom > y ? { x, y, width: right - x, height: bottom - y }
    : { x: 0, y: 0, width: screen.width, height: screen.height };
}

// The chosen screen enlarged: the HUD's part at the largest whole scale the
// sheet has room for, 1:1 at least.
/** @param {{ name: string, width: number, height: number }} screen @param {string} state */
function drawZoom(screen, state) {
  const full = checkedFrame(screen, state);
  const part = hudPart(screen, state);
  const room = $('sheet-cells').clientWidth;
  const scale = Math.max(1, Math.min(largestZoom, Math.floor(room / part.width)));
  const canvas = /** @type {HTMLCanvasElement} */ ($('sheet-zoom-picture'));
  canvas.width = part.width * scale;
  canvas.height = part.height * scale;
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  context.imageSmoothingEnabled = false;
  context.drawImage(full, part.x, part.y, part.width, part.height, 0, 0, canvas.width, canvas.height);
  const faults = faultsAt(getState().session, screen.name, state);
  markFaults(canvas, faults, scale, part.x, part.y);
  const caption = texts.sheetZoomCaption(screen.name, stateLabel(state), scale, faults.length);
  $('sheet-zoom-caption').textContent = caption;
  canvas.setAttribute('aria-label', caption);
  canvas.dataset.screen = screen.name;
  canvas.dataset.scale = String(scale);
  canvas.dataset.x = String(part.x);
  canvas.dataset.y = String(part.y);
}

/** @param {HTMLButtonElement} button @param {State} state */
function showCell(button, { work, view, session }) {
  const name = String(button.dataset.screen);
  const here = name === `${work.screen[0]}x${work.screen[1]}`;
  const state = shownState(view.sheet);
  const inState = faultsAt(session, name, state).length;
  button.classList.toggle('here', here);
  button.classList.toggle('faulty', inState > 0);
  button.setAttribute('aria-pressed', String(view.sheet.chosen === name));
  showText(/** @type {HTMLElement} */ (button.querySelector('span')),
    texts.sheetCaption(name, faultsAt(session, name).length, inState, stateLabel(state), here));
}

/** @param {{ name: string, width: number, height: number }} screen */
function newCell(screen) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'sheet-cell';
  button.dataset.screen = screen.name;
  const canvas = document.createElement('canvas');
  canvas.width = sheetCellWidth;
  canvas.height = Math.max(1, Math.round((sheetCellWidth * screen.height) / screen.width));
  button.append(canvas, document.createElement('span'));
  button.addEventListener('click', () => attempt(() => chooseSheetCell(screen, getState().view.sheet.chosen)));
  return button;
}

// The cells (made anew only for other screens, so that the focus stays on
// one) and their pictures drawn one at a time, so that the page answers
// between; the enlarged one after them, then the live frame.
/** @param {State} now */
function drawCells(now) {
  const cells = $('sheet-cells');
  const screens = sheetScreens(now.session);
  const state = shownState(now.view.sheet);
  const figure = $('sheet-zoom');
  const made = [...cells.querySelectorAll('.sheet-cell')].map((b) => /** @type {HTMLElement} */ (b).dataset.screen);
  if (made.join() !== screens.map((s) => s.name).join()) {
    figure.hidden = true;
    cells.replaceChildren(figure, ...screens.map(newCell));
  }
  for (const button of /** @type {NodeListOf<HTMLButtonElement>} */ (cells.querySelectorAll('.sheet-cell'))) {
    delete button.dataset.drawn;
    showCell(button, now);
  }
  sheetDrawing.next = 0;
  const buttons = cells.querySelectorAll('.sheet-cell');
  const drawNext = () => attempt(() => {
    const button = /** @type {HTMLButtonElement | undefined} */ (buttons[sheetDrawing.next]);
    if (!button) {
      drawChosen(getState());
      return;
    }
    const screen = screens[sheetDrawing.next++];
    const canvas = /** @type {HTMLCanvasElement} */ (button.querySelector('canvas'));
    drawSheetCell(canvas, screen, state);
    markFaults(canvas, faultsAt(getState().session, screen.name, state), canvas.width / screen.width, 0, 0);
    button.dataset.drawn = '1';
    sheetDrawing.timer = window.setTimeout(drawNext, 0);
  });
  sheetDrawing.timer = window.setTimeout(drawNext, 0);
}

// The enlarged picture, when a cell is chosen; then the live frame again,
// so that the page shows and traces what the game shows.
/** @param {State} now */
function drawChosen({ view, session }) {
  const screen = sheetScreens(session).find((s) => s.name === view.sheet.chosen);
  const figure = $('sheet-zoom');
  figure.hidden = !screen;
  const state = shownState(view.sheet);
  zoomedFor = screen ? `${screen.name} ${state}` : '';
  if (screen) {
    // In the cells' row after the chosen one, as wide as the sheet.
    $('sheet-cells').querySelector(`.sheet-cell[data-screen="${screen.name}"]`)?.after(figure);
    drawZoom(screen, state);
    figure.dataset.drawn = zoomedFor;
  }
  present();
}

// The sheet as the store holds it: open or not, the state shown, the cells;
// pictures drawn again (a task later) only for another report, state or
// background, and never for a report that is not up to date yet.
/** @param {State} state */
export function drawSheet(state) {
  const { view, session, work } = state;
  const sheet = $('sheet');
  sheet.hidden = !view.sheet.open;
  $('open-sheet').setAttribute('aria-expanded', String(view.sheet.open));
  if (!view.sheet.open) {
    clearTimeout(sheetDrawing.timer);
    drawnFor = [];
    zoomedFor = '';
    return;
  }
  const shown = shownState(view.sheet);
  for (const button of /** @type {NodeListOf<HTMLButtonElement>} */ ($('sheet-states').querySelectorAll('button'))) {
    const name = String(button.dataset.state);
    showText(button, stateLabel(name));
    button.title = texts.sheetStateTitle(name);
    button.setAttribute('aria-pressed', String(name === shown));
  }
  showText($('sheet-summary'), session.report ? checkedSummary(session) : String($('findings-summary').textContent));
  if (!session.report || findingsKey(state) !== session.reportKey) return;
  const key = [session.report, session.editedReport, shown, work.backdrop];
  if (key.length !== drawnFor.length || key.some((part, i) => part !== drawnFor[i])) {
    drawnFor = key;
    clearTimeout(sheetDrawing.timer);
    drawCells(state);
    return;
  }
  for (const button of /** @type {NodeListOf<HTMLButtonElement>} */ ($('sheet-cells').querySelectorAll('.sheet-cell'))) {
    showCell(button, state);
  }
  const chosen = sheetScreens(session).some((s) => s.name === view.sheet.chosen) ? `${view.sheet.chosen} ${shown}` : '';
  const drawing = $('sheet-cells').querySelector('.sheet-cell:not([data-drawn])') !== null;
  if (chosen !== zoomedFor && !drawing) {
    zoomedFor = chosen;
    clearTimeout(sheetDrawing.timer);
    sheetDrawing.timer = window.setTimeout(() => attempt(() => drawChosen(getState())), 0);
  }
}

export function wireSheet() {
  const states = $('sheet-states');
  states.replaceChildren(...lists.states.map((name) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.state = name;
    button.addEventListener('click', () => showSheetState(name));
    return button;
  }));
  // Closed while drawing, the game shows the live frame again.
  const close = () => attempt(() => {
    openSheet(false);
    present();
  });
  $('open-sheet').addEventListener('click', () => attempt(() => {
    if (getState().view.sheet.open) {
      close();
      return;
    }
    // The sheet shows the latest layout: a check still waiting runs now.
    checkNow();
    openSheet(true);
    // Once the sheet is drawn open.
    queueMicrotask(() => /** @type {HTMLElement | null} */ (states.querySelector('[aria-pressed="true"]'))?.focus());
  }));
  $('sheet-close').addEventListener('click', () => {
    close();
    $('open-sheet').focus();
  });
}

// The live layout on the screen in the state (the typical one unless
// named), filling the canvas: the sheet's cells and the fit's pictures of
// a layout now and fitted.
/** @param {HTMLCanvasElement} canvas @param {{ width: number, height: number }} screen @param {string} [state] */
export function drawSheetCell(canvas, screen, state = lists.states[0]) {
  const full = checkedFrame(screen, state);
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  context.imageSmoothingQuality = 'high';
  context.drawImage(full, 0, 0, canvas.width, canvas.height);
}
