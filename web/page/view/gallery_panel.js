// The gallery: each layout of layouts/ as the plugin draws it at the
// screen chosen in the gallery, what it is for and where the checker, run
// on it here, finds it clean; choosing one takes it as a kelvo.ini is
// opened, one step for Undo.
import { lists } from '../program/lists.js';
import { openGalleryLayout } from '../edit/settings_file.js';
import { readGalleryFile, saidIn } from '../edit/gallery_files.js';
import { checkGalleryLayouts, stopGalleryChecks } from '../game/gallery_checks.js';
import { drawGalleryPictures, pictureKey, stopGalleryPictures } from '../game/gallery_pictures.js';
import { texts } from '../texts/language.js';
import { shownScreen } from '../texts/texts.js';
import { attempt } from '../state/messages.js';
import { commit, getState, subscribe } from '../state/store.js';
import { $ } from './dom.js';

/** @type {import('../edit/gallery_files.js').GalleryLayout[]} */
let layouts = [];
// The language the items were made in.
let itemsLanguage = '';

const screenName = (/** @type {number[]} */ [width, height]) => `${width}x${height}`;

// The listed screen nearest to the one being edited, where the gallery opens.
/** @param {number[]} screen */
function nearestListed([width, height]) {
  const distance = (/** @type {{ width: number, height: number }} */ s) => Math.abs(s.width - width) + Math.abs(s.height - height);
  const nearest = lists.screens.reduce((best, s) => (distance(s) < distance(best) ? s : best));
  return [nearest.width, nearest.height];
}

/** @param {import('../edit/gallery_files.js').GalleryLayout} layout */
async function choose(layout) {
  if (await openGalleryLayout(/** @type {Bytes} */ (new TextEncoder().encode(layout.settings)))) {
    $('gallery').close();
  }
}

/** @param {string} language */
function makeItems(language) {
  itemsLanguage = language;
  $('gallery-items').replaceChildren(...layouts.map((layout) => {
    const name = saidIn(layout, 'name', language);
    const item = document.createElement('li');
    item.className = 'gallery-item';
    item.dataset.file = layout.file;
    const heading = document.createElement('h3');
    heading.textContent = name;
    const closeUp = document.createElement('div');
    closeUp.className = 'close-up';
    closeUp.append(document.createElement('img'));
    const picture = document.createElement('img');
    picture.className = 'picture';
    const purpose = document.createElement('p');
    purpose.textContent = saidIn(layout, 'for', language);
    const clean = document.createElement('p');
    clean.className = 'clean-list';
    const here = document.createElement('p');
    here.className = 'here';
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = texts.galleryChoose;
    button.setAttribute('aria-label', texts.galleryChooseLabel(name));
    button.addEventListener('click', () => choose(layout));
    item.append(heading, closeUp, picture, purpose, clean, here, button);
    return item;
  }));
}

/** @param {HTMLImageElement} image @param {string} url */
function showPicture(image, url) {
  if (image.getAttribute('src') === url) return;
  if (url) image.src = url;
  else image.removeAttribute('src');
}

// The HUD's region of the picture, shown at up to twice its pixels: the
// whole picture in a box of the region's shape, moved so that the region
// fills it.
/** @param {HTMLElement} box @param {string} url @param {CheckBox | null} region @param {number[]} screen */
function showCloseUp(box, url, region, [width, height]) {
  box.hidden = !url || !region;
  if (box.hidden || !region) return;
  const image = /** @type {HTMLImageElement} */ (box.firstElementChild);
  showPicture(image, url);
  image.alt = '';
  box.style.aspectRatio = `${region.width} / ${region.height}`;
  box.style.maxWidth = `${2 * region.width}px`;
  image.style.width = `${(100 * width) / region.width}%`;
  image.style.left = `${(-100 * region.x) / region.width}%`;
  image.style.top = `${(-100 * region.y) / region.height}%`;
  image.style.height = `${(100 * height) / region.height}%`;
}

// Only what the screen or a new picture changes is set again, so that the
// focus stays where it is.
/** @param {State} state */
function drawGallery({ work, view, session }) {
  const screen = view.galleryScreen ?? nearestListed(work.screen);
  if (itemsLanguage !== view.language) makeItems(view.language);
  const select = $('gallery-screen');
  select.value = screenName(screen);
  [...$('gallery-items').children].forEach((item, i) => {
    const layout = layouts[i];
    const name = saidIn(layout, 'name', view.language);
    const picture = session.galleryPictures.get(pictureKey(layout, screen));
    const image = /** @type {HTMLImageElement} */ (item.querySelector('img.picture'));
    image.style.setProperty('--aspect', `${screen[0]} / ${screen[1]}`);
    const url = picture?.url ?? '';
    showPicture(image, url);
    image.alt = picture ? (url ? texts.galleryPictureAlt(name, shownScreen(screenName(screen)))
      : texts.galleryPictureFailed(picture.error)) : texts.galleryDrawing;
    image.dataset.screen = screenName(screen);
    image.dataset.drawn = url ? '1' : '';
    showCloseUp(/** @type {HTMLElement} */ (item.querySelector('.close-up')), url, picture?.region ?? null, screen);
    showClean(item, session.galleryChecks.get(layout.file), screenName(screen));
  });
  drawGalleryPictures(layouts, screen);
}

// Where the checker finds the layout clean, and whether at the screen shown.
/** @param {Element} item @param {GalleryCheck | undefined} check @param {string} screen */
function showClean(item, check, screen) {
  const list = /** @type {HTMLElement} */ (item.querySelector('.clean-list'));
  const here = /** @type {HTMLElement} */ (item.querySelector('.here'));
  here.dataset.checked = check ? '1' : '';
  if (!check || check.error) {
    list.textContent = check ? texts.galleryCheckFailed(check.error) : texts.galleryChecking;
    here.textContent = '';
    here.className = 'here';
    return;
  }
  list.textContent = check.clean.length === check.all ? texts.galleryCleanEverywhere
    : check.clean.length ? texts.galleryCleanAt(check.clean.map(shownScreen)) : texts.galleryCleanNowhere;
  const clean = check.clean.includes(screen);
  here.className = `here ${clean ? 'clean-here' : 'faulty-here'}`;
  here.textContent = (clean ? texts.galleryCleanHere : texts.galleryFaultyHere)(shownScreen(screen));
}

export function wireGallery() {
  const block = document.getElementById('gallery-files');
  layouts = JSON.parse(block?.textContent || '[]').map((/** @type {{ name: string, text: string }} */ f) => readGalleryFile(f.name, f.text));
  const dialog = $('gallery');
  const select = $('gallery-screen');
  for (const { width, height } of lists.screens) select.add(new Option(shownScreen(screenName([width, height])), screenName([width, height])));
  select.addEventListener('change', () => {
    const [width, height] = select.value.split('x').map(Number);
    commit('gallery screen', { view: { galleryScreen: [width, height] } });
  });
  $('open-gallery').addEventListener('click', () => attempt(() => {
    dialog.showModal();
    checkGalleryLayouts(layouts);
    drawGallery(getState());
  }));
  dialog.addEventListener('close', () => {
    stopGalleryPictures();
    stopGalleryChecks();
  });
  subscribe((now, before) => {
    if (!dialog.open) return;
    if (now.view.galleryScreen !== before.view.galleryScreen || now.view.language !== before.view.language
      || now.session.galleryPictures !== before.session.galleryPictures
      || now.session.galleryChecks !== before.session.galleryChecks) drawGallery(now);
  });
}
