// The fit in the Findings panel: the choice of screens, Fit, its progress
// and Cancel; then its result beside the live layout (each coordinate it
// moves, and both layouts at each of its screens, presented by the plugin
// in the live session), to take or discard, or its refusal in words.
import { present } from '../game/frame.js';
import { giveLayout } from '../game/session.js';
import { texts } from '../texts/language.js';
import { cancelFit, discardFit, fitMoves, fitRunning, fitStale, refusalWords, startFit, takeFit } from '../edit/fit.js';
import { elementName } from '../edit/selection.js';
import { lockedElements } from '../edit/locks.js';
import { attempt } from '../state/messages.js';
import { commit, getState } from '../state/store.js';
import { $ } from './dom.js';
import { drawSheetCell } from './sheet.js';

// Each picture is this wide, its height as the screen's.
const pictureWidth = 240;

// The pictures are drawn one at a time, so that the page answers between.
const pictures = { timer: 0 };

/** @type {FitRun | null} */
let shownFit = null;
let shownLanguage = '';

const dialog = () => /** @type {HTMLDialogElement} */ ($('fit-result'));

// The layout at a screen, presented by the plugin as the sheet's pictures
// are; the live layout is given back at once.
/** @param {HTMLCanvasElement} canvas @param {number[]} layout @param {string} screen */
function drawLayoutAt(canvas, layout, screen) {
  const { work } = getState();
  const [width, height] = screen.split('x').map(Number);
  giveLayout(layout, work.showTime);
  try {
    drawSheetCell(canvas, { width, height });
  } finally {
    giveLayout(work.layout, work.showTime);
  }
}

/** @param {string} screen @param {string} label */
function pictureCanvas(screen, label) {
  const [width, height] = screen.split('x').map(Number);
  const canvas = document.createElement('canvas');
  canvas.width = pictureWidth;
  canvas.height = Math.max(1, Math.round((pictureWidth * height) / width));
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', label);
  return canvas;
}

// Both layouts at each of the fit's screens, side by side.
/** @param {FitRun} fit @param {number[]} layout */
function showPictures(fit, layout) {
  clearTimeout(pictures.timer);
  /** @type {{ canvas: HTMLCanvasElement, layout: number[], screen: string }[]} */
  const drawings = [];
  const rows = fit.screens.map((screen) => {
    const row = document.createElement('figure');
    const caption = document.createElement('figcaption');
    caption.textContent = texts.fitCaption(screen);
    const now = pictureCanvas(screen, texts.fitPictureNow(screen));
    const fitted = pictureCanvas(screen, texts.fitPictureFitted(screen));
    drawings.push({ canvas: now, layout, screen }, { canvas: fitted, layout: fit.layout ?? layout, screen });
    row.append(caption, now, fitted);
    return row;
  });
  $('fit-pictures').replaceChildren(...rows);
  let next = 0;
  const drawNext = () => attempt(() => {
    const drawing = drawings[next++];
    if (!drawing) {
      // The live frame again, so that the page shows and traces what the game shows.
      present();
      return;
    }
    drawLayoutAt(drawing.canvas, drawing.layout, drawing.screen);
    drawing.canvas.dataset.drawn = '1';
    pictures.timer = window.setTimeout(drawNext, 0);
  });
  pictures.timer = window.setTimeout(drawNext, 0);
}

/** @param {FitRun} fit @param {State} state */
function showResult(fit, state) {
  const moves = fitMoves(fit);
  const stale = fitStale(state);
  const take = /** @type {HTMLButtonElement} */ ($('fit-take'));
  const table = /** @type {HTMLTableElement} */ ($('fit-moves'));
  table.tBodies[0].replaceChildren(...moves.map((m) => {
    const row = document.createElement('tr');
    for (const text of [elementName(m.element), m.axis, String(m.from), String(m.to)]) row.insertCell().textContent = text;
    return row;
  }));
  /** @type {HTMLElement} */ (table.parentElement).hidden = !moves.length;
  let summary = '';
  if (fit.refusal) summary = refusalWords(fit.refusal);
  else if (stale) summary = texts.fitStale;
  else if (!moves.length) summary = texts.fitNothing(fit.screens.length);
  else summary = texts.fitSummary(moves.length, moves.reduce((n, m) => n + Math.abs(m.to - m.from), 0), fit.screens.length);
  $('fit-summary').textContent = summary;
  $('fit-summary').classList.toggle('error', Boolean(fit.refusal));
  take.hidden = Boolean(fit.refusal) || stale || !moves.length;
  $('fit-discard').textContent = take.hidden ? texts.close : texts.fitDiscard;
  $('fit-pictures').hidden = Boolean(fit.refusal) || stale;
  if (fit.refusal || stale) $('fit-pictures').replaceChildren();
  else showPictures(fit, state.work.layout);
}

/** @param {State} state */
export function drawFit(state) {
  const { fit } = state.session;
  const busy = fitRunning(fit);
  const progress = /** @type {HTMLProgressElement} */ ($('fit-progress'));
  progress.hidden = !busy;
  $('fit-cancel').hidden = !busy;
  /** @type {HTMLSelectElement} */ ($('fit-scope')).value = state.view.fitScope;
  if (busy && fit && fit.progress) {
    progress.max = fit.progress.total;
    progress.value = fit.progress.done;
  } else {
    progress.removeAttribute('value');
  }
  if (fit === shownFit && state.view.language === shownLanguage) return;
  // Said once as a fit starts (and again in another language), not at each step.
  const newWords = state.view.language !== shownLanguage || shownFit === null || fit === null || fit.from !== shownFit.from;
  const cancelled = fitRunning(shownFit) && !fit;
  shownFit = fit;
  shownLanguage = state.view.language;
  if (busy && fit) {
    if (newWords) $('fit-state').textContent = texts.fitRunning(fit.screens.length);
    return;
  }
  // A fit cancelled says so; one taken or discarded says nothing more.
  $('fit-state').textContent = cancelled ? texts.fitCancelled : '';
  if (!fit) {
    if (dialog().open) dialog().close();
    return;
  }
  showResult(fit, state);
  if (dialog().open) return;
  dialog().showModal();
  const take = $('fit-take');
  (take.hidden ? $('fit-discard') : take).focus();
}

export function wireFit() {
  const scope = /** @type {HTMLSelectElement} */ ($('fit-scope'));
  scope.addEventListener('change', () => commit('fit scope', { view: { fitScope: scope.value === 'here' ? 'here' : 'listed' } }));
  // The locked elements are kept: none yet. Fit again while one runs starts it afresh.
  $('fit-start').addEventListener('click', () => attempt(() => startFit({ scope: getState().view.fitScope, keep: lockedElements() })));
  $('fit-cancel').addEventListener('click', () => {
    cancelFit();
    $('fit-start').focus();
  });
  $('fit-take').addEventListener('click', () => attempt(() => {
    takeFit();
    dialog().close();
  }));
  $('fit-discard').addEventListener('click', () => dialog().close());
  // Closed however (Escape among): the work stays as it is, the live frame again.
  dialog().addEventListener('close', () => {
    clearTimeout(pictures.timer);
    discardFit();
    attempt(present);
  });
}
