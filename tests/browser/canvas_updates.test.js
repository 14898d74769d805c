// Kelvo Studio puts on its canvas only the box that changed since the frame
// the canvas shows: after any run of redraws the canvas must still hold
// the presented frame, every pixel of it.
'use strict';
const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, pagePoint } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

// The number of canvas pixels that differ from the frame the host presented last.
function pixelsOffFrame(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const { width, height } = canvas;
    const shown = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const frame = new Uint8Array(Module.HEAPU8.buffer, Module._studioFramePixels(), width * height * 4);
    let off = 0;
    for (let i = 0; i < shown.length; i += 4) {
      if (shown[i] !== frame[i] || shown[i + 1] !== frame[i + 1] || shown[i + 2] !== frame[i + 2]) off += 1;
    }
    return off;
  });
}

test('the canvas holds the presented frame after the HUD moves, the screen changes and frames go unshown', async () => {
  const page = await openStudio(session.browser);
  assert.equal(await pixelsOffFrame(page), 0);

  // Move mode: the whole HUD follows the mouse from corner to corner.
  await page.type('#chat-input', '/hudmove');
  await page.keyboard.press('Enter');
  for (const [x, y] of [[1700, 900], [100, 80], [960, 540], [1800, 60]]) {
    const point = await pagePoint(page, x, y);
    await page.mouse.move(point.x, point.y, { steps: 3 });
  }
  assert.equal(await pixelsOffFrame(page), 0, 'after move mode');

  // Another size and back: the whole canvas is put again.
  await page.select('#resolution', '800x600');
  await page.waitForFunction(() => document.getElementById('screen').width === 800);
  assert.equal(await pixelsOffFrame(page), 0, 'at 800 x 600');
  await page.select('#resolution', '1920x1080');
  await page.waitForFunction(() => document.getElementById('screen').width === 1920);
  assert.equal(await pixelsOffFrame(page), 0, 'back at 1920 x 1080');

  // The game ends and frames go by that the page never shows: the canvas,
  // behind by more than one present, takes the whole frame at the next.
  await page.evaluate(() => { window.kelvoPage.step('shutdown'); window.kelvoPage.step('frame', '2'); window.kelvo.redraw(); });
  assert.equal(await pixelsOffFrame(page), 0, 'after frames it did not show');
  assert.deepEqual(page.errors, []);
  await page.close();
});
