// Kelvo Studio refuses a picture as kelvo-sim refuses it, in the same
// words, and a refused picture costs it nothing: a bomb chosen or dropped
// as the background or as an icon is refused by name with its reason, from
// its first bytes where they show it (the rest never copied into the
// program), the program's memory grows by no more than about twice the
// file, an icon never reaches the game folder, an allocation the program
// cannot make writes nothing over the game's memory, and a file the
// browser cannot read is said in words, never thrown.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const {
  openBrowser, openStudio, browserPicture, canvasPixel, dropFiles, refusedWords, testFolder, limitsOf, chooseFiles,
  previewBackground, previewIcon,
} = require('./studio_page.js');
const { solidPng, zerosPng, withFrameSize, withFrameMarker } = require('./picture_files.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

// What a refused picture may cost the program's memory at most.
const allowance = (bytes) => 2 * bytes.length + 1024 * 1024;

// The bombs and broken files, each as a background (name.jpg or .png) and
// as the icon fist.png: what it is, its bytes (from the browser's JPEG of
// 40 x 30), and whether its first bytes already show the reason.
const broken = (jpeg) => {
  const green = solidPng(64, 48, 0x00FF00FF);
  const damaged = solidPng(8, 8, 0xFF0000FF);
  // The zlib stream's first bytes: no zlib header.
  damaged.fill(0x55, 41, 45);
  return [
    { what: 'a JPEG declaring 16000 x 16000', name: 'bomb.jpg', bytes: withFrameSize(jpeg, 16000, 16000), head: true },
    { what: 'a PNG declaring 23170 x 23170, its zeros compressed', name: 'bomb.png',
      bytes: zerosPng(23170, 23170, 23170 * (1 + 23170 * 4)), head: true },
    { what: 'a grey PNG declaring 23170 x 23170', name: 'grey.png',
      bytes: zerosPng(23170, 23170, 23170 * 23171, 0), head: true },
    { what: 'a 1 x 1 PNG whose data inflates to 128 MiB', name: 'inflating.png', bytes: zerosPng(1, 1, 2 ** 27),
      head: false },
    { what: 'an arithmetic-coded JPEG', name: 'arithmetic.jpg', bytes: withFrameMarker(jpeg, 0xC9), head: true },
    { what: 'a JPEG cut short', name: 'cut.jpg', bytes: jpeg.subarray(0, jpeg.length - 40), head: false },
    { what: 'a PNG cut short', name: 'cut.png', bytes: green.subarray(0, green.length - 12), head: false },
    { what: 'a PNG of 2048 x 16', name: 'wide.png', bytes: solidPng(2048, 16, 0xFFFFFFFF), head: true },
    { what: 'a PNG whose data is no zlib stream', name: 'damaged.png', bytes: damaged, head: false },
    { what: 'words', name: 'notes.jpg', bytes: Buffer.from('not a picture at all\n'), head: true },
  ];
};

async function message(page) {
  return page.evaluate(() => (document.getElementById('message').hidden ? ''
    : document.getElementById('message-text').textContent));
}

// The page once its checker has settled and its frames have all their
// buffers (the clock's redraw must not make one meanwhile), with the size
// of the program's memory and the largest block the page asks of it noted
// from here on. The memory grows by a fifth at the least, more than a
// small file's allowance: room for the allowance is made first, so that it
// grows only when the page takes more.
async function watchMemory(page, bytes) {
  await page.waitForFunction(() => !window.kelvoPage.checkPending());
  await page.evaluate((room) => {
    for (let frame = 0; frame < 3; ++frame) window.kelvo.redraw();
    Module._free(Module._malloc(room));
    window.kelvoHeap = Module.HEAPU8.buffer.byteLength;
    window.kelvoLargestBlock = 0;
    if (window.kelvoMalloc) return;
    window.kelvoMalloc = Module._malloc;
    Module._malloc = (size) => {
      window.kelvoLargestBlock = Math.max(window.kelvoLargestBlock, size);
      return window.kelvoMalloc(size);
    };
  }, allowance(bytes));
}

// How the program's memory grew since watchMemory, and the largest block.
const memory = (page) => page.evaluate(() => ({ growth: Module.HEAPU8.buffer.byteLength - window.kelvoHeap,
  largest: window.kelvoLargestBlock, head: window.kelvoPage.pictureHeadBytes }));

function assertCheap(cost, c) {
  assert.ok(cost.growth <= allowance(c.bytes), `${c.what}: the memory grew by ${cost.growth} bytes`);
  if (c.head) assert.ok(cost.largest <= cost.head, `${c.what}: the page copied ${cost.largest} bytes in`);
}

test('a bomb or a broken file as the background is refused by name as --background refuses it, and costs nothing',
  async (t) => {
    const work = testFolder(t);
    const page = await openStudio(session.browser);
    const cases = broken(await browserPicture(page, 'image/jpeg')).filter((c) => c.name !== 'wide.png');
    const green = path.join(work, 'green.png');
    fs.writeFileSync(green, solidPng(64, 48, 0x00FF00FF));
    assert.equal(await chooseFiles(page, '#backdrop-file', green), 'green.png is the background.');
    for (const c of cases) {
      const { file, native } = previewBackground(work, c.name, c.bytes);
      assert.equal(native.status, 2, c.what);
      const words = refusedWords(native.stderr, '--background', file);
      await watchMemory(page, c.bytes);
      assert.equal(await chooseFiles(page, '#backdrop-file', file),
        `${c.name}: not taken as the background: it ${words}.`, c.what);
      assertCheap(await memory(page), c);
      // The picture before it stays.
      await page.evaluate(() => window.kelvo.redraw());
      assert.equal(await canvasPixel(page, 100, 100), 0x00FF00, c.what);
    }
    // Dropped, the same.
    const bomb = cases[0];
    await watchMemory(page, bomb.bytes);
    await page.evaluate(() => document.getElementById('message-close').click());
    await dropFiles(page, [{ name: bomb.name, bytes: bomb.bytes }]);
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.match(await message(page), /^bomb\.jpg: not taken as the background: it is 16000 x 16000 pixels, /);
    assertCheap(await memory(page), bomb);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

test('a bomb or a broken file as an icon is refused by name as --icons refuses it, before it goes into the game '
  + 'folder', async (t) => {
  const work = testFolder(t);
  const page = await openStudio(session.browser);
  const cases = broken(await browserPicture(page, 'image/jpeg'));
  const placeholder = () => page.evaluate(() => {
    const bytes = window.kelvoPage.readGameFile(`${window.kelvoPage.lists.iconFolder}fist.png`);
    const kept = window.kelvoPage.state().session.placeholders.get('fist.png');
    return bytes.length === kept.length && bytes.every((b, i) => b === kept[i]);
  });
  for (const c of cases) {
    const { file, native } = previewIcon(work, c.name, 'fist.png', c.bytes);
    assert.equal(native.status, 2, c.what);
    const words = refusedWords(native.stderr, '--icons', file);
    await watchMemory(page, c.bytes);
    assert.equal(await chooseFiles(page, '#icon-files', file), `fist.png: not taken: it ${words}.`, c.what);
    assertCheap(await memory(page), c);
    assert.ok(await placeholder(), `${c.what}: the game folder's fist.png is the placeholder`);
    assert.equal(await page.$$eval('#icon-list li.own', (l) => l.length), 0, c.what);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a Russian page says each refusal in Russian', async (t) => {
  const work = testFolder(t);
  const page = await openStudio(session.browser, undefined, null, ['ru-RU', 'ru']);
  const limits = await limitsOf(page);
  const cases = broken(await browserPicture(page, 'image/jpeg'));
  const russian = /^[^a-z]*[а-яё]/i;
  for (const c of cases) {
    const file = path.join(work, c.name);
    fs.writeFileSync(file, c.bytes);
    if (c.name !== 'wide.png') {
      const said = await chooseFiles(page, '#backdrop-file', file);
      assert.ok(said.startsWith(`${c.name}: не взят фоном: `), said);
      assert.match(said.slice(c.name.length + 16), russian, said);
    }
    const folder = path.join(work, `${c.name}-icons`);
    fs.mkdirSync(folder);
    fs.writeFileSync(path.join(folder, 'fist.png'), c.bytes);
    const icon = await chooseFiles(page, '#icon-files', path.join(folder, 'fist.png'));
    assert.ok(icon.startsWith('fist.png: не принят: '), icon);
    assert.match(icon.slice(20), russian, icon);
  }
  // Every reason the exports give, with each of its values, for both uses.
  const reasons = [{ reason: 'not-a-picture' }, { reason: 'too-many-bytes', bytes: 99999999 },
    { reason: 'too-large', width: 9000, height: 9000 }, ...['arithmetic', 'lossless', 'hierarchical']
      .map((kind) => ({ reason: 'unsupported-jpeg', kind })), { reason: 'cut-short' }, { reason: 'inflates-past-size' },
    { reason: 'not-png' }, { reason: 'damaged' }];
  for (const use of ['icon', 'background']) {
    const worded = await page.evaluate((list, u) => list.map((refusal) => ({
      en: window.kelvoPage.textTables.en.pictureRefusal(refusal, u),
      ru: window.kelvoPage.textTables.ru.pictureRefusal(refusal, u) })), reasons, use);
    for (const { en, ru } of worded) {
      assert.match(en, /^it is [a-z0-9]/, en);
      assert.match(ru, russian, ru);
      assert.doesNotMatch(`${en} ${ru}`, /undefined/);
    }
    assert.equal(new Set(worded.map((w) => w.ru)).size, reasons.length, `${use}: each reason worded apart`);
  }
  assert.equal(await chooseFiles(page, '#backdrop-file', path.join(work, 'bomb.jpg')),
    'bomb.jpg: не взят фоном: размер картинки в пикселях — 16000 × 16000, а у фона их может быть не больше '
    + `${limits.backgroundPixels} (${limits.screenSide} × ${limits.screenSide}).`);
  assert.equal(await chooseFiles(page, '#icon-files', path.join(work, 'wide.png-icons', 'fist.png')),
    'fist.png: не принят: размер картинки в пикселях — 2048 × 16, а иконка бывает не шире и не выше '
    + `${limits.iconSide} × ${limits.iconSide}.`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('with no memory left for a file, the page refuses it in words and writes nothing over the game\'s memory',
  async (t) => {
    const work = testFolder(t);
    const page = await openStudio(session.browser);
    // The game's memory from address 0: its image, the wanted level among it.
    const gameMemory = () => page.evaluate(() => {
      let sum = 0;
      for (const byte of Module.HEAPU8.subarray(0, 0x600000)) sum = (sum * 31 + byte) >>> 0;
      return sum;
    });
    const before = await gameMemory();
    // An icon, then bytes that would land on the wanted level at 0x58DB60.
    const icon = solidPng(8, 8, 0xFF00FFFF);
    const file = path.join(work, 'm4icon.png');
    fs.writeFileSync(file, Buffer.concat([icon, Buffer.alloc(0x600000 - icon.length, 0x7F)]));
    // All the memory the program can have, but two blocks of a megabyte:
    // room for the file's first bytes, none for the file.
    await page.evaluate(() => {
      window.kelvoHog = [];
      for (const size of [64 << 20, 1 << 20]) {
        for (let at = Module._malloc(size); at; at = Module._malloc(size)) window.kelvoHog.push(at);
      }
      for (const at of window.kelvoHog.splice(-2)) Module._free(at);
    });
    assert.equal(await chooseFiles(page, '#icon-files', file),
      `m4icon.png: not taken: the game has no memory left for ${0x600000} bytes.`);
    assert.equal(await gameMemory(), before);
    // With its memory back, the game takes the file.
    await page.evaluate(() => window.kelvoHog.forEach((at) => Module._free(at)));
    assert.equal(await chooseFiles(page, '#icon-files', file), 'The game loaded m4icon.png.');
    assert.equal(await page.$$eval('#icon-list li.own .name', (l) => l.map((n) => n.textContent).join()), 'm4icon.png');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

test('a file the browser can no longer read is refused by name in words, as a background, an icon or a kelvo.ini',
  async () => {
    const page = await openStudio(session.browser);
    // Files moved or removed since they were chosen: every read of them fails.
    const said = await page.evaluate(async () => {
      const unreadable = (name) => {
        const file = new File(['bytes'], name);
        const fail = () => Promise.reject(new DOMException('The file is gone', 'NotReadableError'));
        file.arrayBuffer = fail;
        file.slice = () => Object.assign(new Blob(), { arrayBuffer: fail });
        return file;
      };
      const shown = [];
      const { takeBackdrop, addIcons, openSettingsFile } = window.kelvoPage;
      for (const take of [() => takeBackdrop(unreadable('shot.png')), () => addIcons([unreadable('fist.png')]),
        () => openSettingsFile(unreadable('kelvo.ini'))]) {
        await take();
        shown.push(document.getElementById('message-text').textContent);
      }
      return shown;
    });
    const reason = 'the browser could not read the file (it may have been moved or removed since it was chosen).';
    assert.deepEqual(said, [`shot.png: not taken as the background: ${reason}`, `fist.png: not taken: ${reason}`,
      `kelvo.ini was not opened: ${reason}`]);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
