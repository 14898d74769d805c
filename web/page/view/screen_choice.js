// The Screen choice in the header: the checker's listed screens, smallest
// to largest, and a size of the designer's own.
import { lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { setScreen } from '../edit/view_choices.js';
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
  field('custom-width').value = String(width);
  field('custom-height').value = String(height);
}
