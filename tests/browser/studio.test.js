// Kelvo Studio in a real browser: the page from file://, its editing, the
// plugin's own commands, the settings file and icons, and its pictures
// against the native runner's.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const {
  root, pagePath, openBrowser, openStudio, bytesFrom, canvasPixel, pagePoint, solidPng, settingsEntries, quotedBytes, runNative,
  dropFiles,
} = require('./studio_page.js');

// The built-in layout, from the page's own tables.
const builtIn = {
  shadowPanelX: 500, shadowPanelY: 5, oxygenBarX: 550, oxygenBarY: 12, oxygenLabelX: 617, oxygenLabelY: 10,
  healthBarX: 550, healthBarY: 22, healthLabelX: 617, healthLabelY: 20, armourBarX: 550, armourBarY: 32,
  armourLabelX: 617, armourLabelY: 30, moneyX: 550, moneyY: 41, starX: 550, starY: 52, playernameX: 505,
  playernameY: 81, timeX: 600, timeY: 81, fistX: 503, fistY: 12, ammoX: 505, ammoY: 66,
};

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

async function studio() {
  return openStudio(session.browser);
}

async function typeInChat(page, text) {
  await page.type('#chat-input', text);
  await page.keyboard.press('Enter');
}

async function chatText(page) {
  return page.$eval('#chat-lines', (box) => box.textContent);
}

test('the page from file://, one file of at most 1.5 MB that asks for nothing more, draws the HUD', async () => {
  assert.ok(fs.statSync(pagePath).size <= 1.5e6);
  const page = await studio();
  assert.deepEqual(page.requests, []);
  // 1920 x 1080: the health bar (550, 22) lies at (1650, 53), red inside its black border.
  assert.equal(await canvasPixel(page, 1655, 58), 0xFF0000);
  assert.equal(await canvasPixel(page, 1650, 53), 0x000000);
  // The sky's row 10, far from the HUD.
  assert.equal(await canvasPixel(page, 10, 10), 0x3E6FB4);
  // The game starts from the settings file a player installs, so the
  // plugin has nothing to note.
  const shipped = fs.readFileSync(path.join(root, 'kelvo.ini'));
  assert.deepEqual(await bytesFrom(page, 'window.kelvo.settings()'), shipped);
  assert.doesNotMatch(await chatText(page), /Kelvo: /);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('dragging one element moves exactly that entry by the cursor travel in layout units', async () => {
  const page = await studio();
  await page.select('#resolution', '1280x720');
  await page.click('#actual-size');
  // At 1280 x 720 the health bar's anchor (550, 22) is the pixel (1100, 35).
  const from = await pagePoint(page, 1110, 40);
  const to = await pagePoint(page, 1170, 73);
  // Alt: the drag snaps to no guide.
  await page.keyboard.down('Alt');
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 6 });
  await page.mouse.up();
  await page.keyboard.up('Alt');
  // 60 pixels are 30 units across, 33 pixels are 21 units down (rounded).
  const expected = { ...builtIn, healthBarX: 580, healthBarY: 43 };
  assert.deepEqual(await page.evaluate(() => window.kelvo.layout()), expected);
  const saved = settingsEntries(await bytesFrom(page, 'window.kelvo.settings()'));
  for (const [key, value] of Object.entries(expected)) assert.equal(saved[key], String(value), key);
  // Undo puts it back; a nudge with Shift moves the selected element by 10.
  await page.click('#undo');
  assert.deepEqual(await page.evaluate(() => window.kelvo.layout()), builtIn);
  await page.keyboard.down('Shift');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.up('Shift');
  assert.equal((await page.evaluate(() => window.kelvo.layout())).healthBarX, 540);
  await page.close();
});

test('/hudmove and a right click save the position through the plugin', async () => {
  const page = await studio();
  await typeInChat(page, '/hudmove');
  // The middle of 1920 x 1080 is the layout point (320, 224).
  const point = await pagePoint(page, 960, 540);
  await page.mouse.move(point.x, point.y);
  await page.mouse.click(point.x, point.y, { button: 'right' });
  const layout = await page.evaluate(() => window.kelvo.layout());
  assert.equal(layout.shadowPanelX, 320);
  assert.equal(layout.shadowPanelY, 224);
  assert.equal(layout.moneyX, 370);
  assert.match(await chatText(page), /Kelvo: Позиция сохранена/);
  // The panel fills when it has opened, which the browser tells a moment later.
  await page.click('#trace-panel summary');
  await page.waitForFunction(() => document.getElementById('trace').textContent !== '');
  const trace = await page.$eval('#trace', (pre) => pre.textContent);
  assert.match(trace, /WritePrivateProfileStringA\("Panels", "shadowPanelX", "320", "SAMPFUNCS\\\\kelvo\.ini"\) -> true/);
  await page.close();
});

test('a chat command shows its reply, in colour', async () => {
  const page = await studio();
  await typeInChat(page, '/hudhelp');
  assert.match(await chatText(page), /\/hudmove: изменение позиции худа \(ПКМ чтобы сохранить позицию\)/);
  const colour = await page.$$eval('#chat-lines div', (lines) => {
    const help = lines.find((line) => line.textContent.startsWith('/hudreload'));
    return [...help.children].map((span) => span.style.color);
  });
  assert.deepEqual(colour, ['rgb(153, 255, 51)', 'rgb(51, 153, 255)']);
  await page.close();
});

