// The Screen choice in the header: the checker's listed screens, smallest
// to largest, and a size of the designer's own.
import { lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { setScreen } from '../edit/view_choices.js';
import { getState } from '../state/store.js';
import { $ } from './dom.js';

const select = () => /** @type {HTMLSelectElement} */ ($('resolution'));
const field = (/** @type {string} */ id) => /** @type {HTMLInputElement} */ ($(id));

export function wireScreenChoice() {
  for (const { width: w, height: h } of lists.screens) select().add(new Option(`${w} × ${h}`, `${w}x${h}`));
  select().add(new Option(texts.customScreen, 'custom'));
  select().addEventListener('change', () => {
    $('custom-size').hidden = select().value !== 'custom';
    if (select().value !== 'custom') {
      const [width, height] = select().value.split('x');
      setScreen(width, height);
    }
    shown = '';
  });
  for (const id of ['custom-width', 'custom-height']) {
    field(id).addEventListener('change', () => {
      setScreen(field('custom-width').value, field('custom-height').value);
      shown = '';
      // Taken or refused, the fields show the size in use.
      showSizes(getState().work.screen, null);
    });
  }
}

export function showScreenChoiceTexts() {
  const custom = [...select().options].find((o) => o.value === 'custom');
  if (custom) custom.text = texts.customScreen;
}

let shown = '';

// The screen in use: a preset's entry, or the custom sizes.
/** @param {State} state */
export function drawScreenChoice({ work }) {
  const [width, height] = work.screen;
  const preset = `${width}x${height}`;
  if (shown === preset) return;
  shown = preset;
  const custom = ![...select().options].some((o) => o.value === preset) || select().value === 'custom';
  select().value = custom ? 'custom' : preset;
  $('custom-size').hidden = !custom;
  // A field being typed in keeps what is typed: it is taken when left.
  showSizes(work.screen, document.activeElement);
}

// The custom sizes' fields, but the one being typed in.
/** @param {number[]} screen @param {Element | null} typing */
function showSizes([width, height], typing) {
  /** @type {[string, number][]} */
  const sizes = [['custom-width', width], ['custom-height', height]];
  for (const [id, value] of sizes) {
    if (typing !== field(id)) field(id).value = String(value);
  }
}
