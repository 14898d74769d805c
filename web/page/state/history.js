// The undo history: the steps recorded, oldest first, the last one being
// the work as it was last recorded, and the steps undone, for Redo. A step
// is whatever the caller records (a snapshot of the work); `same` says
// whether two steps are alike. Changes that are not recorded (each move of
// a drag) join the next recorded step, so a whole drag is one step.

// Enough undo steps for a long session, few enough for the storage.
export const keptSteps = 200;

/** @template T @param {T} first @returns {UndoHistory<T>} */
export function startHistory(first) {
  return { past: [first], future: [] };
}

// A new step, unless it is the last one again; a new step cuts Redo off,
// and only the last `limit` steps stay.
/** @template T @param {UndoHistory<T>} history @param {T} step @param {(a: T, b: T) => boolean} same */
export function recordStep(history, step, same, limit = keptSteps) {
  const last = history.past[history.past.length - 1];
  if (last !== undefined && same(last, step)) return history;
  return { past: [...history.past, step].slice(-limit), future: [] };
}

// What Undo brings back from `current`: the last step when something moved
// since it was recorded (that change is dropped), else the step before it;
// null when there is nothing to undo.
/** @template T @param {UndoHistory<T>} history @param {T} current @param {(a: T, b: T) => boolean} same */
export function undoStep(history, current, same) {
  const { past, future } = history;
  const last = past[past.length - 1];
  if (!same(last, current)) return { history, step: last };
  if (past.length < 2) return null;
  return { history: { past: past.slice(0, -1), future: [...future, last] }, step: past[past.length - 2] };
}

/** @template T @param {UndoHistory<T>} history */
export function redoStep(history) {
  const { past, future } = history;
  if (!future.length) return null;
  const next = future[future.length - 1];
  return { history: { past: [...past, next], future: future.slice(0, -1) }, step: next };
}

/** @template T @param {UndoHistory<T>} history @param {T} current @param {(a: T, b: T) => boolean} same */
export function canUndo(history, current, same) {
  return history.past.length > 1 || !same(history.past[history.past.length - 1], current);
}
