// Undo and Redo take back every kind of edit the designer makes, each one
// step: a coordinate, a game value, the fixed clock, the clock's switch,
// an icon and the background; and a new edit after an Undo cuts Redo off.
'use strict';
const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, canvasPixel, clickOn, dropFiles, selectAllAndType, solidPng } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const value = (page, selector) => page.$eval(selector, (e) => (e.type === 'checkbox' ? e.checked : e.value));
// At 1920 x 1080 the weapon icon (503, 12) is 128 pixels square at (1509, 29).
const iconPixel = (page) => canvasPixel(page, 1509 + 64, 29 + 64);
const statusText = (page) => page.$eval('#status', (s) => s.textContent);
async function openPanel(page, inner) {
  if (!(await page.$eval(inner, (e) => e.closest('details').open))) await clickOn(page, `details:has(${inner}) > summary`);
}
async function typeInChat(page, text) {
  await page.type('#chat-input', text);
  await page.keyboard.press('Enter');
}

// Each kind of edit: how it is made, and what the page shows of it.
const kinds = [
  { what: 'a coordinate', shown: (page) => page.evaluate(() => window.kelvo.layout().moneyX),
    async edit(page) {
      await selectAllAndType(page, 'input[aria-label="Money X"]', '600');
      await page.keyboard.press('Enter');
    } },
  { what: 'a game value', shown: (page) => value(page, '#set-money'),
    async edit(page) {
      await selectAllAndType(page, '#set-money', '777');
      await page.keyboard.press('Enter');
    } },
  { what: 'the fixed clock', shown: (page) => value(page, '#set-time input[type="checkbox"]'),
    async edit(page) {
      await openPanel(page, '#set-time');
      await clickOn(page, '#set-time input[type="checkbox"]');
    } },
  { what: 'the clock\'s switch', shown: async (page) => /clock off/.test(await statusText(page)),
    edit: (page) => typeInChat(page, '/hudtime') },
  { what: 'an icon', shown: (page) => iconPixel(page),
    async edit(page) {
      await dropFiles(page, [{ name: 'm4icon.png', bytes: solidPng(128, 128, 0x00FFFFFF), type: 'image/png' }]);
      await page.waitForFunction(() => document.querySelector('#icon-list li.own'));
    } },
  { what: 'the background', shown: (page) => canvasPixel(page, 10, 10),
    async edit(page) {
      await dropFiles(page, [{ name: 'shot.png', bytes: solidPng(64, 36, 0xFF0000FF), type: 'image/png' }]);
      await page.waitForFunction(() => !document.getElementById('remove-backdrop').disabled);
    } },
  // Last: with the menu open the HUD is not drawn.
  { what: 'a flag of the game', shown: (page) => value(page, '#set-menu'), edit: (page) => clickOn(page, '#set-menu') },
];

test('each kind of edit is one step that Undo takes back and Redo brings again', async () => {
  const page = await openStudio(session.browser);
  const before = [];
  const after = [];
  for (const kind of kinds) {
    before.push(await kind.shown(page));
    await kind.edit(page);
    after.push(await kind.shown(page));
    assert.notDeepEqual(after.at(-1), before.at(-1), `${kind.what} changed`);
  }
  // Back through them, newest first, each alone.
  for (let i = kinds.length - 1; i >= 0; --i) {
    await clickOn(page, '#undo');
    assert.deepEqual(await kinds[i].shown(page), before[i], `Undo: ${kinds[i].what}`);
    for (let j = 0; j < i; ++j) assert.deepEqual(await kinds[j].shown(page), after[j], `Undo ${kinds[i].what}: ${kinds[j].what}`);
  }
  assert.equal(await page.$eval('#undo', (b) => b.disabled), true);
  for (let i = 0; i < kinds.length; ++i) {
    await clickOn(page, '#redo');
    assert.deepEqual(await kinds[i].shown(page), after[i], `Redo: ${kinds[i].what}`);
  }
  assert.equal(await page.$eval('#redo', (b) => b.disabled), true);
  // A new edit after an Undo cuts Redo off.
  await clickOn(page, '#undo');
  assert.equal(await page.$eval('#redo', (b) => b.disabled), false);
  await selectAllAndType(page, 'input[aria-label="Money X"]', '610');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#redo', (b) => b.disabled), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});
