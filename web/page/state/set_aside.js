// Parts of the kept work the page could not use: set aside with the
// reason, said in one lasting message, and gone from the storage (the
// keeping writes the work anew without them).
import { commit, getState } from './store.js';

/** @param {string} key @param {string} text */
export function setAside(key, text) {
  commit('set aside', (now) => ({ session: { setAside: [...now.session.setAside, { key, text }] } }));
  // Once the page has started, it is said at once.
  if (getState().session.keeping) saySetAside('');
}

// What was set aside, in one lasting message, with the words given after it.
/** @param {string} also */
export function saySetAside(also) {
  const parts = getState().session.setAside;
  const text = [...parts.map((p) => p.text), also].filter((t) => t).join(' ');
  commit('set aside said', { session: { setAside: [], ...(text ? { message: { text, error: parts.length > 0 } } : {}) } });
}
