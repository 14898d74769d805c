// The designer's edits of the work. Each is one action: the game is
// brought to the new work first (it may refuse, and then nothing changes),
// then the store takes it, as one step of the history or, for the moves of
// a drag or a carried element, as a change that joins the next step.
import { applyStep } from '../game/apply_work.js';
import { present } from '../game/frame.js';
import { canUndo, redoStep, undoStep } from '../state/history.js';
import { sameStep, stepOf } from '../state/steps.js';
import { commit, getState } from '../state/store.js';

/** @param {string} label @param {Partial<WorkStep>} change @param {{ step?: boolean }} [options] */
export function edit(label, change, { step = true } = {}) {
  const before = getState().work;
  applyStep(before, { ...stepOf(before), ...change });
  commit(label, { work: change }, { step });
  present();
}

// The layout moved: a step, or one move of many that the step at their end records.
/** @param {number[]} layout @param {boolean} step */
export function moveLayout(layout, step) {
  edit(step ? 'move' : 'moving', { layout }, { step });
}

// The work as it is now, one step of the history (the end of a drag).
/** @param {string} label */
export function recordStep(label) {
  commit(label, {}, { step: true });
}

/** @param {string} label @param {WorkStep} to @param {UndoHistory<WorkStep>} history */
function goTo(label, to, history) {
  applyStep(getState().work, to);
  commit(label, { work: to, history, view: { carried: null } });
  present();
}

// Undo: back to the last step when something moved since (an element
// picked up goes back), else to the one before.
export function undo() {
  const { work, history } = getState();
  const back = undoStep(history, stepOf(work), sameStep);
  if (back) goTo('undo', back.step, back.history);
}

export function redo() {
  const forward = redoStep(getState().history);
  if (forward) goTo('redo', forward.step, forward.history);
}

/** @param {State} state */
export const undoable = (state) => canUndo(state.history, stepOf(state.work), sameStep);
