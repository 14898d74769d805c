// Packs for players: Export for players downloads the zip kelvo-sim pack
// writes for the same work (the entries, the note, the designer's icons
// alone), the same bytes again; a pack dropped or opened brings its layout
// and icons as one step for Undo, after the question over unsaved changes;
// and a hostile pack changes nothing and says why, as kelvo-sim does.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { root, openBrowser, openStudio, catchDownloads, nextDownload, clickOn, dropFiles, selectAllAndType, solidPng,
  runSim, testFolder } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

// The page's own zip library, for reading what it wrote and writing what a
// hostile zip holds.
const zipLibrary = () => import(path.join(root, 'web/page/node_modules/@zip.js/zip.js/lib/zip-core-native.js'));

async function entriesOf(bytes) {
  const { ZipReader, Uint8ArrayReader, Uint8ArrayWriter } = await zipLibrary();
  const entries = await new ZipReader(new Uint8ArrayReader(new Uint8Array(bytes))).getEntries();
  const files = [];
  for (const entry of entries) files.push({ name: entry.filename, bytes: Buffer.from(await entry.getData(new Uint8ArrayWriter())) });
  return files;
}

// A zip of these entries, each { name, bytes, link }, as another tool
// might write one.
async function zipOf(items) {
  const { ZipWriter, Uint8ArrayReader, Uint8ArrayWriter } = await zipLibrary();
  const writer = new ZipWriter(new Uint8ArrayWriter(), { useWebWorkers: false });
  for (const { name, bytes, link } of items) {
    await writer.add(name, new Uint8ArrayReader(new Uint8Array(bytes)),
      link ? { externalFileAttributes: (0o120777 << 16) >>> 0, versionMadeBy: 0x31e } : {});
  }
  return Buffer.from(await writer.close());
}

// The same zip with every stored copy of one name renamed, bytes for
// bytes: the way to hold a name twice, which no zip library writes.
function renamed(zip, from, to) {
  return Buffer.from(zip.toString('latin1').split(from).join(to), 'latin1');
}

const messageText = (page) => page.$eval('#message-text', (m) => m.textContent);
async function dropAndRead(page, name, bytes) {
  await page.evaluate(() => document.getElementById('message-close').click());
  await dropFiles(page, [{ name, bytes, type: 'application/zip' }]);
  await page.waitForFunction(() => !document.getElementById('message').hidden);
  return messageText(page);
}
const ownIcons = (page) => page.evaluate(() => [...window.kelvoPage.state().work.icons.keys()].sort());
const moneyX = (page) => page.evaluate(() => window.kelvo.layout().moneyX);

test('Export for players downloads the pack kelvo-sim makes of the same work, the same bytes again', async (t) => {
  const work = testFolder(t);
  const page = await openStudio(session.browser);
  const icon = solidPng(128, 128, 0x00FF00FF);
  await dropFiles(page, [{ name: 'm4icon.png', bytes: icon, type: 'image/png' }]);
  await page.waitForFunction(() => document.querySelector('#icon-list li.own'));
  await selectAllAndType(page, 'input[aria-label="Money X"]', '600');
  await page.keyboard.press('Enter');
  await selectAllAndType(page, '#pack-name', 'neon');
  await catchDownloads(page);
  await clickOn(page, '#export-pack');
  const pack = await nextDownload(page);
  assert.equal(pack.name, 'neon.zip');
  assert.equal(await messageText(page), 'neon.zip: kelvo.ini, the note and m4icon.png, to extract into the game folder.');
  const entries = await entriesOf(pack.bytes);
  assert.deepEqual(entries.map((e) => e.name),
    ['SAMPFUNCS/kelvo.ini', 'SAMPFUNCS/kelvo-pack.txt', 'SAMPFUNCS/weapons_icons/m4icon.png']);
  const settings = Buffer.from(await page.evaluate(() => Array.from(window.kelvo.settings())));
  assert.deepEqual(entries[0].bytes, settings);
  assert.deepEqual(entries[2].bytes, Buffer.from(icon));

  // kelvo-sim pack of the same settings file and icon: the same entries.
  fs.writeFileSync(path.join(work, 'kelvo.ini'), settings);
  fs.mkdirSync(path.join(work, 'icons'));
  fs.writeFileSync(path.join(work, 'icons', 'm4icon.png'), icon);
  const made = runSim(['pack', '--settings', 'kelvo.ini', '--icons', 'icons', '-o', 'neon.zip'], work);
  assert.equal(made.status, 0, made.stderr);
  assert.deepEqual(entries, await entriesOf(fs.readFileSync(path.join(work, 'neon.zip'))));

  await clickOn(page, '#export-pack');
  assert.deepEqual((await nextDownload(page)).bytes, pack.bytes);
  await page.close();
});

