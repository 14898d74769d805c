// Kelvo Studio's Align, Equal gaps, locks and Mend all, on the boxes the
// plugin draws: real clicks and keys, on the 640 × 448 screen, where a
// layout unit is a screen pixel.
'use strict';
const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { clickOn, dragOnCanvas, openBrowser, openStudio, selectAllAndType } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const layout = (page) => page.evaluate(() => window.kelvo.layout());
const box = (page, index) => page.evaluate((i) => window.kelvoPage.elementBox(i), index);
const boxes = (page, indices) => Promise.all(indices.map((i) => box(page, i)));
const message = (page) => page.$eval('#message', (m) => (m.hidden ? '' : m.querySelector('#message-text').textContent));
const undoDisabled = (page) => page.$eval('#undo', (button) => button.disabled);
const focusedIs = (page, selector) => page.evaluate((s) => document.activeElement === document.querySelector(s), selector);
const money = 7;
const clock = 10;
const weaponIcon = 11;
const ammo = 12;

async function withKey(page, key, action) {
  await page.keyboard.down(key);
  await action();
  await page.keyboard.up(key);
}

const undo = (page) => withKey(page, 'Control', () => page.keyboard.press('z'));

async function smallScreen() {
  const page = await openStudio(session.browser);
  await page.select('#resolution', '640x448');
  return page;
}

// The elements chosen by their rows of the layout table: a click, then Shift+clicks.
async function chooseRows(page, indices) {
  const row = (i) => `#layout-table tbody tr:nth-child(${i + 1}) td:first-child`;
  await clickOn(page, row(indices[0]));
  for (const i of indices.slice(1)) await withKey(page, 'Shift', () => clickOn(page, row(i)));
  assert.deepEqual(await page.evaluate(() => window.kelvoPage.state().view.selection), indices);
}

async function setCoordinate(page, entry, value) {
  await selectAllAndType(page, `#layout-table input[data-entry="${entry}"]`, String(value));
  await page.keyboard.press('Tab');
}

const edges = {
  left: (b) => b.x, right: (b) => b.x + b.w, top: (b) => b.y, bottom: (b) => b.y + b.h,
  across: (b) => 2 * b.x + b.w, down: (b) => 2 * b.y + b.h,
};

