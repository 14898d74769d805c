// A gallery layout's picture: the real plugin started from the layout's
// settings in a scenario worker of its own, at a screen, in the checker's
// typical state with the placeholder icons, as `kelvo-sim preview` draws
// it; and where on it the HUD is, for a close-up. The live game never
// sees it.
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
function pictureScenario(settings, [width, height]) {
  const lines = ['icons', `write ${lists.settingsPath} ${quoted(new TextEncoder().encode(settings))}`,
    `screen ${width} ${height}`];
  for (const [name, value] of Object.entries(lists.startingGame)) {
    const text = lists.set.get(name)?.parser === 'text' && value !== null;
    lines.push(`set ${name} ${text ? quoted(gameBytes(String(value))) : String(value ?? 'null')}`);
  }
  lines.push(`set ${clockValue} ${lists.typicalClock}`, 'load', 'mainloop', 'frame');
  return `${lines.join('\n')}\n`;
}

// How far the close-up reaches beyond the HUD's pixels, in screen pixels.
const closeUpMargin = 12;

/** @param {Bytes} png */
async function pixelsOf(png) {
  const bitmap = await createImageBitmap(new Blob([png], { type: 'image/png' }));
  const canvas = /** @type {OffscreenCanvasRenderingContext2D} */ (new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d'));
  canvas.drawImage(bitmap, 0, 0);
  return { width: bitmap.width, height: bitmap.height,
    data: new Uint32Array(canvas.getImageData(0, 0, bitmap.width, bitmap.height).data.buffer) };
}

// Where the HUD is: the box of the pixels in which the picture differs
// from the same screen without the plugin, with a margin; null where none does.
/** @param {Bytes} picture @param {Bytes} bare @returns {Promise<CheckBox | null>} */
async function hudRegion(picture, bare) {
  const [drawn, plain] = await Promise.all([pixelsOf(picture), pixelsOf(bare)]);
  const { width, height } = drawn;
  let [left, top, right, bottom] = [width, height, -1, -1];
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (drawn.data[y * width + x] === plain.data[y * width + x]) continue;
      left = Math.min(left, x);
      right = Math.max(right, x);
      top = Math.min(top, y);
      bottom = Math.max(bottom, y);
    }
  }
  if (right < 0 || plain.width !== width || plain.height !== height) return null;
  const x = Math.max(0, left - closeUpMargin);
  const y = Math.max(0, top - closeUpMargin);
  return { x, y, width: Math.min(width, right + 1 + closeUpMargin) - x, height: Math.min(height, bottom + 1 + closeUpMargin) - y };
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
    const runs = [pictureScenario(layout.settings, screen), `screen ${screen[0]} ${screen[1]}\nframe\n`]
      .map((scenario) => Promise.resolve(runScenario(scenario, { signal: control.signal })));
    Promise.all(runs).then(async ([run, bare]) => {
      /** @type {GalleryPicture} */
      const picture = run.snapshot && bare.snapshot
        ? { url: URL.createObjectURL(new Blob([/** @type {Bytes} */ (run.snapshot)], { type: 'image/png' })), error: '',
          region: await hudRegion(/** @type {Bytes} */ (run.snapshot), /** @type {Bytes} */ (bare.snapshot)) }
        : { url: '', error: run.error ?? bare.error ?? '', region: null };
      if (control.signal.aborted) return;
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
