// Kelvo Studio's snapping and guides, several elements moved at once, and a
// bar moved with its value: real mouse and keyboard events at whole CSS
// pixels, on the 640 × 448 screen, where a layout unit is a screen pixel.
'use strict';
const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, pagePoint, whole } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const layout = (page) => page.evaluate(() => window.kelvo.layout());
const box = (page, index) => page.evaluate((i) => window.kelvoPage.elementBox(i), index);
// Where a guide lies over the picture, in canvas pixels; null when hidden.
const guide = (page, id) => page.$eval(`#${id}`, (line, across) => {
  if (line.hidden) return null;
  const canvas = document.getElementById('screen');
  const picture = canvas.getBoundingClientRect();
  const at = line.getBoundingClientRect();
  const scale = picture.width / canvas.width;
  return Math.round(across ? (at.left - picture.left) / scale : (at.top - picture.top) / scale);
}, id === 'guide-x');
const money = 7;
const healthBar = 3;
const healthValue = 4;
const weaponIcon = 11;

// The page on the small screen, with the weapon icon and the money moved
// away from the rest of the HUD, by typing into the layout's fields.
async function openSmallScreen() {
  const page = await openStudio(session.browser);
  await page.select('#resolution', '640x448');
  for (const [entry, value] of [[22, 300], [23, 300], [14, 100], [15, 300]]) {
    // Selected from the page: a triple click selects a field's text in
    // Chromium only.
    const field = `#layout-table input[data-entry="${entry}"]`;
    await page.click(field);
    await page.$eval(field, (input) => input.select());
    await page.keyboard.type(String(value));
    await page.keyboard.press('Tab');
  }
  // The arrow keys nudge once no field has the focus.
  await page.click('#status');
  assert.deepEqual([(await layout(page)).fistX, (await layout(page)).moneyY], [300, 300]);
  return page;
}

// The whole CSS pixel over a canvas pixel.
async function over(page, x, y) {
  return whole(await pagePoint(page, x, y));
}

// A press in the middle of an element's box, a move by (dx, dy) canvas
// pixels in steps, and the release after `during` has looked at the page.
async function dragElement(page, index, dx, dy, during = async () => {}) {
  const b = await box(page, index);
  const x = Math.floor(b.x + b.w / 2);
  const y = Math.floor(b.y + b.h / 2);
  const start = await over(page, x, y);
  const end = await over(page, x + dx, y + dy);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(end.x, end.y, { steps: 5 });
  await during();
  await page.mouse.up();
}

async function withKey(page, key, action) {
  await page.keyboard.down(key);
  await action();
  await page.keyboard.up(key);
}

// A click in the middle of an element's box.
async function clickElement(page, index) {
  const b = await box(page, index);
  const point = await over(page, Math.floor(b.x + b.w / 2), Math.floor(b.y + b.h / 2));
  await page.mouse.click(point.x, point.y);
}

async function shiftClick(page, index) {
  await withKey(page, 'Shift', () => clickElement(page, index));
}

async function undo(page) {
  await withKey(page, 'Control', () => page.keyboard.press('z'));
}

