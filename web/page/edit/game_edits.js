// The game state the designer sets: a value of the scenario language's
// `set` table, and the clock, fixed at a time of day or the real one.
import { attempt } from '../work/messages.js';
import { getState } from '../work/store.js';
import { edit } from './work_edits.js';

// The `set` name of the fixed clock.
const clockName = 'time';

/** @param {string} name @param {string | null} value */
export function setGame(name, value) {
  attempt(() => edit(`set ${name}`, { game: { ...getState().work.game, [name]: value } }));
}

// A fixed time of day in seconds, or null for the real time (the game then
// starts again, keeping the work).
/** @param {number | null} seconds */
export function setClock(seconds) {
  const rest = Object.fromEntries(Object.entries(getState().work.game).filter(([name]) => name !== clockName));
  attempt(() => edit('clock', { game: seconds === null ? rest : { ...rest, [clockName]: String(seconds) } }));
}
