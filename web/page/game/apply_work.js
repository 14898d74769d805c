// The live game brought to a step of the work: what differs is set
// through the same steps as the designer's edits (a coordinate as a memory
// editor sets it, a value with `set`, the clock's switch, icon files and
// /hudreload, the background). Back to the real clock the game starts
// again, as it cannot be given back otherwise.
import { clockValue, lists } from '../program/lists.js';
import { getState } from '../state/store.js';
import { gameValue, giveLayout, putIcon, reloadIcons, restartGame, setGameValue } from './session.js';
import { sendBackdrop } from './pictures.js';

/** @param {Work} from @param {WorkStep} to */
export function applyStep(from, to) {
  if (Object.hasOwn(from.game, clockValue) && !Object.hasOwn(to.game, clockValue)) {
    restartGame({ ...getState().work, ...to });
    return;
  }
  for (const name of new Set([...Object.keys(from.game), ...Object.keys(to.game)])) {
    const entry = lists.set.get(name);
    if (entry && gameValue(from.game, entry) !== gameValue(to.game, entry)) setGameValue(name, gameValue(to.game, entry));
  }
  giveLayout(to.layout, to.showTime);
  if (from.icons !== to.icons) {
    const names = [...new Set([...from.icons.keys(), ...to.icons.keys()])]
      .filter((name) => from.icons.get(name) !== to.icons.get(name));
    for (const name of names) putIcon(to.icons, name);
    if (names.length) reloadIcons(names);
  }
  if (from.backdrop !== to.backdrop) sendBackdrop(to.backdrop ? to.backdrop.bytes : null);
}
