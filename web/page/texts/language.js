// The page's language: the first of the browser's that the page speaks,
// or the designer's choice, kept beside the work (and kept when that is
// discarded). `texts` is the chosen table over the English one.
import { textTables, textsEn } from './texts.js';

export const languageKey = 'kelvo-studio.language';

/** @typedef {keyof typeof textTables} Language */

export let texts = { ...textsEn };

/** @param {string} code @returns {code is Language} */
export const isLanguage = (code) => Object.hasOwn(textTables, code);

// The language the browser prefers first of those the page speaks.
/** @returns {Language} */
export function browserLanguage() {
  for (const tag of navigator.languages ?? [navigator.language]) {
    const code = String(tag).toLowerCase().split('-')[0];
    if (isLanguage(code)) return code;
  }
  return 'en';
}

/** @returns {Language} */
export function chosenLanguage() {
  let kept = null;
  try {
    kept = localStorage.getItem(languageKey);
  } catch {
    // Storage the browser refuses: the browser's language then.
  }
  return kept !== null && isLanguage(kept) ? kept : browserLanguage();
}

/** @param {Language} code */
export function useLanguage(code) {
  texts = { ...textsEn, ...textTables[code] };
  document.documentElement.lang = code;
}

/** @param {Language} code */
export function keepLanguage(code) {
  try {
    localStorage.setItem(languageKey, code);
  } catch {
    // The choice then lasts for this visit.
  }
}
