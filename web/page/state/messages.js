// What the page says to the designer: one message at a time, kept until
// they act, and why something failed, in words.
import { NoMemory, StepRefused } from '../program/calls.js';
import { texts } from '../texts/language.js';
import { commit, getState } from './store.js';

// A reason as a sentence: a capital first and a full stop last.
/** @param {unknown} text */
function sentence(text) {
  const trimmed = String(text).trim();
  return trimmed.charAt(0).toUpperCase() + trimmed.slice(1) + (/[.!?…]$/.test(trimmed) ? '' : '.');
}

// Why something failed, in words: the host's reason, or the page's own for
// a failure of the program itself. emscripten throws a C++ exception that
// nothing caught as the exception's address, a bare number.
/** @param {unknown} e */
export function reasonOf(e) {
  if (typeof e === 'number' || e instanceof WebAssembly.RuntimeError) return texts.programFailed;
  if (e instanceof NoMemory) return texts.noMemory(e.size);
  if (e instanceof StepRefused && e.refusal.reason !== 'failed') return texts.valueRefusal(e.refusal);
  return e instanceof Error ? e.message : String(e);
}

/** @param {string} text @param {boolean} [error] */
export function say(text, error = false) {
  commit('message', { session: { message: { text, error } } });
}

export function dismiss() {
  if (getState().session.message) commit('message', { session: { message: null } });
}

// An act of the page's that may fail: the failure is said, never thrown on.
/** @param {() => void} action */
export function attempt(action) {
  try {
    action();
  } catch (e) {
    say(sentence(reasonOf(e)), true);
  }
}
