// Kelvo Studio keeps a designer's work: the layout through a restarted
// game, a reload and a closed browser, unsaved changes shown and asked
// about; fields that show the value in use; lasting messages; icons the
// game itself tries; the views, the picture's name and the host's answers.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const {
  openBrowser, openStudio, bytesFrom, canvasPixel, pagePoint, solidPng, settingsEntries, runNative, whole, clickOn, dragOnCanvas,
  catchDownloads, nextDownload, selectAllAndType, dropFiles, focusOn, testFolder,
} = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const layout = (page) => page.evaluate(() => window.kelvo.layout());
const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
const shown = (page, selector) => page.$eval(selector, (e) => !e.hidden && e.getClientRects().length > 0);

// A folder of its own for files a test hands the page, removed after it.

// The panel's section that holds an element, opened as the designer opens it.
async function openDetails(page, inner) {
  if (!(await page.$eval(inner, (e) => e.closest('details').open))) await clickOn(page, `details:has(${inner}) > summary`);
}

// At 1920 x 1080 the health bar (550, 22) lies at (1650, 53) and the money
// (550, 41) at (1650, 99): two drags, far apart.
async function dragTwo(page) {
  await dragOnCanvas(page, [1662, 60], [1400, 400]);
  await dragOnCanvas(page, [1656, 106], [1300, 600]);
  const moved = await layout(page);
  assert.notEqual(moved.healthBarX, 550);
  assert.notEqual(moved.moneyY, 41);
  return moved;
}

async function pressCtrl(page, key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}

async function message(page) {
  return (await shown(page, '#message')) ? text(page, '#message-text') : '';
}

