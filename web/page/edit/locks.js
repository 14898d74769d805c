// Locked elements: no drag, nudge, alignment or mend moves them, and the
// fit keeps them where they are. A lock is part of the work: taking or
// removing one is a step of the history, and the storage keeps it.
import { lists } from '../program/lists.js';
import { getState } from '../state/store.js';
import { unlockedOf, withLock } from './lock_rules.js';
import { elementName, movingElements } from './selection.js';
import { edit } from './work_edits.js';

// The locked elements' names as the checker names them (lists.elements,
// the findings): the list the fit keeps in place.
export function lockedElements() {
  const { locked } = getState().work;
  return lists.elements.map((e) => e.key).filter((name) => locked.includes(name));
}

/** @param {State} state @param {number} index */
export const isLocked = (state, index) => state.work.locked.includes(lists.elements[index].key);

/** @param {number} index @param {boolean} lock */
export function setLock(index, lock) {
  edit(lock ? 'lock' : 'unlock', { locked: withLock(getState().work.locked, lists.elements[index].key, lock, lists.elements) });
}

// What a drag or a nudge moves: the moving elements that are not locked.
/** @param {State} state */
export const movableElements = (state) => unlockedOf(movingElements(state.view), state.work.locked, lists.elements);

/** @param {number[]} indices */
export const namesOf = (indices) => indices.map(elementName).join(', ');
