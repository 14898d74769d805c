// Kelvo Studio's gallery: every settings file of layouts/, drawn by the
// plugin as `kelvo-sim preview` draws it at the screen chosen in the
// gallery, with where the page's checker finds it clean, which is where
// the file's comment says (a native test holds the files to the native
// checker); taking one is one step for Undo and asks first over unsaved
// changes; all of it from the keyboard and in both languages.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { root, openBrowser, openStudio, clickOn, runSim, settingsEntries, testFolder } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const folder = path.join(root, 'layouts');
const files = fs.readdirSync(folder).filter((name) => name.endsWith('.ini')).sort();
const bytesOf = (file) => fs.readFileSync(path.join(folder, file));
// What a file's comment says under a key (`; clean at: ...`).
const said = (file, key) => {
  const line = bytesOf(file).toString('utf8').split('\n').find((l) => l.startsWith(`; ${key}:`));
  return line ? line.slice(key.length + 3).trim() : '';
};

// The 26 coordinates a settings file holds, as window.kelvo.layout() names them.
function coordinates(bytes) {
  const entries = settingsEntries(bytes);
  delete entries.time;
  return Object.fromEntries(Object.entries(entries).map(([key, value]) => [key, Number(value)]));
}

async function openGallery(page) {
  await page.focus('#open-gallery');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('gallery').open);
}

// Once every picture of the gallery is drawn at that screen.
async function drawnAt(page, screen) {
  await page.waitForFunction((s) => [...document.querySelectorAll('#gallery-items img.picture')]
    .every((image) => image.dataset.drawn === '1' && image.dataset.screen === s && image.complete), { timeout: 60000 }, screen);
}

// How many pixels of a file's gallery picture differ from the PNG given as base64.
async function differingPixels(page, file, png) {
  return page.evaluate(async (name, base64) => {
    const pixels = async (blob) => {
      const picture = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
      canvas.drawImage(picture, 0, 0);
      return canvas.getImageData(0, 0, picture.width, picture.height).data;
    };
    const image = document.querySelector(`#gallery-items li[data-file="${name}"] img.picture`);
    const shown = await pixels(await (await fetch(image.src)).blob());
    const expected = await pixels(new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], { type: 'image/png' }));
    if (shown.length !== expected.length) return -1;
    let differing = 0;
    for (let i = 0; i < shown.length; i += 4) {
      if (shown[i] !== expected[i] || shown[i + 1] !== expected[i + 1] || shown[i + 2] !== expected[i + 2]) ++differing;
    }
    return differing;
  }, file, png.toString('base64'));
}

test('the gallery draws every file of layouts/ as kelvo-sim preview does, at the screen chosen, with where it is clean', async (t) => {
  const work = testFolder(t);
  const page = await openStudio(session.browser);
  await openGallery(page);
  assert.deepEqual(await page.$$eval('#gallery-items li', (items) => items.map((i) => i.dataset.file)), files);
  for (const screen of ['800x600', '3440x1440']) {
    await page.select('#gallery-screen', screen);
    await drawnAt(page, screen);
    await page.waitForFunction(() => [...document.querySelectorAll('#gallery-items .here')].every((p) => p.dataset.checked === '1'));
    // Each with a close-up of its HUD.
    assert.equal(await page.$$eval('#gallery-items .close-up', (boxes) => boxes.filter((b) => !b.hidden).length), files.length);
    for (const file of files) {
      const png = path.join(work, `${file}-${screen}.png`);
      const native = runSim(['preview', '--settings', path.join(folder, file), '--screen', screen, '-o', png], work);
      assert.equal(native.status, 0, native.stderr);
      assert.equal(await differingPixels(page, file, fs.readFileSync(png)), 0, `${file} at ${screen}`);
      const here = await page.$eval(`#gallery-items li[data-file="${file}"] .here`, (p) => p.classList.contains('clean-here'));
      assert.equal(here, said(file, 'clean at').split(' ').includes(screen), `${file} at ${screen}`);
    }
  }
  // Every control has a name; Escape closes the gallery.
  const unnamed = await page.$$eval('#gallery button, #gallery select', (controls) => controls
    .filter((c) => !(c.getAttribute('aria-label') || c.textContent.trim() || c.closest('label')?.textContent.trim()))
    .map((c) => c.outerHTML));
  assert.deepEqual(unnamed, []);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.getElementById('gallery').open);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a layout taken from the gallery is one step for Undo, and over unsaved changes the page asks first', async () => {
  const page = await openStudio(session.browser);
  const shipped = await page.evaluate(() => window.kelvo.layout());
  const take = async (file) => {
    await openGallery(page);
    await page.focus(`#gallery-items li[data-file="${file}"] button`);
    await page.keyboard.press('Enter');
  };
  // Two layouts other than the built-in one.
  const [first, second] = files.filter((file) => JSON.stringify(coordinates(bytesOf(file))) !== JSON.stringify(shipped));
  await take(first);
  await page.waitForFunction(() => !document.getElementById('gallery').open);
  assert.deepEqual(await page.evaluate(() => window.kelvo.layout()), coordinates(bytesOf(first)));
  // No file on disk holds it yet.
  assert.equal(await page.$eval('#work-state > span:not(.widest)', (s) => s.textContent), 'Unsaved changes');

  await take(second);
  await page.waitForSelector('#ask', { visible: true });
  await clickOn(page, '#ask-cancel');
  await page.waitForFunction(() => !document.getElementById('ask').open);
  assert.equal(await page.evaluate(() => document.getElementById('gallery').open), true);
  assert.deepEqual(await page.evaluate(() => window.kelvo.layout()), coordinates(bytesOf(first)));
  await page.focus(`#gallery-items li[data-file="${second}"] button`);
  await page.keyboard.press('Enter');
  await page.waitForSelector('#ask', { visible: true });
  await clickOn(page, '#ask-ok');
  await page.waitForFunction(() => !document.getElementById('gallery').open);
  assert.deepEqual(await page.evaluate(() => window.kelvo.layout()), coordinates(bytesOf(second)));

  await clickOn(page, '#undo');
  assert.deepEqual(await page.evaluate(() => window.kelvo.layout()), coordinates(bytesOf(first)));
  await clickOn(page, '#undo');
  assert.deepEqual(await page.evaluate(() => window.kelvo.layout()), shipped);
  await clickOn(page, '#redo');
  assert.deepEqual(await page.evaluate(() => window.kelvo.layout()), coordinates(bytesOf(first)));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the gallery speaks Russian, each layout by the Russian name and purpose its file gives', async () => {
  const page = await openStudio(session.browser, undefined, null, ['ru-RU', 'ru']);
  await openGallery(page);
  const shown = await page.$$eval('#gallery-items li', (items) => items.map((i) => [i.querySelector('h3').textContent,
    i.querySelector('p').textContent, i.querySelector('button').textContent]));
  const table = await page.evaluate(() => window.kelvoPage.textTables.ru.galleryChoose);
  assert.deepEqual(shown, files.map((file) => [said(file, 'name.ru'), said(file, 'for.ru'), table]));
  assert.ok(files.every((file) => said(file, 'name.ru') && said(file, 'for.ru')));
  await page.close();
});
