// The page's checks of a picture, through the exports it calls
// (web/studio_exports.cpp): a file's first bytes refuse a bomb before the
// rest is copied in, the whole check refuses what the host would, each
// with its reason as JSON, and a refused background leaves the one before.
'use strict';
const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, solidPng, canvasPixel } = require('./studio_page.js');
const { pngHeader } = require('./picture_files.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

test('each check answers 1, or 0 with the refusal as JSON', async () => {
  const page = await openStudio(session.browser);
  const green = solidPng(64, 48, 0x00FF00FF);
  const cases = [
    { name: 'a bomb from its head', call: 'head', bytes: pngHeader(23170, 23170), use: 1,
      answer: { taken: 0, json: { reason: 'too-large', width: 23170, height: 23170 } } },
    { name: 'the head of a picture', call: 'head', bytes: green.subarray(0, 40), use: 1, answer: { taken: 1 } },
    { name: 'words', call: 'head', bytes: Buffer.from('not a picture'), use: 1,
      answer: { taken: 0, json: { reason: 'not-a-picture' } } },
    { name: 'a picture cut short', call: 'whole', bytes: green.subarray(0, green.length - 12), use: 0,
      answer: { taken: 0, json: { reason: 'cut-short' } } },
    { name: 'an icon too wide', call: 'whole', bytes: solidPng(2048, 16, 0xFFFFFFFF), use: 0,
      answer: { taken: 0, json: { reason: 'too-large', width: 2048, height: 16 } } },
    { name: 'an icon', call: 'whole', bytes: green, use: 0, answer: { taken: 1 } },
    { name: 'a background', call: 'backdrop', bytes: green, answer: { taken: 1 } },
    { name: 'a background refused', call: 'backdrop', bytes: pngHeader(23170, 23170),
      answer: { taken: 0, json: { reason: 'too-large', width: 23170, height: 23170 } } },
  ];
  for (const c of cases) {
    const answer = await page.evaluate((call, bytes, use) => {
      const data = Uint8Array.from(bytes);
      const taken = window.kelvoPage.withBytes(data, (at, size) => (call === 'head' ? Module._studioCheckPictureHead(at, size, use)
        : call === 'whole' ? Module._studioCheckPicture(at, size, use) : Module._studioSetBackdrop(at, size)));
      return taken === 1 ? { taken } : { taken, json: JSON.parse(window.kelvoPage.resultText()) };
    }, c.call, [...c.bytes], c.use ?? 0);
    assert.deepEqual(answer, c.answer, c.name);
  }
  // The refused background left the one before it.
  await page.evaluate(() => window.kelvo.redraw());
  assert.equal(await canvasPixel(page, 100, 100), 0x00FF00);
  assert.deepEqual(page.errors, []);
  await page.close();
});
