// Kelvo Studio shares layouts: a link that opens the page on a layout and
// a game state, from disk and from a web server; the same as a short code
// to copy and paste, the one kelvo-sim code gives; damaged ones refused.
// And the designer's screenshot behind the HUD.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const {
  root, pagePath, openBrowser, openStudio, openStudioAt, bytesFrom, canvasPixel, clickOn, focusOn, dragOnCanvas,
  browserName, dropFiles, selectAllAndType, testFolder, browserPicture,
} = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const layout = (page) => page.evaluate(() => window.kelvo.layout());
const message = (page) => page.$eval('#message', (m) => (m.hidden ? '' : document.getElementById('message-text').textContent));
const hash = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// kelvo-sim code as built natively, or else for node: its output, or its
// reason for refusing (what it printed after "kelvo-sim: code: ").
function nativeCode(args) {
  const native = path.join(root, 'build', 'kelvo-sim');
  const runner = fs.existsSync(native) ? [native] : [process.execPath, path.join(root, 'build-web', 'kelvo-sim.js')];
  try {
    return { out: execFileSync(runner[0], [...runner.slice(1), 'code', ...args], { stdio: 'pipe' }).toString().trim() };
  } catch (error) {
    return { status: error.status, reason: error.stderr.toString().trim().replace(/^kelvo-sim: code: /, '') };
  }
}

