// The Screen choice in the header: the game's presets, smallest to
// largest, and a size of the designer's own.
import { texts } from '../texts/language.js';
import { setScreen } from '../edit/screen.js';
import { $ } from './dom.js';

const presets = [
  [640, 448], [800, 600], [1024, 768], [1280, 720], [1366, 768], [1600, 900], [1920, 1080],
  [2560, 1080], [2560, 1440], [3440, 1440], [3840, 2160],
];

const select = () => /** @type {HTMLSelectElement} */ ($('resolution'));
const field = (/** @type {string} */ id) => /** @type {HTMLInputElement} */ ($(id));

export function wireScreenChoice() {
  for (const [w, h] of presets) select().add(new Option(`${w} × ${h}`, `${w}x${h}`));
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
