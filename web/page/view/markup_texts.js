// The markup's own words, named by data attributes: data-text (its text),
// data-html (text with markup, from the table only), data-title,
// data-label (its accessible name) and data-placeholder. A text that names
// a count or a size is a function of them (texts/texts.js).
import { texts } from '../texts/language.js';
import { $ } from './dom.js';

/** @param {string | undefined} key */
function textOf(key) {
  const value = /** @type {Record<string, unknown>} */ (texts)[String(key)];
  return String(typeof value === 'function' ? value() : value);
}

export function showMarkupTexts() {
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = textOf(/** @type {HTMLElement} */ (element).dataset.text);
  }
  for (const element of document.querySelectorAll('[data-html]')) {
    element.innerHTML = textOf(/** @type {HTMLElement} */ (element).dataset.html);
  }
  for (const [data, attribute] of [['title', 'title'], ['label', 'aria-label'], ['placeholder', 'placeholder']]) {
    for (const element of document.querySelectorAll(`[data-${data}]`)) {
      element.setAttribute(attribute, textOf(/** @type {HTMLElement} */ (element).dataset[data]));
    }
  }
  $('keys-rows').replaceChildren(...texts.keyRows().map(([keys, what]) => {
    const row = document.createElement('tr');
    const head = document.createElement('th');
    head.scope = 'row';
    head.innerHTML = keys;
    const cell = document.createElement('td');
    cell.innerHTML = what;
    row.append(head, cell);
    return row;
  }));
}