test('a hand-edited settings file opens and saves as the game leaves it', async (t) => {
  const file = Buffer.from('; my layout\r\n[Panels]\r\n shadowPanelX = 480\r\nshadowPanelY=7\r\n\r\n[oxygen]\r\n'
    + 'oxygenBarX=530\r\n[Other]\r\nmoneyX=0x20\r\ntimeX=abc\r\n[Bools]\r\ntime=1\r\n[Extra]\r\nnote=kept\r\n', 'latin1');
  const work = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'kelvo-ini-'));
  t.after(() => fs.rmSync(work, { recursive: true, force: true }));
  const ini = path.join(work, 'kelvo.ini');
  fs.writeFileSync(ini, file);
  const page = await studio();
  const input = await page.$('#settings-file');
  await input.uploadFile(ini);
  await page.waitForFunction(() => window.kelvo.layout().shadowPanelX === 480);
  const layout = await page.evaluate(() => window.kelvo.layout());
  assert.deepEqual(layout, { ...builtIn, shadowPanelX: 480, shadowPanelY: 7, oxygenBarX: 530, moneyX: 0 });
  assert.match(await chatText(page), /SAMPFUNCS\\kelvo\.ini: unusable Other\/timeX; built-in values used/);
  const saved = await bytesFrom(page, 'window.kelvo.settings()');
  // The game: the same file, and the plugin's 26 writes of what it holds.
  const sections = [['shadowPanel', 'Panels'], ['oxygen', 'Oxygen'], ['health', 'Health'], ['armour', 'Armour']];
  const writes = Object.entries(layout).map(([key, value]) => {
    const section = (sections.find(([prefix]) => key.startsWith(prefix)) || [null, 'Other'])[1];
    return `profile write ${section} ${key} ${value}`;
  });
  const native = runNative(`write SAMPFUNCS\\kelvo.ini ${quotedBytes(file)}\n${writes.join('\n')}\n`);
  t.after(() => fs.rmSync(native.work, { recursive: true, force: true }));
  assert.deepEqual(saved, fs.readFileSync(path.join(native.work, 'game', 'SAMPFUNCS', 'kelvo.ini')));
  assert.match(saved.toString('latin1'), /\[Extra\]\r\nnote=kept\r\n/);
  await page.close();
});

test('a dropped icon shows in place of the built-in one', async () => {
  const page = await studio();
  const icon = solidPng(128, 128, 0xFF00FFFF);
  await dropFiles(page, [{ name: 'm4icon.png', bytes: icon, type: 'image/png' }]);
  // The weapon icon (503, 12) is 128 pixels square at (1509, 29).
  await page.waitForFunction(() => document.getElementById('chat-lines').textContent.includes('HUD Reloaded'));
  assert.equal(await canvasPixel(page, 1509 + 64, 29 + 64), 0xFF00FF);
  assert.equal(await page.$$eval('#icon-list li.own .name', (items) => items.map((i) => i.textContent).join()),
    'm4icon.png');
  await page.close();
});

test('the browser draws the native picture to the byte and traces the same calls', async (t) => {
  const scenario = 'icons\nscreen 1280 720\nset health 76\nset armour 42\nset money -12850\nset wanted 6\n'
    + 'set playerName "Player_One"\nset playerId 7\nset weapon 24\nset slot 2\nset clip 5\nset total 70\n'
    + 'set time 77265\nload\nmainloop\nframe\nchat /hudtime\nframe\nsnapshot shot.png\n';
  const page = await studio();
  const ran = await page.evaluate(async (text) => {
    const result = await window.kelvo.runScenario(text);
    return { trace: result.trace, snapshot: Array.from(result.snapshot), error: result.error };
  }, scenario);
  const native = runNative(scenario);
  t.after(() => fs.rmSync(native.work, { recursive: true, force: true }));
  assert.equal(ran.error, null);
  assert.equal(ran.trace, native.trace.toString('latin1'));
  assert.deepEqual(Buffer.from(ran.snapshot), fs.readFileSync(path.join(native.work, 'shot.png')));

  // Unloading and loading again start over as natively.
  const lifecycle = fs.readFileSync(path.join(root, 'scenarios', 'lifecycle.scn'), 'latin1');
  const known = fs.readFileSync(path.join(root, 'scenarios', 'expected', 'lifecycle.trace'), 'latin1');
  assert.equal(await page.evaluate(async (text) => (await window.kelvo.runScenario(text)).trace, lifecycle), known);
  assert.equal(await page.evaluate(async () => (await window.kelvo.runScenario('load\n')).snapshot), null);

  // The live canvas shows the simulated host's frame as it is.
  const same = await page.evaluate(async () => {
    const canvas = document.getElementById('screen');
    const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const picture = await createImageBitmap(new Blob([window.kelvo.snapshotPng()], { type: 'image/png' }));
    const copy = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    copy.drawImage(picture, 0, 0);
    const drawn = copy.getImageData(0, 0, picture.width, picture.height).data;
    return shown.length === drawn.length && shown.every((v, i) => v === drawn[i]);
  });
  assert.ok(same);
  await page.close();
});

test('a whole-number game value shows whole at either end of its range, the money\'s too', async () => {
  const page = await studio();
  await page.$eval('#set-money', (control) => { control.closest('details').open = true; });
  const { checked, cut } = await page.evaluate(() => {
    const seen = { checked: [], cut: [] };
    for (const entry of window.kelvoPage.lists.set.values()) {
      const field = document.getElementById(`set-${entry.name}`);
      if (entry.parser !== 'whole' || !(field instanceof HTMLInputElement) || field.type !== 'number') continue;
      seen.checked.push(entry.name);
      for (const value of [entry.low, entry.high]) {
        field.value = String(value);
        if (field.scrollWidth > field.clientWidth) seen.cut.push(`${entry.name} ${value}: ${field.scrollWidth} > ${field.clientWidth}`);
      }
    }
    return seen;
  });
  assert.deepEqual(cut, []);
  assert.ok(checked.includes('money'), checked.join(', '));
  await page.close();
});
