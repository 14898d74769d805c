// The picture as the page draws around it: its size on the page (fitted,
// 100% or the HUD zoomed), the outlines of the elements under the mouse
// and selected, the locked ones' marks, the guides a move took, the chosen
// finding's marks, the hint, and the list of the elements for assistive
// technology.
import { lists } from '../program/lists.js';
import { shownFindings } from '../game/checker.js';
import { elementBox, elementBoxes } from '../game/element_boxes.js';
import { texts } from '../texts/language.js';
import { isLocked } from '../edit/locks.js';
import { listedElement, movingElements, elementName } from '../edit/selection.js';
import { sameLayout } from '../state/steps.js';
import { $ } from './dom.js';

const canvas = () => $('screen');
const displayScale = () => canvas().getBoundingClientRect().width / canvas().width;

// The pixels the elements cover together.
/** @param {State} state */
function hudRegion(state) {
  const [w, h] = state.work.screen;
  const boxes = state.work.layout.length < lists.entries.length ? [] : elementBoxes(state).filter((b) => b !== null);
  if (!boxes.length) return { x: 0, y: 0, w, h };
  const left = Math.min(...boxes.map((b) => b.x));
  const top = Math.min(...boxes.map((b) => b.y));
  const right = Math.max(...boxes.map((b) => b.x + b.w));
  const bottom = Math.max(...boxes.map((b) => b.y + b.h));
  return { x: left, y: top, w: Math.max(right - left, 1), h: Math.max(bottom - top, 1) };
}

// One canvas pixel per screen pixel at 100%; the HUD's region enlarged by
// a whole factor; else the whole picture in the window.
/** @param {State} state */
function viewScale(state) {
  const view = $('view');
  if (state.view.zoom === 'actual') return 1;
  if (state.view.zoom === 'hud') {
    const hud = hudRegion(state);
    const fit = Math.min((view.clientWidth - 2) / (hud.w * 1.25), (view.clientHeight - 2) / (hud.h * 1.25));
    // Whole steps keep every screen pixel the same size.
    return Math.max(2, Math.floor(fit));
  }
  return Math.min((view.clientWidth - 2) / canvas().width, (view.clientHeight - 2) / canvas().height);
}

/** @param {State} state */
export function fitView(state) {
  const scale = viewScale(state);
  $('view').classList.toggle('actual', state.view.zoom !== 'fit');
  canvas().style.width = `${canvas().width * scale}px`;
  canvas().style.height = `${canvas().height * scale}px`;
}

// A view larger than the window opens with the HUD in its middle.
/** @param {State} state */
export function showHud(state) {
  if (state.view.zoom === 'fit') return;
  const view = $('view');
  const scale = displayScale();
  const hud = hudRegion(state);
  view.scrollLeft = Math.round((hud.x + hud.w / 2) * scale - view.clientWidth / 2);
  view.scrollTop = Math.round((hud.y + hud.h / 2) * scale - view.clientHeight / 2);
}

/** @param {HTMLElement} box @param {{ x: number, y: number, w: number, h: number }} b @param {number} scale */
function place(box, b, scale) {
  Object.assign(box.style, { left: `${b.x * scale - 1}px`, top: `${b.y * scale - 1}px`,
    width: `${b.w * scale + 2}px`, height: `${b.h * scale + 2}px` });
}

// The element #outline shows: the one under the mouse, else the one the list is on.
/** @param {View} view */
const outlined = (view) => (view.hovered >= 0 ? view.hovered : listedElement(view));

// An element's name, and whether it is locked.
/** @param {State} state @param {number} index */
const shownName = (state, index) => (isLocked(state, index) ? texts.lockedName(elementName(index)) : elementName(index));

/** @param {State} state */
function showOutline(state) {
  const { view, session, work } = state;
  const index = outlined(view);
  const outline = $('outline');
  // What the plugin did not draw has no outline.
  const b = index >= 0 && session.hudDrawn ? elementBox(state, index) : null;
  if (!b) {
    outline.hidden = true;
    return;
  }
  const e = lists.elements[index];
  place(outline, b, displayScale());
  outline.classList.toggle('selected', index === view.chosen && view.hovered < 0);
  outline.classList.toggle('carried', view.carried !== null && view.carried.index === index);
  const label = $('outline-label');
  label.textContent = texts.outlineLabel(shownName(state, index), work.layout[e.x], work.layout[e.y]);
  // The label stays inside the picture, on the outline's inner side.
  label.classList.toggle('flip', b.x > canvas().width / 2);
  label.classList.toggle('below', b.y * displayScale() < 22);
  outline.hidden = false;
}

// A mark about each of the elements' boxes, of those the plugin drew.
/** @param {State} state @param {number[]} indices @param {string} className */
function boxMarks(state, indices, className) {
  const scale = displayScale();
  /** @type {HTMLElement[]} */
  const marks = [];
  for (const index of indices) {
    const b = elementBox(state, index);
    if (!b) continue;
    const mark = document.createElement('div');
    mark.className = className;
    place(mark, b, scale);
    marks.push(mark);
  }
  return marks;
}

