// Kelvo Studio and kelvo-sim answer the same at each picture limit
// (sim/limits.h, which the page reads from the program) and one past it:
// an icon of the largest side, a background of the most pixels, a scenario
// that writes icons at the limit and past it, and the icons of one folder
// together. What is taken is taken by both; what is refused is refused by
// both in the same words.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const {
  openBrowser, openStudio, canvasPixel, runSim, runNative, quotedBytes, refusedWords, testFolder, limitsOf,
  chooseFiles, previewBackground, previewIcon,
} = require('./studio_page.js');
const { solidPng, greyPng, greyPngOfPixels } = require('./picture_files.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const ownIcons = (page) => page.$$eval('#icon-list li.own .name', (l) => l.map((n) => n.textContent).sort().join());

test('an icon of the largest side is taken by --icons and the page; one pixel wider or higher is refused by both '
  + 'in the same words', async (t) => {
  const work = testFolder(t);
  const page = await openStudio(session.browser);
  const side = (await limitsOf(page)).iconSide;
  for (const [width, height] of [[side, side], [side + 1, 1], [1, side + 1]]) {
    const { file, native } = previewIcon(work, `${width}x${height}`, 'm4icon.png', greyPng(width, height, 0x80));
    const said = await chooseFiles(page, '#icon-files', file);
    if (width === side && height === side) {
      assert.equal(native.status, 0, native.stderr);
      assert.equal(said, 'The game loaded m4icon.png.');
      // The weapon's icon, drawn 128 pixels square at 1920 x 1080.
      assert.equal(await canvasPixel(page, 1509 + 64, 29 + 64), 0x808080);
    } else {
      assert.equal(native.status, 2, `${width} x ${height}`);
      assert.equal(said, `m4icon.png: not taken: it ${refusedWords(native.stderr, '--icons', file)}.`);
    }
    assert.equal(await ownIcons(page), 'm4icon.png', `${width} x ${height}: the icon at the limit stays`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a background of the most pixels is taken by --background and the page; one pixel more is refused by both in '
  + 'the same words', async (t) => {
  const work = testFolder(t);
  const page = await openStudio(session.browser);
  const largest = (await limitsOf(page)).backgroundPixels;
  for (const pixels of [largest, largest + 1]) {
    const picture = greyPngOfPixels(pixels, 0x80);
    const name = `${picture.width}x${picture.height}.png`;
    const { file, native } = previewBackground(work, name, picture.bytes);
    const said = await chooseFiles(page, '#backdrop-file', file);
    if (pixels === largest) {
      assert.equal(native.status, 0, native.stderr);
      assert.equal(said, `${name} is the background.`);
    } else {
      assert.equal(native.status, 2, `${picture.width} x ${picture.height}`);
      const words = refusedWords(native.stderr, '--background', file);
      assert.equal(said, `${name}: not taken as the background: it ${words}.`);
    }
    // The background at the limit stays behind the HUD.
    assert.equal(await canvasPixel(page, 100, 100), 0x808080, `${picture.width} x ${picture.height}`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a scenario that writes icons of the largest side and one pixel past it gives kelvo-sim\'s trace, the host\'s '
  + 'notes included', async (t) => {
  const page = await openStudio(session.browser);
  const side = (await limitsOf(page)).iconSide;
  const icons = { 'fist.png': [side, side], 'm4icon.png': [side + 1, 1], 'star.png': [1, side + 1] };
  const writes = Object.entries(icons).map(([name, [width, height]]) => `write SAMPFUNCS\\weapons_icons\\${name} `
    + `${quotedBytes(greyPng(width, height, 0x80))}\n`);
  const scenario = `${writes.join('')}set time 77265\nload\nmainloop\nframe\n`;
  const native = runNative(scenario);
  t.after(() => fs.rmSync(native.work, { recursive: true, force: true }));
  const trace = native.trace.toString('latin1');
  const notes = trace.split('\n').filter((line) => line.includes(' is not loaded: '));
  assert.deepEqual(notes, ['m4icon.png', 'star.png'].map((name) => {
    const [width, height] = icons[name];
    return `## "SAMPFUNCS\\\\weapons_icons\\\\${name}" is not loaded: it is ${width} x ${height} pixels, wider or `
      + `higher than the ${side} x ${side} an icon may have`;
  }));
  assert.match(trace, /LoadTextureFromFile\("SAMPFUNCS\\\\weapons_icons\\\\fist\.png"\) -> texture#\d+\n/);
  const inPage = await page.evaluate(async (text) => {
    const { trace: pageTrace, error } = await window.kelvo.runScenario(text);
    return { trace: pageTrace, error };
  }, scenario);
  assert.equal(inPage.error, null);
  assert.equal(inPage.trace, trace);
  await page.close();
});

test('the designer\'s icons together are taken up to the limit of one --icons folder, and one byte past it is '
  + 'refused by name with that limit, as --icons refuses the folder', async (t) => {
  const work = testFolder(t);
  const page = await openStudio(session.browser);
  const limits = await limitsOf(page);
  // Icons as large as one may be, and the last one to make up the limit.
  const small = solidPng(8, 8, 0xFF00FFFF);
  const names = ['fist.png', 'm4icon.png', 'star.png', 'colt45icon.png', 'desert_eagleicon.png'];
  const sizes = [];
  for (let left = limits.iconFolderBytes - small.length; left > 0; left -= sizes.at(-1)) {
    sizes.push(Math.min(limits.iconBytes, left));
  }
  sizes.push(small.length);
  assert.ok(sizes.length <= names.length, 'names enough');
  const padded = (size) => Buffer.concat([small, Buffer.alloc(size - small.length)]);
  for (const extra of [0, 1]) {
    const folder = path.join(work, `past-${extra}`);
    fs.mkdirSync(folder);
    const files = sizes.map((size, i) => {
      const file = path.join(folder, names[i]);
      fs.writeFileSync(file, padded(size + (i === sizes.length - 1 ? extra : 0)));
      return file;
    });
    const native = runSim(['preview', '--icons', folder, '-o', path.join(work, 'out.png')], work);
    if (!extra) {
      assert.equal(native.status, 0, native.stderr);
      assert.equal(await chooseFiles(page, '#icon-files', ...files),
        `The game loaded ${names.slice(0, sizes.length).join(', ')}.`);
      continue;
    }
    const total = limits.iconFolderBytes + 1;
    const words = `${total} bytes together, more than the ${limits.iconFolderBytes} the icons of one folder may have`;
    assert.equal(native.status, 2);
    assert.equal(native.stderr.split('\n')[0], `kelvo-sim: --icons: the icons in ${folder} are ${words}`);
    const last = files.at(-1);
    assert.equal(await chooseFiles(page, '#icon-files', last),
      `${path.basename(last)}: not taken: your icons would be ${words}.`);
  }
  assert.equal(await ownIcons(page), names.slice(0, sizes.length).sort().join());
  assert.deepEqual(page.errors, []);
  await page.close();
});
