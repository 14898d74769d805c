// A gallery layout's picture: the real plugin started from the layout's
// settings in a scenario worker of its own, at a screen, in the checker's
// typical state with the placeholder icons, as `kelvo-sim preview` draws
// it. The live game never sees it.
import { gameBytes } from '../program/calls.js';
import { clockValue, lists } from '../program/lists.js';
import { runScenario } from '../program/scenario_runs.js';
import { commit, getState } from '../state/store.js';

// The runs on their way, by picture.
const running = new Map();

// A quoted string of the scenario language holding exactly these bytes.
/** @param {Uint8Array} bytes */
function quoted(bytes) {
  const escaped = [...bytes].map((b) => {
    if (b === 0x22 || b === 0x5c) return `\\${String.fromCharCode(b)}`;
    if (b >= 0x20 && b < 0x7f) return String.fromCharCode(b);
    return `\\x${b.toString(16).padStart(2, '0')}`;
  });
  return `"${escaped.join('')}"`;
}

/** @param {string} settings @param {number[]} screen */
export function pictureScenario(settings, [width, height]) {
  const lines = ['icons', `write ${lists.settingsPath} ${quoted(new TextEncoder().encode(settings))}`,
    `screen ${width} ${height}`];
  for (const [name, value] of Object.entries(lists.startingGame)) {
    const text = lists.set.get(name)?.parser === 'text' && value !== null;
    lines.push(`set ${name} ${text ? quoted(gameBytes(String(value))) : String(value ?? 'null')}`);
  }
  lines.push(`set ${clockValue} ${lists.typicalClock}`, 'load', 'mainloop', 'frame');
  return `${lines.join('\n')}\n`;
}

/** @param {import('../edit/gallery_files.js').GalleryLayout} layout @param {number[]} screen */
export const pictureKey = (layout, screen) => `${layout.file} ${screen[0]}x${screen[1]}`;

// The pictures of these layouts at the screen that the session lacks, each
// drawn in a worker; those of other screens still on their way are dropped.
/** @param {import('../edit/gallery_files.js').GalleryLayout[]} layouts @param {number[]} screen */
export function drawGalleryPictures(layouts, screen) {
  const wanted = new Set(layouts.map((layout) => pictureKey(layout, screen)));
  for (const [key, control] of running) {
    if (wanted.has(key)) continue;
    control.abort();
    running.delete(key);
  }
  for (const layout of layouts) {
    const key = pictureKey(layout, screen);
    if (running.has(key) || getState().session.galleryPictures.has(key)) continue;
    const control = new AbortController();
    running.set(key, control);
    Promise.resolve(runScenario(pictureScenario(layout.settings, screen), { signal: control.signal })).then((run) => {
      /** @type {GalleryPicture} */
      const picture = run.snapshot ? { url: URL.createObjectURL(new Blob([run.snapshot], { type: 'image/png' })), error: '' }
        : { url: '', error: run.error ?? '' };
      commit('gallery picture', (now) => ({ session: { galleryPictures: new Map(now.session.galleryPictures).set(key, picture) } }));
    }, () => {}).finally(() => {
      if (running.get(key) === control) running.delete(key);
    });
  }
}

export function stopGalleryPictures() {
  for (const control of running.values()) control.abort();
  running.clear();
}