test('a drag that ends near another element\'s edge lands on it, with the guide shown; Alt drags freely', async () => {
  const page = await openSmallScreen();
  const before = await layout(page);
  const icon = await box(page, weaponIcon);
  const edge = icon.x + icon.w;
  const from = await box(page, money);
  assert.ok(edge > from.x + from.w);
  const scale = await page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().width / canvas.width);
  // Two pixels right of the icon's right edge: within 6 pixels of the page.
  assert.ok(2 * scale < 6);
  await dragElement(page, money, edge + 2 - from.x, 0, async () => {
    assert.equal(await guide(page, 'guide-x'), edge);
  });
  assert.equal(await guide(page, 'guide-x'), null);
  assert.equal((await layout(page)).moneyX, edge);
  assert.equal((await box(page, money)).x, edge);
  assert.equal((await layout(page)).moneyY, before.moneyY);

  await undo(page);
  assert.deepEqual(await layout(page), before);
  await withKey(page, 'Alt', () => dragElement(page, money, edge + 2 - from.x, 0, async () => {
    assert.equal(await guide(page, 'guide-x'), null);
  }));
  assert.equal((await layout(page)).moneyX, edge + 2);

  // A nudge by 10 that would pass the edge by 2 pixels stops on it; the
  // next nudge leaves it.
  await withKey(page, 'Alt', () => dragElement(page, money, 6, 0));
  assert.equal((await layout(page)).moneyX, edge + 8);
  await withKey(page, 'Shift', () => page.keyboard.press('ArrowLeft'));
  assert.equal((await layout(page)).moneyX, edge);
  assert.equal(await guide(page, 'guide-x'), edge);
  // The guide goes with an Undo.
  await undo(page);
  assert.equal((await layout(page)).moneyX, edge + 8);
  assert.equal(await guide(page, 'guide-x'), null);
  await withKey(page, 'Shift', () => page.keyboard.press('ArrowLeft'));
  await page.keyboard.press('ArrowLeft');
  assert.equal((await layout(page)).moneyX, edge - 1);
  assert.equal(await guide(page, 'guide-x'), null);
  // With Snap off a nudge by 10 passes the edge.
  await page.click('#snap');
  await page.click('#status');
  await withKey(page, 'Shift', () => page.keyboard.press('ArrowRight'));
  assert.equal((await layout(page)).moneyX, edge + 9);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Shift-click selects two elements: a drag and the keys move both, each move one step to undo', async () => {
  const page = await openSmallScreen();
  const before = await layout(page);
  await clickElement(page, healthBar);
  await shiftClick(page, money);
  assert.equal(await page.$eval('#selection-outlines', (outlines) => outlines.children.length), 1);
  assert.equal(await page.$eval('#outline', (outline) => outline.hidden), false);

  // Both by the same layout units, where no guide is near either.
  await dragElement(page, healthBar, -140, 94);
  const dragged = await layout(page);
  assert.deepEqual([dragged.moneyX - before.moneyX, dragged.moneyY - before.moneyY], [-140, 94]);
  assert.deepEqual([dragged.healthBarX - before.healthBarX, dragged.healthBarY - before.healthBarY], [-140, 94]);
  assert.equal(await page.$eval('#selection-outlines', (outlines) => outlines.children.length), 1);

  // The arrow keys off the picture, and the picture's pick-up, move both.
  await page.keyboard.press('ArrowDown');
  await withKey(page, 'Shift', () => page.keyboard.press('ArrowDown'));
  let now = await layout(page);
  assert.deepEqual([now.moneyY, now.healthBarY], [dragged.moneyY + 11, dragged.healthBarY + 11]);
  await page.focus('#screen');
  await page.keyboard.press('Enter');
  assert.match(await page.$eval('#announce', (region) => region.textContent), /^Health bar and 1 more picked up/);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');
  now = await layout(page);
  assert.deepEqual([now.moneyX, now.healthBarX], [dragged.moneyX + 2, dragged.healthBarX + 2]);

  // One Undo a move: the pick-up, the two nudges, the drag.
  for (const expected of [[dragged.moneyY + 11, dragged.moneyX], [dragged.moneyY + 1, dragged.moneyX],
    [dragged.moneyY, dragged.moneyX]]) {
    await undo(page);
    now = await layout(page);
    assert.deepEqual([now.moneyY, now.moneyX], expected);
    assert.equal(now.healthBarY - now.moneyY, before.healthBarY - before.moneyY);
  }
  await undo(page);
  assert.deepEqual(await layout(page), before);

  // Shift-click on a selected element takes it out; a plain click on one
  // of several chooses it alone.
  await shiftClick(page, money);
  assert.equal(await page.$eval('#selection-outlines', (outlines) => outlines.children.length), 0);
  await shiftClick(page, money);
  await shiftClick(page, weaponIcon);
  assert.equal(await page.$eval('#selection-outlines', (outlines) => outlines.children.length), 2);
  await clickElement(page, weaponIcon);
  assert.equal(await page.$eval('#selection-outlines', (outlines) => outlines.children.length), 0);
  assert.deepEqual(await layout(page), before);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('with "Bars with their values" a bar and its value move as a pair', async () => {
  const page = await openSmallScreen();
  const before = await layout(page);
  await page.click('#move-pairs');
  await clickElement(page, healthBar);
  assert.equal(await page.$eval('#selection-outlines', (outlines) => outlines.children.length), 1);
  await withKey(page, 'Alt', () => dragElement(page, healthBar, -200, 150));
  let now = await layout(page);
  assert.deepEqual([now.healthBarX, now.healthBarY, now.healthLabelX, now.healthLabelY],
    [before.healthBarX - 200, before.healthBarY + 150, before.healthLabelX - 200, before.healthLabelY + 150]);
  assert.deepEqual([now.armourBarX, now.armourLabelX], [before.armourBarX, before.armourLabelX]);
  // The arrow buttons move the pair too; without the toggle, the bar alone.
  await page.click('#nudges button[aria-label="Up"]');
  now = await layout(page);
  assert.deepEqual([now.healthBarY, now.healthLabelY], [before.healthBarY + 149, before.healthLabelY + 149]);
  await page.click('#move-pairs');
  await page.click('#nudges button[aria-label="Up"]');
  now = await layout(page);
  assert.deepEqual([now.healthBarY, now.healthLabelY], [before.healthBarY + 148, before.healthLabelY + 149]);
  assert.deepEqual(page.errors, []);
  await page.close();
});