// The page's own file from a web server on this machine, closed after the test.
async function serve(t) {
  const server = http.createServer((request, response) => {
    if (request.url === '/kelvo-studio.html') {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end(fs.readFileSync(pagePath));
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  t.after(() => new Promise((resolve) => server.close(resolve)));
  return `http://127.0.0.1:${server.address().port}/kelvo-studio.html`;
}

// A layout and a game state of the designer's, made as a designer makes
// them: the health bar dragged, money typed, the clock fixed and hidden.
async function design(page) {
  await dragOnCanvas(page, [1662, 60], [1400, 400]);
  await selectAllAndType(page, '#set-money', '4242');
  await page.keyboard.press('Tab');
  await clickOn(page, '#set-time input[type=checkbox]');
  await focusOn(page, '#chat-input');
  await page.keyboard.type('/hudtime');
  await page.keyboard.press('Enter');
  const designed = await layout(page);
  assert.notEqual(designed.healthBarX, 550);
  return designed;
}

// Two pages show the same: layout, settings file, picture and game state.
async function assertSame(page, other) {
  assert.deepEqual(await layout(other), await layout(page));
  assert.equal((await bytesFrom(other, 'window.kelvo.settings()')).toString('latin1'),
    (await bytesFrom(page, 'window.kelvo.settings()')).toString('latin1'));
  assert.equal(hash(await bytesFrom(other, 'window.kelvo.snapshotPng()')), hash(await bytesFrom(page, 'window.kelvo.snapshotPng()')));
  assert.equal(await other.$eval('#set-money', (i) => i.value), '4242');
  assert.equal(await other.evaluate(() => window.kelvo.shareCode()), await page.evaluate(() => window.kelvo.shareCode()));
}

for (const where of ['file', 'http']) {
  test(`a link opens the page on its layout and game state, one step to undo (from ${where})`, async (t) => {
    const address = where === 'file' ? `file://${pagePath}` : await serve(t);
    const page = await openStudioAt(session.browser, address);
    const shipped = await layout(page);
    await design(page);
    const link = await page.evaluate(() => window.kelvo.shareLink());
    assert.match(link, new RegExp(`^${address.replace(/[.]/g, '\\.')}#code=KH1\\.[A-Za-z0-9_-]+$`));
    const other = await openStudioAt(session.browser, link);
    await assertSame(page, other);
    assert.match(await message(other), /shared layout and game state from the link are open/);
    // The address is the page's own again, so that a reload keeps the work.
    assert.equal(await other.evaluate(() => location.href), address);
    await clickOn(other, '#undo');
    assert.deepEqual(await layout(other), shipped);
    assert.deepEqual(other.errors, []);
    // The browser itself asks a web server for its icon; the page asks nothing.
    assert.deepEqual([...page.requests, ...other.requests].filter((url) => !url.endsWith('/favicon.ico')), []);
    await other.close();
    await page.close();
  });
}

test('a link that arrives while the page is open asks before it replaces unsaved changes', async () => {
  const from = await openStudio(session.browser);
  await design(from);
  const code = await from.evaluate(() => window.kelvo.shareCode());
  await from.close();
  const page = await openStudio(session.browser);
  await dragOnCanvas(page, [1656, 106], [1300, 600]);
  const mine = await layout(page);
  const hashed = (fragment) => page.evaluate((f) => { location.hash = f; }, fragment);
  await hashed(`code=${code}`);
  await page.waitForSelector('#ask', { visible: true });
  await clickOn(page, '#ask-cancel');
  assert.deepEqual(await layout(page), mine);
  // The page gives the address back once the question is answered; the
  // same fragment set before that would be no change of the address.
  await page.waitForFunction(() => location.hash === '');
  await hashed(`code=${code}`);
  await page.waitForSelector('#ask', { visible: true });
  await clickOn(page, '#ask-ok');
  await page.waitForFunction((c) => window.kelvo.shareCode() === c, {}, code);
  await clickOn(page, '#undo');
  assert.deepEqual(await layout(page), mine);
  await page.close();
});

test('Copy code and Paste code carry the layout and state as a short text, without the clipboard too', async () => {
  const page = await openStudio(session.browser);
  await design(page);
  // A browser that refuses the page its clipboard: the code is in a field to copy by hand.
  await page.evaluate(() => { navigator.clipboard.writeText = () => Promise.reject(new Error('refused')); });
  await clickOn(page, '#copy-code');
  await page.waitForSelector('#copy-shared', { visible: true });
  const code = await page.$eval('#copy-text', (f) => f.value);
  assert.equal(code, await page.evaluate(() => window.kelvo.shareCode()));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'copy-text');
  await clickOn(page, '#copy-close');
  const other = await openStudio(session.browser);
  await clickOn(other, '#paste-code-open');
  await other.waitForSelector('#paste-code', { visible: true });
  await other.waitForFunction(() => document.activeElement?.id === 'paste-text');
  // Blanks around it, a no-break space among them, are the C++'s to drop.
  await other.keyboard.type(`\u00a0 ${code}\n`);
  await clickOn(other, '#paste-ok');
  await other.waitForSelector('#paste-code', { hidden: true });
  await assertSame(page, other);
  await other.close();
  await page.close();
});

test('Paste code… takes the code out of a pasted link or a post that holds one', async () => {
  const page = await openStudio(session.browser);
  await design(page);
  const code = await page.evaluate(() => window.kelvo.shareCode());
  const link = await page.evaluate(() => window.kelvo.shareLink());
  const pasted = [link, `Mine: ${link} (drag it about)`, `The code (${code}), from the forum`,
    `https://example.com/kelvo-studio.html#view=1&code=${code}`];
  for (const text of pasted) {
    const other = await openStudio(session.browser);
    await clickOn(other, '#paste-code-open');
    await focusOn(other, '#paste-text');
    await other.$eval('#paste-text', (f, t) => { f.value = t; }, text);
    await clickOn(other, '#paste-ok');
    await other.waitForSelector('#paste-code', { hidden: true });
    await other.waitForFunction((c) => window.kelvo.shareCode() === c, {}, code);
    await assertSame(page, other);
    await other.close();
  }
  await page.close();
});

// Firefox lets no page be granted clipboard reads over WebDriver BiDi (no
// such permission); the way without the clipboard is tested in both.
test('Copy link puts the link on the clipboard where the browser allows it, and Paste code… takes a code from it',
  { skip: browserName === 'firefox' && 'Firefox cannot grant a page clipboard reads from a test' }, async (t) => {
  const address = await serve(t);
  const page = await openStudioAt(session.browser, address);
  await page.browserContext().overridePermissions(new URL(address).origin,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await design(page);
  await clickOn(page, '#copy-link');
  await page.waitForFunction(() => document.getElementById('message-text').textContent === 'The link is on the clipboard.');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), await page.evaluate(() => window.kelvo.shareLink()));
  assert.equal(await page.$eval('#copy-shared', (d) => d.open), false);
  const code = await page.evaluate(() => window.kelvo.shareCode());
  await page.evaluate((c) => navigator.clipboard.writeText(c), code);
  await clickOn(page, '#reset-layout');
  await clickOn(page, '#paste-code-open');
  await page.waitForFunction((c) => document.getElementById('paste-text').value === c, {}, code);
  await clickOn(page, '#paste-ok');
  await page.waitForFunction((c) => window.kelvo.shareCode() === c, {}, code);
  await page.close();
});

// A code of the built-in layout with one letter changed, one dropped, one
// of another format, and no code at all: the reasons the C++ gives.
function damagedCodes() {
  const good = nativeCode([]).out;
  const changed = good.slice(0, 20) + (good[20] === 'A' ? 'B' : 'A') + good.slice(21);
  return [changed, good.slice(0, 30) + good.slice(31), `KH2.${good.slice(4)}`, 'hello'].map((code) => {
    const native = nativeCode(['--decode', code, '-o', path.join(os.tmpdir(), 'kelvo-never-written.ini')]);
    assert.equal(native.status, 1);
    return { code, reason: native.reason };
  });
}

test('a damaged code and a damaged link are refused with the reason, and nothing changes', async () => {
  const cases = damagedCodes();
  assert.match(cases[0].reason, /the code is damaged: part of it is missing or changed/);
  const page = await openStudio(session.browser);
  const before = await layout(page);
  await clickOn(page, '#paste-code-open');
  for (const { code, reason } of cases) {
    await page.$eval('#paste-text', (f) => { f.value = ''; });
    await focusOn(page, '#paste-text');
    await page.keyboard.type(code);
    await clickOn(page, '#paste-ok');
    await page.waitForFunction((r) => document.getElementById('paste-error').textContent.includes(r), {}, reason);
    assert.equal(await page.$eval('#paste-error', (e) => e.textContent), `The code was not opened: ${reason.replace(/\.?$/, '.')}`);
    assert.equal(await page.$eval('#paste-code', (d) => d.open), true);
  }
  await clickOn(page, '#paste-cancel');
  assert.deepEqual(await layout(page), before);
  await page.close();
  for (const { code, reason } of cases.slice(0, 2)) {
    const linked = await openStudioAt(session.browser, `file://${pagePath}#code=${code}`);
    assert.equal(await message(linked), `The link was not opened: ${reason.replace(/\.?$/, '.')}`);
    assert.equal(await linked.$eval('#message', (m) => m.classList.contains('error')), true);
    assert.deepEqual(await layout(linked), before);
    await linked.close();
  }
});

// Each reason the C++ gives, in the Russian page's words.
const russianReasons = [
  [(good) => good.slice(0, 30) + good.slice(31), /^Код не открыт: код повреждён: часть его пропала или изменилась/],
  [(good) => `KH2.${good.slice(4)}`, /^Код не открыт: код в формате «2», а эта версия Kelvo HUD читает формат 1 /],
  [() => 'hello', /^Код не открыт: это не код раскладки Kelvo HUD: код начинается с KH1\.$/],
  [(good) => `${good.slice(0, 10)}€${good.slice(10)}`, /^Код не открыт: код повреждён: «€» \(U\+20AC\) — не из его знаков /],
];

test('a refused code is said in the page\'s language, the C++\'s reason included', async () => {
  const good = nativeCode([]).out;
  const page = await openStudio(session.browser, undefined, null, ['ru-RU', 'ru']);
  await clickOn(page, '#paste-code-open');
  for (const [damage, said] of russianReasons) {
    await page.$eval('#paste-text', (f, t) => { f.value = t; }, damage(good));
    await clickOn(page, '#paste-ok');
    await page.waitForFunction(() => document.getElementById('paste-error').textContent !== '');
    assert.match(await page.$eval('#paste-error', (e) => e.textContent), said);
    await page.$eval('#paste-error', (e) => { e.textContent = ''; });
  }
  await clickOn(page, '#paste-cancel');
  await page.close();
});

test('the page gives the code kelvo-sim code gives for the same settings file and state', async (t) => {
  const work = testFolder(t);
  const settings = path.join(work, 'kelvo.ini');
  fs.writeFileSync(settings, '[Bools]\r\ntime=0\r\n\r\n[Health]\r\nhealthBarX=480\r\n\r\n[Other]\r\nmoneyY=-12\r\n');
  const cases = [{ args: [] }, { args: ['--settings', settings], file: settings }];
  for (const { args, file } of cases) {
    const page = await openStudio(session.browser);
    if (file) {
      const [chooser] = await Promise.all([page.waitForFileChooser(), clickOn(page, '#open-settings')]);
      await chooser.accept([file]);
      await page.waitForFunction(() => window.kelvo.layout().healthBarX === 480);
    }
    // The typical state is the page's own with the clock fixed at 21:27:45.
    await clickOn(page, '#set-time input[type=checkbox]');
    const code = nativeCode(args).out;
    assert.match(code, /^KH1\./);
    assert.equal(await page.evaluate(() => window.kelvo.shareCode()), code);
    await page.close();
  }
});

const near = (colour, expected, by) => [16, 8, 0].every((s) => Math.abs(((colour >> s) & 255) - ((expected >> s) & 255)) <= by);

// At 1920 x 1080 the 4:3 picture covers the screen 1920 x 1440, 180 pixels
// cut off above and below: the green reaches y 300 (stretched it would
// reach 360, fitted inside it would leave black bars at the sides).
const farFromHud = [[100, 100, 0x00FF00], [100, 340, 0xFF0000], [700, 700, 0xFF0000], [1300, 700, 0x0000FF],
  [1300, 100, 0x00FF00], [100, 1070, 0xFF0000], [1900, 1070, 0x0000FF]];

test('a dropped screenshot fills the screen behind the HUD, scaled to cover, and is kept', async (t) => {
  const page = await openStudio(session.browser);
  const sky = await canvasPixel(page, 100, 100);
  // The health bar at (1650, 53) and the weapon icon at (1509, 29), 128 pixels square.
  const hud = [[1662, 60], [1573, 93]];
  const drawn = await Promise.all(hud.map(([x, y]) => canvasPixel(page, x, y)));
  const png = await browserPicture(page, 'image/png');
  await dropFiles(page, [{ name: 'my screenshot.png', bytes: png }]);
  await page.waitForFunction(() => document.getElementById('backdrop-state').textContent.includes('my screenshot.png'));
  for (const [x, y, colour] of farFromHud) assert.equal(await canvasPixel(page, x, y), colour, `at (${x}, ${y})`);
  assert.deepEqual(await Promise.all(hud.map(([x, y]) => canvasPixel(page, x, y))), drawn);
  assert.match(await message(page), /my screenshot\.png is the background/);
  // The next visit has it back.
  const again = await openStudio(session.browser, undefined, page.browserContext());
  assert.equal(await canvasPixel(again, 100, 100), 0x00FF00);
  assert.match(await again.$eval('#backdrop-state', (e) => e.textContent), /my screenshot\.png, kept/);
  await again.close();
  // A file named like an icon is the icon, and the background stays.
  const star = Buffer.from(await browserPicture(page, 'image/png'));
  await dropFiles(page, [{ name: 'star.png', bytes: star }]);
  await page.waitForFunction(() => [...document.querySelectorAll('#icon-list li.own .name')].some((n) => n.textContent === 'star.png'));
  assert.equal(await canvasPixel(page, 100, 100), 0x00FF00);
  // A file the game cannot show is refused by name, and the picture before it stays.
  await dropFiles(page, [{ name: 'holiday.jpg', bytes: Buffer.from('not a picture at all\n') }]);
  await page.waitForFunction(() => !document.getElementById('message').hidden
    && document.getElementById('message-text').textContent.startsWith('holiday.jpg'));
  assert.equal(await message(page), 'holiday.jpg: not taken as the background: it is not a PNG or JPEG picture.');
  assert.equal(await canvasPixel(page, 100, 100), 0x00FF00);
  // A JPEG from the file chooser.
  const work = testFolder(t);
  const jpeg = path.join(work, 'street.jpg');
  fs.writeFileSync(jpeg, await browserPicture(page, 'image/jpeg'));
  await clickOn(page, '#backdrop-summary');
  const [chooser] = await Promise.all([page.waitForFileChooser(), clickOn(page, '#choose-backdrop')]);
  await chooser.accept([jpeg]);
  await page.waitForFunction(() => document.getElementById('backdrop-state').textContent.includes('street.jpg'));
  for (const [x, y, colour] of farFromHud.filter(([, y]) => y !== 340)) {
    assert.ok(near(await canvasPixel(page, x, y), colour, 24), `JPEG at (${x}, ${y})`);
  }
  // A picture larger than the browser's storage holds is shown, and said not to be kept.
  // Made and dropped inside the page: 7 MB of noise, which no PNG packs.
  await page.evaluate(async () => {
    const canvas = new OffscreenCanvas(1600, 1200);
    const pixels = new ImageData(1600, 1200);
    for (let at = 0; at < pixels.data.length; at += 65536) crypto.getRandomValues(pixels.data.subarray(at, at + 65536));
    for (let at = 3; at < pixels.data.length; at += 4) pixels.data[at] = 255;
    canvas.getContext('2d').putImageData(pixels, 0, 0);
    const transfer = new DataTransfer();
    transfer.items.add(new File([await canvas.convertToBlob({ type: 'image/png' })], 'huge.png'));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => document.getElementById('backdrop-state').textContent.includes('huge.png'));
  assert.match(await message(page), /^huge\.png is the background, but it is too large for the browser's storage/);
  assert.match(await page.$eval('#backdrop-state', (e) => e.textContent), /huge\.png, not kept/);
  assert.notEqual(await canvasPixel(page, 100, 100), sky);
  const unkept = await openStudio(session.browser, undefined, page.browserContext());
  assert.equal(await canvasPixel(unkept, 100, 100), sky);
  await unkept.close();
  // Removed: the sky and ground are back, on the next visit too.
  await dropFiles(page, [{ name: 'my screenshot.png', bytes: png }]);
  await page.waitForFunction(() => document.getElementById('backdrop-state').textContent.includes('my screenshot.png, kept'));
  await clickOn(page, '#remove-backdrop');
  assert.equal(await canvasPixel(page, 100, 100), sky);
  assert.equal(await page.$eval('#remove-backdrop', (b) => b.disabled), true);
  const last = await openStudio(session.browser, undefined, page.browserContext());
  assert.equal(await canvasPixel(last, 100, 100), sky);
  await last.close();
  assert.deepEqual(page.errors, []);
  await page.close();
});
