// The work goes to the browser's storage a short while after the last
// change and when the page is left, never while a drag goes on: a drag of
// many moves writes it once. The view (100% or HUD zoom, snapping, pairs,
// the selection) comes back with it on the next visit.
'use strict';
const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, pagePoint, whole } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const workKey = 'kelvo-studio.work';
const layout = (page) => page.evaluate(() => window.kelvo.layout());
const writes = (page) => page.evaluate(() => window.kelvoWrites.length);
const keptLayout = (page) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? '{}').layout, workKey);

test('a drag of many moves writes the work once, after it ends', async () => {
  const page = await openStudio(session.browser);
  // The first write of a visit is done: the page keeps what it shows.
  await page.waitForFunction((key) => localStorage.getItem(key) !== null, {}, workKey);
  await page.evaluate((key) => {
    window.kelvoWrites = [];
    const write = Storage.prototype.setItem;
    Storage.prototype.setItem = function setItem(name, value) {
      if (name === key) window.kelvoWrites.push(value);
      return write.call(this, name, value);
    };
  }, workKey);
  // The health bar's anchor (550, 22) is the pixel (1650, 53) at 1920 x 1080.
  const from = whole(await pagePoint(page, 1662, 60));
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let step = 1; step <= 40; ++step) await page.mouse.move(from.x - step * 3, from.y + step * 2);
  assert.equal(await writes(page), 0, 'written during the drag');
  await page.mouse.up();
  const dragged = await layout(page);
  assert.notEqual(dragged.healthBarX, 550);
  await page.waitForFunction(() => window.kelvoWrites.length > 0);
  // Leaving the page writes what is not written yet: nothing more.
  await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
  assert.equal(await writes(page), 1);
  assert.deepEqual(await keptLayout(page), Object.values(dragged));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the view comes back with the work: the zoom, snapping, pairs and the selection', async () => {
  const page = await openStudio(session.browser);
  await page.click('#hud-zoom');
  await page.click('#snap');
  await page.click('#move-pairs');
  // The health bar and, with Shift, the money: the rows of the layout table.
  await page.click('#layout-table tbody tr:nth-child(4) td');
  await page.keyboard.down('Shift');
  await page.click('#layout-table tbody tr:nth-child(8) td');
  await page.keyboard.up('Shift');
  const view = () => page.evaluate(() => ({
    zoom: document.getElementById('hud-zoom').checked, actual: document.getElementById('actual-size').checked,
    snap: document.getElementById('snap').checked, pairs: document.getElementById('move-pairs').checked,
    chosen: document.getElementById('screen').getAttribute('aria-activedescendant'),
    moving: [...document.querySelectorAll('#layout-table tbody tr.moving td:first-child')].map((c) => c.textContent),
  }));
  const chosen = await view();
  assert.deepEqual(chosen, { zoom: true, actual: false, snap: false, pairs: true, chosen: 'element-7',
    moving: ['Health bar', 'Health value', 'Money'] });
  await page.reload();
  await page.evaluate(() => window.kelvo.ready);
  assert.deepEqual(await view(), chosen);
  assert.deepEqual(page.errors, []);
  await page.close();
});