test('each alignment puts the drawn edges or middles of three elements on one line, in one Undo step', async () => {
  const page = await smallScreen();
  const start = await layout(page);
  await chooseRows(page, [money, weaponIcon, ammo]);
  for (const kind of Object.keys(edges)) {
    await clickOn(page, `[data-align="${kind}"]`);
    // Twice the middle, to stay in whole pixels; a pixel apart at most where the sizes' parities differ.
    const lines = (await boxes(page, [money, weaponIcon, ammo])).map(edges[kind]);
    const spread = Math.max(...lines) - Math.min(...lines);
    assert.ok(['across', 'down'].includes(kind) ? spread <= 1 : spread === 0, `${kind}: ${lines}`);
    assert.notDeepEqual(await layout(page), start, kind);
    await undo(page);
    assert.deepEqual(await layout(page), start, `${kind}: one Undo`);
    assert.equal(await undoDisabled(page), true, `${kind}: one step`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('equal gaps across and down: the outermost stay, the gaps drawn alike, in one Undo step', async () => {
  const page = await smallScreen();
  const start = await layout(page);
  const chosen = [money, clock, weaponIcon, ammo];
  await chooseRows(page, chosen);
  for (const [axis, name] of [[0, 'Across'], [1, 'Down']]) {
    const span = (b) => (axis ? [b.y, b.h] : [b.x, b.w]);
    const before = (await boxes(page, chosen)).map(span).sort((a, b) => a[0] - b[0]);
    await clickOn(page, `[data-distribute="${axis}"]`);
    const spans = (await boxes(page, chosen)).map(span).sort((a, b) => a[0] - b[0]);
    const gaps = spans.slice(1).map(([at], k) => at - spans[k][0] - spans[k][1]);
    assert.ok(Math.max(...gaps) - Math.min(...gaps) <= 1, `${name}: ${gaps}`);
    assert.deepEqual([spans[0], spans[spans.length - 1]], [before[0], before[before.length - 1]], `${name}: the outermost`);
    assert.match(await message(page), new RegExp(`Equal gaps ${name.toLowerCase()} between`));
    await undo(page);
    assert.deepEqual(await layout(page), start, `${name}: one Undo`);
    assert.equal(await undoDisabled(page), true, `${name}: one step`);
  }
  await page.close();
});

test('a locked element is not dragged, nudged or aligned, shows so, keeps its lock, and the lock is one Undo step', async () => {
  const page = await smallScreen();
  const start = await layout(page);
  await clickOn(page, '#layout-table input[aria-label="Lock Money"]');
  assert.deepEqual(await page.evaluate(() => window.kelvoPage.lockedElements()), ['money']);
  assert.equal(await page.$eval('#lock-marks', (marks) => marks.children.length), 1);
  assert.equal(await page.$eval(`#element-${money}`, (option) => option.textContent), 'Money (locked)');

  // A drag from the middle of its box, then the arrow keys on what the press chose.
  const b = await box(page, money);
  const middle = [Math.floor(b.x + b.w / 2), Math.floor(b.y + b.h / 2)];
  await dragOnCanvas(page, middle, [middle[0] - 60, middle[1] + 80]);
  assert.deepEqual(await layout(page), start);
  assert.match(await message(page), /Money is locked/);
  await page.keyboard.press('ArrowRight');
  await withKey(page, 'Shift', () => page.keyboard.press('ArrowDown'));
  assert.deepEqual(await layout(page), start);

  // Aligned with two others, it stays and they line up between themselves.
  await chooseRows(page, [money, weaponIcon, ammo]);
  await clickOn(page, '[data-align="left"]');
  const now = await layout(page);
  assert.deepEqual([now.moneyX, now.moneyY], [start.moneyX, start.moneyY]);
  const [icon, count] = await boxes(page, [weaponIcon, ammo]);
  assert.equal(icon.x, count.x);
  assert.match(await message(page), /Locked, left as they are: Money\./);
  // With one other alone there is nothing to line up, and the page says why.
  await chooseRows(page, [money, clock]);
  await clickOn(page, '[data-align="right"]');
  assert.equal(await message(page), 'Select at least 2 elements that can move. Locked, left as they are: Money.');
  assert.deepEqual(await layout(page), now);

  // The lock is kept with the work.
  await page.reload();
  await page.evaluate(() => window.kelvo.ready);
  assert.equal(await page.$eval('#layout-table input[aria-label="Lock Money"]', (box) => box.checked), true);
  await page.focus('#status');
  await undo(page);
  await undo(page);
  assert.equal(await page.$eval('#layout-table input[aria-label="Lock Money"]', (box) => box.checked), false);
  assert.deepEqual(await page.evaluate(() => window.kelvoPage.lockedElements()), []);
  assert.deepEqual(await layout(page), start);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('from the keyboard alone: three elements selected on the picture, then aligned', async () => {
  const page = await smallScreen();
  const start = await layout(page);
  await page.focus('#status');
  for (let presses = 0; presses < 40 && !await focusedIs(page, '#screen'); ++presses) await page.keyboard.press('Tab');
  assert.equal(await focusedIs(page, '#screen'), true);
  for (let i = 0; i < money; ++i) await page.keyboard.press('ArrowDown');
  // Shift+arrows walk the list, Shift+Space adds what it is on.
  for (const index of [clock, ammo]) {
    await withKey(page, 'Shift', async () => {
      while (await page.$eval('#screen', (c) => c.getAttribute('aria-activedescendant')) !== `element-${index}`) {
        await page.keyboard.press('ArrowDown');
      }
      await page.keyboard.press(' ');
    });
  }
  assert.equal(await page.$eval('#announce', (region) => region.textContent), 'Ammo added to the selection; 3 selected');
  assert.deepEqual(await page.$$eval('#screen [aria-selected="true"]', (options) => options.map((o) => o.textContent)),
    ['Money', 'Clock', 'Ammo']);
  assert.deepEqual(await layout(page), start);
  for (let presses = 0; presses < 20 && !await focusedIs(page, '[data-align="top"]'); ++presses) {
    await page.keyboard.press('Tab');
  }
  await page.keyboard.press('Enter');
  const tops = (await boxes(page, [money, clock, ammo])).map((b) => b.y);
  assert.equal(new Set(tops).size, 1, `${tops}`);
  await undo(page);
  assert.deepEqual(await layout(page), start);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Mend all brings two elements off the screen inside in one Undo step, and leaves a locked one', async () => {
  const page = await smallScreen();
  // The money past the right edge, the ammo above the top, the clock far right and locked.
  const entries = (index) => [2 * index, 2 * index + 1];
  await setCoordinate(page, entries(money)[0], 700);
  await setCoordinate(page, entries(ammo)[1], -40);
  await setCoordinate(page, entries(clock)[0], 900);
  await clickOn(page, '#layout-table input[aria-label="Lock Clock"]');
  const start = await layout(page);
  assert.match(await page.$eval('#mend-all', (button) => button.textContent), /640 × 448/);
  await clickOn(page, '#mend-all');
  for (const b of await boxes(page, [money, ammo])) {
    assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.w <= 640 && b.y + b.h <= 448, JSON.stringify(b));
  }
  const mended = await layout(page);
  assert.equal(mended.timeX, 900);
  assert.equal(await message(page), 'Brought inside at 640 × 448: Money, Ammo. Locked, left off the screen: Clock.');
  await page.focus('#status');
  await undo(page);
  assert.deepEqual(await layout(page), start);
  assert.deepEqual(page.errors, []);
  await page.close();
});