// Every moving element but the one #outline shows gets an outline of its
// own, when more than one moves or the list is off the chosen one.
/** @param {State} state */
function showSelectionOutlines(state) {
  const { view, session, work } = state;
  const shown = outlined(view);
  const moving = movingElements(view);
  const hidden = work.layout.length < lists.entries.length || session.moveMode || !session.hudDrawn
    || (moving.length < 2 && view.cursor < 0);
  $('selection-outlines').replaceChildren(...boxMarks(state, hidden ? [] : moving.filter((i) => i !== shown), 'outline selected'));
  const rows = /** @type {HTMLTableElement} */ ($('layout-table')).tBodies[0].rows;
  lists.elements.forEach((e, index) => rows[index]?.classList.toggle('moving', moving.length > 1 && moving.includes(index)));
}

// Each locked element drawn has a mark of its own about its box.
/** @param {State} state */
function showLockMarks(state) {
  const { session, work } = state;
  const shown = work.layout.length >= lists.entries.length && !session.moveMode && session.hudDrawn;
  const locked = shown ? lists.elements.map((e, index) => index).filter((index) => isLocked(state, index)) : [];
  $('lock-marks').replaceChildren(...boxMarks(state, locked, 'lock-mark'));
}

// The guides a move took, per axis, until the layout changes otherwise (an
// undo, a field, move mode) or the plugin draws nothing; a drag's while it lasts.
/** @param {State} state */
function showGuides({ view, session, work }) {
  const stale = !sameLayout(view.guidesLayout, work.layout) || session.moveMode || !session.hudDrawn;
  const scale = displayScale();
  ['guide-x', 'guide-y'].forEach((id, axis) => {
    const at = !view.drag && stale ? null : view.guides[axis];
    const guide = $(id);
    guide.hidden = at === null;
    if (at !== null) guide.style[axis ? 'top' : 'left'] = `${at * scale}px`;
  });
}

// The chosen finding on the picture: its elements' boxes, and the part they
// share or, for one off the screen, the box, in the checker's own pixels.
/** @param {State} state */
function showFindingMarks({ session, view, work }) {
  const marks = $('finding-marks');
  const f = shownFindings(session)[view.finding];
  if (!f || f.screen.width !== work.screen[0] || f.screen.height !== work.screen[1]) {
    marks.replaceChildren();
    marks.hidden = true;
    return;
  }
  const scale = displayScale();
  /** @param {CheckBox} b @param {string} kind */
  const mark = (b, kind) => {
    const div = document.createElement('div');
    div.className = `finding-mark ${kind}`;
    place(div, { x: b.x, y: b.y, w: b.width, h: b.height }, scale);
    return div;
  };
  const shown = f.boxes.map((b, i) => mark(b, i === 0 ? 'first' : 'other'));
  if (f.area) shown.push(mark(f.area, 'area'));
  const label = document.createElement('span');
  label.className = 'finding-label';
  label.textContent = texts.findingState(f.state);
  shown[0].append(label);
  marks.replaceChildren(...shown);
  marks.hidden = false;
}

// What is chosen as the list and the move buttons show it, and the hint:
// drawn before the picture is fitted, as the hint may take another line.
/** @param {State} state */
export function drawChosen(state) {
  const { view, session } = state;
  const screen = canvas();
  const listed = listedElement(view);
  if (listed >= 0) screen.setAttribute('aria-activedescendant', `element-${listed}`);
  else screen.removeAttribute('aria-activedescendant');
  lists.elements.forEach((e, index) => {
    const option = document.getElementById(`element-${index}`);
    if (!option) return;
    option.setAttribute('aria-selected', String(view.selection.includes(index)));
    const name = shownName(state, index);
    if (option.textContent !== name) option.textContent = name;
  });
  for (const button of document.querySelectorAll('#nudges button')) {
    /** @type {HTMLButtonElement} */ (button).disabled = view.chosen < 0 || session.moveMode;
  }
  $('move-note').hidden = !session.moveMode;
  screen.classList.toggle('moving', session.moveMode);
  // At most two lines in a narrow window, so that the picture stays put.
  let hint = texts.hintMouse;
  if (session.moveMode) hint = texts.hintMove;
  else if (view.carried) hint = texts.hintCarried;
  else if (view.pictureFocused && view.pictureKeys === 'list') hint = texts.hintList;
  $('hint').textContent = hint;
  if ($('announce').textContent !== view.announcement) $('announce').textContent = view.announcement;
}

// The list's options, for assistive technology: the canvas's fallback content.
export function showElementOptions() {
  canvas().replaceChildren(...lists.elements.map((e, index) => {
    const option = document.createElement('div');
    option.id = `element-${index}`;
    option.setAttribute('role', 'option');
    option.textContent = elementName(index);
    return option;
  }));
}

/** @param {State} state */
export function drawPicture(state) {
  showFindingMarks(state);
  showLockMarks(state);
  showSelectionOutlines(state);
  showOutline(state);
  showGuides(state);
  canvas().classList.toggle('over', state.view.hovered >= 0);
}