test('a pack dropped or opened brings its layout and icons as one step, after the question', async (t) => {
  const work = testFolder(t);
  const settings = fs.readFileSync(path.join(root, 'kelvo.ini'), 'latin1').replace('moneyX=550', 'moneyX=100');
  fs.writeFileSync(path.join(work, 'kelvo.ini'), settings, 'latin1');
  fs.mkdirSync(path.join(work, 'icons'));
  fs.writeFileSync(path.join(work, 'icons', 'star.png'), solidPng(128, 128, 0xFF00FFFF));
  const made = runSim(['pack', '--settings', 'kelvo.ini', '--icons', 'icons', '-o', 'pink.zip'], work);
  assert.equal(made.status, 0, made.stderr);
  const pack = fs.readFileSync(path.join(work, 'pink.zip'));

  const page = await openStudio(session.browser);
  const layoutBefore = await moneyX(page);
  assert.equal(await dropAndRead(page, 'pink.zip', pack), 'pink.zip was opened: its layout and star.png.');
  assert.equal(await moneyX(page), 100);
  assert.deepEqual(await ownIcons(page), ['star.png']);
  await clickOn(page, '#undo');
  assert.equal(await moneyX(page), layoutBefore);
  assert.deepEqual(await ownIcons(page), []);
  await clickOn(page, '#redo');
  assert.equal(await moneyX(page), 100);
  assert.deepEqual(await ownIcons(page), ['star.png']);

  // With unsaved changes the page asks first; Cancel keeps the work.
  await selectAllAndType(page, 'input[aria-label="Money X"]', '300');
  await page.keyboard.press('Enter');
  await (await page.$('#settings-file')).uploadFile(path.join(work, 'pink.zip'));
  await page.waitForFunction(() => document.getElementById('ask').open);
  assert.equal(await page.$eval('#ask-title', (e) => e.textContent), 'Open this pack?');
  await clickOn(page, '#ask-cancel');
  await page.waitForFunction(() => !document.getElementById('ask').open);
  assert.equal(await moneyX(page), 300);
  await (await page.$('#settings-file')).uploadFile(path.join(work, 'pink.zip'));
  await page.waitForFunction(() => document.getElementById('ask').open);
  await clickOn(page, '#ask-ok');
  await page.waitForFunction(() => window.kelvo.layout().moneyX === 100);
  await clickOn(page, '#undo');
  assert.equal(await moneyX(page), 300);
  await page.close();
});

test('a hostile pack changes nothing and says why, in kelvo-sim\'s words', async (t) => {
  const work = testFolder(t);
  const settings = fs.readFileSync(path.join(root, 'kelvo.ini'));
  const ini = { name: 'SAMPFUNCS/kelvo.ini', bytes: settings };
  const hostile = [
    { what: 'a way up', zip: await zipOf([ini, { name: 'SAMPFUNCS/../gta_sa.exe', bytes: Buffer.from('MZ') }]) },
    { what: 'another case', zip: await zipOf([{ name: 'sampfuncs/kelvo.ini', bytes: settings }]) },
    { what: 'a link', zip: await zipOf([{ name: 'SAMPFUNCS/kelvo.ini', bytes: Buffer.from('/etc/passwd'), link: true }]) },
    { what: 'twice', zip: renamed(await zipOf([ini, { name: 'SAMPFUNCS/kelvo.inX', bytes: settings }]), 'kelvo.inX', 'kelvo.ini') },
    { what: 'a bomb', zip: await zipOf([ini, { name: 'SAMPFUNCS/weapons_icons/star.png', bytes: Buffer.alloc(2 * 1024 * 1024) }]) },
    { what: 'an icon refused', zip: await zipOf([ini, { name: 'SAMPFUNCS/weapons_icons/fist.png', bytes: Buffer.from('no') }]) },
    { what: 'no zip', zip: Buffer.from('PK but no zip at all') },
  ];
  const page = await openStudio(session.browser);
  await selectAllAndType(page, 'input[aria-label="Money X"]', '321');
  await page.keyboard.press('Enter');
  const undoSteps = () => page.evaluate(() => window.kelvoPage.state().history.past.length);
  const steps = await undoSteps();
  for (const { what, zip } of hostile) {
    const file = path.join(work, 'hostile.zip');
    fs.writeFileSync(file, zip);
    const native = runSim(['preview', '--pack', file, '-o', path.join(work, 'p.png')], work);
    const line = native.stderr.split('\n')[0];
    const start = `kelvo-sim: --pack: ${file}: `;
    assert.ok(line.startsWith(start), `${what}: ${line}`);
    assert.equal(await dropAndRead(page, 'hostile.zip', zip), `hostile.zip: ${line.slice(start.length)}.`, what);
    assert.equal(await page.$eval('#message', (m) => m.classList.contains('error')), true, what);
    assert.equal(await moneyX(page), 321, what);
    assert.deepEqual(await ownIcons(page), [], what);
    assert.equal(await undoSteps(), steps, what);
  }
  await page.close();
});
