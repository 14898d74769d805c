// The game state the designer sets: a value of the scenario language's
// `set` table, and the clock, fixed at a time of day or the real one.
import { clockValue } from '../program/lists.js';
import { attempt } from '../state/messages.js';
import { getState } from '../state/store.js';
import { edit } from './work_edits.js';

/** @param {string} name @param {string | null} value */
export function setGame(name, value) {
  attempt(() => edit(`set ${name}`, { game: { ...getState().work.game, [name]: value } }));
}

// A fixed time of day in seconds, or null for the real time (the game then
// starts again, keeping the work).
/** @param {number | null} seconds */
export function setClock(seconds) {
  const rest = Object.fromEntries(Object.entries(getState().work.game).filter(([name]) => name !== clockValue));
  attempt(() => edit('clock', { game: seconds === null ? rest : { ...rest, [clockValue]: String(seconds) } }));
}
