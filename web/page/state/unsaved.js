// Whether the layout is saved in a kelvo.ini, and whether a kept visit
// left anything of the designer's.
import { lists } from '../program/lists.js';
import { sameGame, sameLayout } from './steps.js';

/** @param {Work} work */
export function hasUnsavedChanges(work) {
  const count = lists.entries.length;
  return work.layout.length === count && work.saved.length === count && !sameLayout(work.layout, work.saved);
}

// The page keeps its first state too, which needs no word when it comes back.
/** @param {State} state @param {Bytes} shipped @param {number[]} firstScreen */
export function workChanged(state, shipped, firstScreen) {
  const { work, history } = state;
  const sameSettings = shipped.length === work.settings.length && shipped.every((b, i) => b === work.settings[i]);
  return history.past.length > 1 || history.future.length > 0 || work.icons.size > 0
    || !sameGame(work.game, lists.startingGame) || !sameSettings || !sameLayout(work.screen, firstScreen)
    || hasUnsavedChanges(work);
}