test('edits and the undo history survive the fixed clock ticked and unticked, and a scenario run', async () => {
  const page = await openStudio(session.browser);
  const moved = await dragTwo(page);
  await openDetails(page, '#set-time');
  await clickOn(page, '#set-time input[type="checkbox"]');
  assert.deepEqual(await layout(page), moved);
  // Back to the real clock: the game starts again, the layout stays.
  await clickOn(page, '#set-time input[type="checkbox"]');
  assert.deepEqual(await layout(page), moved);
  assert.equal(await page.$eval('#undo', (b) => b.disabled), false);
  await page.evaluate(() => window.kelvo.runScenario('load\nmainloop\nframe\n'));
  assert.deepEqual(await layout(page), moved);
  // The clock's two changes are undone first, each one step, the layout kept.
  const fixed = () => page.$eval('#set-time input[type="checkbox"]', (box) => box.checked);
  await clickOn(page, '#undo');
  assert.equal(await fixed(), true);
  assert.deepEqual(await layout(page), moved);
  await clickOn(page, '#undo');
  assert.equal(await fixed(), false);
  assert.deepEqual(await layout(page), moved);
  // Then the two drags, in turn.
  await clickOn(page, '#undo');
  assert.equal((await layout(page)).moneyY, 41);
  assert.equal((await layout(page)).healthBarX, moved.healthBarX);
  await clickOn(page, '#undo');
  assert.equal((await layout(page)).healthBarX, 550);
  assert.equal(await page.$eval('#undo', (b) => b.disabled), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the work comes back after a reload, a closed tab and a closed browser of the same profile', async (t) => {
  const profile = testFolder(t);
  const icon = path.join(testFolder(t), 'm4icon.png');
  fs.writeFileSync(icon, solidPng(128, 128, 0x00FFFFFF));
  let browser = await openBrowser(profile);
  let page = await openStudio(browser.browser, undefined, browser.browser.defaultBrowserContext());
  await page.select('#resolution', '1280x720');
  // At 1280 x 720 the health bar's anchor is the pixel (1100, 35).
  await dragOnCanvas(page, [1110, 40], [1000, 300]);
  await selectAllAndType(page, '#set-money', '777');
  await page.keyboard.press('Enter');
  await openDetails(page, '#add-icons');
  const [chooser] = await Promise.all([page.waitForFileChooser(), clickOn(page, '#add-icons')]);
  await chooser.accept([icon]);
  await page.waitForFunction(() => document.querySelector('#icon-list li.own'));
  const edited = await layout(page);
  const check = async (again) => {
    assert.deepEqual(await layout(again), edited);
    assert.equal(await again.$eval('#resolution', (s) => s.value), '1280x720');
    assert.equal(await again.$eval('#set-money', (i) => i.value), '777');
    assert.equal(await again.$$eval('#icon-list li.own .name', (l) => l.map((i) => i.textContent).join()), 'm4icon.png');
    // The weapon icon (503, 12) at 1280 x 720 is 85 pixels square at (1006, 19).
    assert.equal(await canvasPixel(again, 1006 + 40, 19 + 40), 0x00FFFF);
    assert.equal(await text(again, '#work-state > span:not(.widest)'), 'Unsaved changes');
    assert.match(await message(again), /work from the last visit is back/);
    assert.deepEqual(again.errors, []);
  };
  await page.reload();
  await page.evaluate(() => window.kelvo.ready);
  await check(page);
  await page.close();
  page = await openStudio(browser.browser, undefined, browser.browser.defaultBrowserContext());
  await check(page);
  await browser.close();
  browser = await openBrowser(profile);
  page = await openStudio(browser.browser, undefined, browser.browser.defaultBrowserContext());
  await check(page);
  // The undo history came back with it: the money, then the drag (the
  // icons are kept once, not in each step).
  await clickOn(page, '#undo');
  assert.equal(await page.$eval('#set-money', (i) => i.value), '12850');
  assert.equal((await layout(page)).healthBarX, edited.healthBarX);
  await clickOn(page, '#undo');
  assert.equal((await layout(page)).healthBarX, 550);
  await browser.close();
});

test('unsaved changes are shown; Save clears them, Start over asks first and Undo brings them back', async () => {
  const page = await openStudio(session.browser);
  assert.equal(await text(page, '#work-state > span:not(.widest)'), 'No unsaved changes');
  const moved = await dragTwo(page);
  assert.equal(await text(page, '#work-state > span:not(.widest)'), 'Unsaved changes');
  assert.match(await page.title(), /^• /);
  await openDetails(page, '#restart');
  await clickOn(page, '#restart');
  assert.equal(await shown(page, '#ask'), true);
  assert.match(await text(page, '#ask-title'), /Start over\?/);
  // Escape keeps everything.
  await page.keyboard.press('Escape');
  assert.equal(await shown(page, '#ask'), false);
  assert.deepEqual(await layout(page), moved);
  await clickOn(page, '#restart');
  await clickOn(page, '#ask-ok');
  // The answer closes the question first; the game starts over after it.
  await page.waitForFunction(() => window.kelvo.layout().healthBarX === 550);
  assert.equal(await text(page, '#work-state > span:not(.widest)'), 'No unsaved changes');
  await clickOn(page, '#undo');
  assert.deepEqual(await layout(page), moved);
  await clickOn(page, '#save-settings');
  assert.equal(await text(page, '#work-state > span:not(.widest)'), 'No unsaved changes');
  const saved = settingsEntries(await bytesFrom(page, 'window.kelvo.settings()'));
  assert.equal(saved.healthBarX, String(moved.healthBarX));
  await page.close();
});

test('opening a kelvo.ini over unsaved changes asks first, and Undo brings them back', async (t) => {
  const ini = path.join(testFolder(t), 'kelvo.ini');
  fs.writeFileSync(ini, '[Bools]\r\ntime=1\r\n[Health]\r\nhealthBarX=420\r\n');
  const page = await openStudio(session.browser);
  const moved = await dragTwo(page);
  const choose = async () => {
    const [chooser] = await Promise.all([page.waitForFileChooser(), clickOn(page, '#open-settings')]);
    await chooser.accept([ini]);
    await page.waitForSelector('#ask', { visible: true });
  };
  await choose();
  await clickOn(page, '#ask-cancel');
  assert.deepEqual(await layout(page), moved);
  await choose();
  await clickOn(page, '#ask-ok');
  await page.waitForFunction(() => window.kelvo.layout().healthBarX === 420);
  assert.equal((await layout(page)).moneyY, 41);
  assert.equal(await text(page, '#work-state > span:not(.widest)'), 'No unsaved changes');
  await clickOn(page, '#undo');
  assert.deepEqual(await layout(page), moved);
  assert.equal(await text(page, '#work-state > span:not(.widest)'), 'Unsaved changes');
  await page.close();
});

test('discarding the kept work asks, then the page opens as on a first visit', async () => {
  const page = await openStudio(session.browser);
  await dragTwo(page);
  await openDetails(page, '#discard-work');
  await clickOn(page, '#discard-work');
  await clickOn(page, '#ask-cancel');
  assert.equal(await text(page, '#work-state > span:not(.widest)'), 'Unsaved changes');
  await clickOn(page, '#discard-work');
  await Promise.all([page.waitForNavigation(), clickOn(page, '#ask-ok')]);
  await page.evaluate(() => window.kelvo.ready);
  assert.equal((await layout(page)).healthBarX, 550);
  assert.equal(await text(page, '#work-state > span:not(.widest)'), 'No unsaved changes');
  assert.equal(await page.$eval('#undo', (b) => b.disabled), true);
  assert.equal(await message(page), '');
  // A visit that changed nothing comes back without a word.
  await page.reload();
  await page.evaluate(() => window.kelvo.ready);
  assert.equal(await message(page), '');
  assert.equal((await layout(page)).healthBarX, 550);
  await page.close();
});

// What the discard question says of the background, in each language.
const backgroundGoes = [['en', /the background picture goes/], ['ru', /картинка фона будет убрана/]];

test('the discard question says the background picture goes too, and it goes', async () => {
  const page = await openStudio(session.browser);
  await dropFiles(page, [{ name: 'shot.png', bytes: solidPng(40, 30, 0x00FF00FF) }]);
  await page.waitForFunction(() => document.getElementById('backdrop-state').textContent.includes('shot.png'));
  assert.equal(await canvasPixel(page, 100, 100), 0x00FF00);
  await openDetails(page, '#discard-work');
  for (const [language, said] of backgroundGoes) {
    await page.select('#language', language);
    await clickOn(page, '#discard-work');
    assert.match(await text(page, '#ask-text'), said, language);
    await clickOn(page, '#ask-cancel');
    await page.waitForFunction(() => !document.getElementById('ask').open);
  }
  await clickOn(page, '#discard-work');
  await Promise.all([page.waitForNavigation(), clickOn(page, '#ask-ok')]);
  await page.evaluate(() => window.kelvo.ready);
  assert.notEqual(await canvasPixel(page, 100, 100), 0x00FF00);
  await page.close();
});

test('a coordinate field takes a 32-bit whole number or says why not, and shows the value in use', async () => {
  const page = await openStudio(session.browser);
  const field = 'input[aria-label="Money X"]';
  const refused = [
    ['3000000000', /Money X: 3000000000 is out of range/],
    ['99999999999999999999', /Money X: 99999999999999999999 is out of range/],
    ['2147483648', /out of range/],
    ['12.7', /Money X: 12\.7 is not a whole number/],
    ['', /Money X: the field is empty/],
  ];
  for (const [typed, reason] of refused) {
    await selectAllAndType(page, field, typed);
    await page.keyboard.press('Enter');
    assert.match(await message(page), reason, typed);
    assert.match(await message(page), /from −2147483648 to 2147483647/);
    assert.equal(await page.$eval(field, (i) => i.value), '550', typed);
    assert.equal((await layout(page)).moneyX, 550, typed);
  }
  // Leaving the field takes it as Enter does; the extremes are taken.
  for (const value of ['-2147483648', '2147483647']) {
    await selectAllAndType(page, field, value);
    await page.keyboard.press('Tab');
    // The field is taken on its change, which Firefox sends a task after the key.
    await page.waitForFunction((v) => window.kelvo.layout().moneyX === v, {}, Number(value));
    assert.equal(await page.$eval(field, (i) => i.value), value);
  }
  assert.equal(settingsEntries(await bytesFrom(page, 'window.kelvo.settings()')).moneyX, '2147483647');
  // A game-state field says what the host refuses, and shows what it took.
  for (const [typed, reason, value] of [['12.7', /must be a whole number, not "12\.7"\.$/, '12850'],
    ['3000000000', /must be from -2147483648 to 2147483647, not 3000000000\.$/, '12850'], ['0500', null, '500']]) {
    await selectAllAndType(page, '#set-money', typed);
    await page.keyboard.press('Enter');
    if (reason) assert.match(await message(page), reason, typed);
    else assert.equal(await message(page), '', typed);
    assert.equal(await page.$eval('#set-money', (i) => i.value), value, typed);
  }
  await page.close();
});

test('Ctrl+Z in a field undoes its own typing, never another field\'s or the work; off the fields it undoes the work', async () => {
  const page = await openStudio(session.browser);
  const field = 'input[aria-label="Money X"]';
  const shown = () => page.$eval(field, (i) => i.value);
  await selectAllAndType(page, field, '560');
  await page.keyboard.press('Enter');
  assert.equal((await layout(page)).moneyX, 560);
  // In the field the keys take back its typing (as far as each browser's
  // step goes), which Enter would then take.
  await pressCtrl(page, 'KeyZ');
  assert.notEqual(await shown(), '560');
  assert.equal((await layout(page)).moneyX, 560);
  await pressCtrl(page, 'KeyY');
  assert.equal(await shown(), '560');
  await page.keyboard.press('Enter');
  // A field with nothing typed since it took the focus has nothing to undo:
  // the browser's one list of typing would take back Money X's.
  await clickOn(page, '#set-money');
  await pressCtrl(page, 'KeyZ');
  assert.equal(await shown(), '560');
  assert.equal((await layout(page)).moneyX, 560);
  // Off the fields the one history takes them.
  await page.evaluate(() => /** @type {HTMLElement} */ (document.activeElement).blur());
  await pressCtrl(page, 'KeyZ');
  assert.equal((await layout(page)).moneyX, 550);
  assert.equal(await shown(), '550');
  await pressCtrl(page, 'KeyY');
  assert.equal((await layout(page)).moneyX, 560);
  assert.equal(await shown(), '560');
  await page.close();
});

test('a refused screen size stays said through the clock\'s redraws until the designer acts', async () => {
  const page = await openStudio(session.browser);
  await page.select('#resolution', 'custom');
  await selectAllAndType(page, '#custom-width', '16385');
  await page.keyboard.press('Enter');
  const said = /The width must be from 1 to 8192, not 16385\./;
  assert.match(await message(page), said);
  await new Promise((resolve) => { setTimeout(resolve, 1500); });
  assert.match(await message(page), said);
  assert.equal(await page.$eval('#custom-width', (i) => i.value), '1920');
  assert.match(await text(page, '#status'), /1920 × 1080/);
  await clickOn(page, '#message-close');
  assert.equal(await message(page), '');
  await page.close();
});

test('icons the game would not load are refused, naming the file and why', async (t) => {
  const work = testFolder(t);
  const files = { 'm4icon.png': Buffer.from('not a picture at all\n'), 'notes.txt': Buffer.from('hello\n'),
    'm4.png': solidPng(8, 8, 0xFF0000FF) };
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(work, name), bytes);
  const page = await openStudio(session.browser);
  const before = await canvasPixel(page, 1509 + 64, 29 + 64);
  await openDetails(page, '#add-icons');
  const [chooser] = await Promise.all([page.waitForFileChooser(), clickOn(page, '#add-icons')]);
  await chooser.accept(Object.keys(files).map((name) => path.join(work, name)));
  await page.waitForFunction(() => !document.getElementById('message').hidden);
  const said = await message(page);
  assert.match(said, /m4icon\.png: not taken: it is not a PNG picture, and icons are PNG alone\./);
  assert.match(said, /notes\.txt: not a PNG file/);
  assert.match(said, /m4\.png: not one of the game's 44 icon file names/);
  assert.equal(await page.$eval('#message', (m) => m.classList.contains('error')), true);
  // The placeholder is back in the game, and listed as one.
  assert.equal(await canvasPixel(page, 1509 + 64, 29 + 64), before);
  assert.equal(await page.$$eval('#icon-list li.own', (l) => l.length), 0);
  assert.equal(await page.$$eval('#icon-list li.placeholder', (l) => l.length), 44);
  await page.close();
});

test('a dropped icon is listed as the designer\'s, shown beside the weapon, and can be removed', async () => {
  const page = await openStudio(session.browser);
  const placeholder = await canvasPixel(page, 1509 + 64, 29 + 64);
  const icon = solidPng(128, 128, 0xFF00FFFF);
  await dropFiles(page, [{ name: 'm4icon.png', bytes: icon, type: 'image/png' }]);
  await page.waitForFunction(() => document.querySelector('#icon-list li.own'));
  assert.equal(await canvasPixel(page, 1509 + 64, 29 + 64), 0xFF00FF);
  assert.match(await message(page), /The game loaded m4icon\.png\./);
  // The weapon under Game state is the M4 (31): its picture is the dropped file.
  const thumbnail = async () => bytesFrom(page, `(async () => new Uint8Array(await (await fetch(
    document.querySelector('#set-weapon img').src)).arrayBuffer()))()`);
  assert.deepEqual(await thumbnail(), icon);
  await openDetails(page, '#icon-list');
  await clickOn(page, '#icon-list li.own button');
  assert.equal(await canvasPixel(page, 1509 + 64, 29 + 64), placeholder);
  assert.equal(await page.$$eval('#icon-list li.own', (l) => l.length), 0);
  assert.notDeepEqual(await thumbnail(), icon);
  assert.match(await message(page), /m4icon\.png: the placeholder is back\./);
  await page.close();
});

test('Download PNG names the picture by the screen', async () => {
  const page = await openStudio(session.browser);
  await page.select('#resolution', '1280x720');
  // A fixed time: under the real clock the picture changes every second.
  await openDetails(page, '#set-time');
  await clickOn(page, '#set-time input[type="checkbox"]');
  await catchDownloads(page);
  await clickOn(page, '#download-png');
  const download = await nextDownload(page);
  assert.equal(download.name, 'kelvo-1280x720.png');
  // Compared whole, but without printing two megabytes of bytes on a difference.
  assert.ok(download.bytes.equals(await bytesFrom(page, 'window.kelvo.snapshotPng()')), 'the download is the snapshot');
  await page.close();
});

test('an unknown command and plain chat text get the host\'s answer in the chat box, as the trace has it', async (t) => {
  const page = await openStudio(session.browser);
  for (const line of ['/nothing', 'hello there']) {
    await focusOn(page, '#chat-input');
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
  const answers = await page.$$eval('#chat-lines .host-answer', (l) => l.map((d) => d.textContent));
  const native = runNative('icons\nload\nmainloop\nchat /nothing\nchat hello there\n');
  t.after(() => fs.rmSync(native.work, { recursive: true, force: true }));
  const expected = native.trace.toString('latin1').split('\n').filter((l) => l.startsWith('## no command takes'));
  assert.equal(expected.length, 2);
  assert.deepEqual(answers, expected);
  await page.close();
});

test('100% and HUD zoom open on the HUD', async () => {
  const page = await openStudio(session.browser);
  const visible = async () => {
    // The health bar's middle is on screen, inside the view, over the canvas.
    const point = whole(await pagePoint(page, 1650 + 97, 53 + 8));
    return page.evaluate((x, y) => document.elementFromPoint(x, y) === document.getElementById('screen'),
      point.x, point.y);
  };
  await clickOn(page, '#actual-size');
  assert.ok(await page.$eval('#view', (v) => v.scrollLeft > 0));
  assert.ok(await visible());
  await clickOn(page, '#hud-zoom');
  assert.equal(await page.$eval('#actual-size', (i) => i.checked), false);
  const scale = await page.$eval('#screen', (c) => c.getBoundingClientRect().width / c.width);
  assert.ok(scale >= 2, String(scale));
  assert.ok(await visible());
  // Fine work: a drag at the zoom moves by the cursor's travel in layout units.
  await dragOnCanvas(page, [1660, 60], [1660 + 30, 60]);
  assert.equal((await layout(page)).healthBarX, 560);
  await page.close();
});

test('after Shut down game the page says so and nothing can be dragged', async () => {
  const page = await openStudio(session.browser);
  await openDetails(page, '#shutdown');
  await clickOn(page, '#shutdown');
  assert.match(await text(page, '#status'), /The game is shut down/);
  await dragOnCanvas(page, [1662, 60], [1400, 400]);
  assert.equal((await layout(page)).healthBarX, 550);
  assert.equal(await shown(page, '#outline'), false);
  await page.close();
});
