// Kelvo Studio refuses what kelvo-sim refuses, with the same limit
// (sim/limits.h, which the page reads from the program): a scenario, a
// kelvo.ini, an icon and a background picture of exactly their limit are
// taken by both, and one byte more is refused by both, naming the limit,
// before the page reads it or starts a worker for it.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, canvasPixel, solidPng, runSim, limitsOf, testFolder } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

// A small scenario, at a fixed time, padded with a comment to exactly size
// bytes; the same text is made in the page.
function paddedScenario(size) {
  const steps = 'set time 77265\nload\nmainloop\nframe\n';
  return `${steps}#${'x'.repeat(size - steps.length - 2)}\n`;
}

test('a scenario of exactly the limit runs as natively, and one byte more is refused as natively, with no worker', async (t) => {
  const work = testFolder(t);
  const page = await openStudio(session.browser);
  const limit = (await limitsOf(page)).scenarioBytes;
  await page.evaluate(() => {
    window.kelvoWorkers = 0;
    window.Worker = new Proxy(window.Worker, {
      construct(Made, args) {
        window.kelvoWorkers += 1;
        return new Made(...args);
      },
    });
  });
  const run = async (size) => {
    const file = path.join(work, `${size}.scn`);
    fs.writeFileSync(file, paddedScenario(size));
    assert.equal(fs.statSync(file).size, size);
    const native = runSim([file], work);
    const inPage = await page.evaluate(async (source, bytes) => {
      const { trace, snapshot, error } = await window.kelvo.runScenario((0, eval)(`(${source})`)(bytes));
      return { trace, snapshot: snapshot && snapshot.length, error, workers: window.kelvoWorkers };
    }, String(paddedScenario), size);
    return { file, native, inPage };
  };
  const at = await run(limit);
  assert.equal(at.native.status, 0, at.native.stderr);
  assert.equal(at.inPage.error, null);
  assert.equal(at.inPage.trace, at.native.stdout.toString('latin1'));
  assert.ok(at.inPage.snapshot > 0);
  assert.equal(at.inPage.workers, 1);
  const past = await run(limit + 1);
  assert.equal(past.native.status, 2);
  assert.equal(past.native.stderr.split('\n')[0],
    `kelvo-sim: cannot read the scenario ${past.file}: it is larger than ${limit} bytes`);
  assert.deepEqual(past.inPage, { trace: '', snapshot: null,
    error: `cannot read the scenario: it is larger than ${limit} bytes`, workers: 1 });
  assert.deepEqual(page.errors, []);
  await page.close();
});

// A picture padded with zeros to size bytes: both the page's loader and the
// runner's read a PNG up to its end chunk.
function paddedPng(rgba, size) {
  const png = solidPng(8, 8, rgba);
  return Buffer.concat([png, Buffer.alloc(size - png.length)]);
}

// Each file the page opens and kelvo-sim reads with a limit: its name, the
// page's file field, its limit, its bytes at a size, kelvo-sim's arguments
// for it, whether the page took it, kelvo-sim's refusal and the page's of
// size bytes.
const files = [
  { what: 'settings file', name: 'kelvo.ini', field: '#settings-file', limit: 'settingsBytes',
    bytes: (size) => {
      const entries = '[Health]\r\nhealthBarX=420\r\n';
      return Buffer.from(`${entries};${'x'.repeat(size - entries.length - 3)}\r\n`, 'latin1');
    },
    native: (file, work) => ['preview', '--settings', file, '-o', path.join(work, 'preview.png')],
    taken: () => window.kelvo.layout().healthBarX === 420,
    nativeRefusal: (file, size, limit) => `kelvo-sim: cannot read the settings file ${file}: it is larger than `
      + `${limit} bytes`,
    refusal: (size, limit) => `kelvo.ini was not opened: it is ${size} bytes, more than the ${limit} bytes a settings `
      + 'file may have.' },
  { what: 'icon', name: 'm4icon.png', field: '#icon-files', limit: 'iconBytes',
    bytes: (size) => paddedPng(0xFF00FFFF, size),
    native: (file, work) => ['preview', '--icons', path.dirname(file), '-o', path.join(work, 'preview.png')],
    taken: () => document.querySelector('#icon-list li.own .name')?.textContent === 'm4icon.png',
    nativeRefusal: (file, size, limit) => `kelvo-sim: --icons: ${file} is ${size} bytes, more than the ${limit} an `
      + 'icon may have',
    refusal: (size, limit) => `m4icon.png: not taken: it is ${size} bytes, more than the ${limit} an icon may have.` },
  { what: 'background picture', name: 'shot.png', field: '#backdrop-file', limit: 'backgroundBytes',
    bytes: (size) => paddedPng(0x00FF00FF, size),
    native: (file, work) => ['preview', '--background', file, '-o', path.join(work, 'preview.png')],
    taken: () => document.getElementById('backdrop-state').textContent.startsWith('shot.png'),
    nativeRefusal: (file, size, limit) => `kelvo-sim: --background: ${file} is ${size} bytes, more than the ${limit} a `
      + 'background may have',
    refusal: (size, limit) => `shot.png: not taken as the background: it is ${size} bytes, more than the ${limit} a `
      + 'background may have.' },
];

test('a kelvo.ini, an icon and a background of exactly their limit are taken as natively; one byte more is refused '
  + 'as natively, chosen or dropped, before it is read', async (t) => {
  const work = testFolder(t);
  const page = await openStudio(session.browser);
  const limits = await limitsOf(page);
  // The sizes of the files the page reads into memory.
  await page.evaluate(() => {
    window.kelvoRead = [];
    const read = Blob.prototype.arrayBuffer;
    Blob.prototype.arrayBuffer = function arrayBuffer() {
      window.kelvoRead.push(this.size);
      return read.call(this);
    };
  });
  for (const file of files) {
    const limit = limits[file.limit];
    for (const size of [limit, limit + 1]) {
      const place = path.join(work, `${file.limit}-${size}`);
      fs.mkdirSync(place);
      const chosen = path.join(place, file.name);
      fs.writeFileSync(chosen, file.bytes(size));
      assert.equal(fs.statSync(chosen).size, size);
      const native = runSim(file.native(chosen, place), place);
      await page.evaluate(() => document.getElementById('message-close').click());
      await (await page.$(file.field)).uploadFile(chosen);
      if (size === limit) {
        assert.equal(native.status, 0, `${file.what}: ${native.stderr}`);
        await page.waitForFunction(file.taken);
        continue;
      }
      assert.equal(native.status, 2, file.what);
      assert.equal(native.stderr.split('\n')[0], file.nativeRefusal(chosen, size, limit));
      const refusal = file.refusal(size, limit);
      await page.waitForFunction((text) => document.getElementById('message-text').textContent === text, {}, refusal);
      // Dropped on the page, the same.
      await page.evaluate(() => document.getElementById('message-close').click());
      await page.evaluate((name, bytes) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(bytes)], name));
        window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }, file.name, size);
      await page.waitForFunction((text) => document.getElementById('message-text').textContent === text, {}, refusal);
      assert.ok(await page.evaluate(file.taken), `${file.what}: the one at the limit stays`);
      assert.equal(await page.evaluate((s) => window.kelvoRead.includes(s), size), false, `${file.what} was read`);
    }
  }
  // The background at the limit is the picture behind the HUD.
  assert.equal(await canvasPixel(page, 10, 10), 0x00FF00);
  assert.deepEqual(page.errors, []);
  await page.close();
});
