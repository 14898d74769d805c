// How the designer looks at the sheet: open or not, the checker's state
// its pictures show, the screen enlarged. Choices of the view, no steps of
// the history.
import { commit } from '../state/store.js';
import { setScreen } from './view_choices.js';

/** @param {Partial<View['sheet']>} change */
const setSheet = (change) => commit('sheet', (now) => ({ view: { sheet: { ...now.view.sheet, ...change } } }));

/** @param {boolean} open */
export const openSheet = (open) => setSheet({ open });

/** @param {string} state */
export const showSheetState = (state) => setSheet({ state });

// A cell chosen is enlarged and the page edits at its screen; the
// enlarged one chosen again is one of the cells again.
/** @param {{ name: string, width: number, height: number }} screen @param {string} chosen */
export function chooseSheetCell(screen, chosen) {
  if (chosen === screen.name) {
    setSheet({ chosen: '' });
    return;
  }
  setSheet({ chosen: screen.name });
  setScreen(screen.width, screen.height);
}
