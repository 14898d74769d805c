// Kelvo Studio's layout checker: the findings panel against the native
// `kelvo-sim check --json`, the screen being edited checked too, a finding
// outlined, the one-step mend, the sheet of the listed screens in each
// state beside the editing, and picking by the boxes the plugin drew.
'use strict';
const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { root, openBrowser, openStudio, bytesFrom, pagePixel, clickOn, selectAllAndType } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

// The native runner, or kelvo-sim.js under node where none is built.
function nativeRunner() {
  const native = process.env.KELVO_SIM || path.join(root, 'build', 'kelvo-sim');
  return fs.existsSync(native) ? [native] : [process.execPath, path.join(root, 'build-web', 'kelvo-sim.js')];
}

// The native checker on a settings file's bytes; it exits 1 on a fault.
function nativeCheck(settings, screens = []) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-check-'));
  const file = path.join(work, 'kelvo.ini');
  fs.writeFileSync(file, settings);
  const runner = nativeRunner();
  const args = [...runner.slice(1), 'check', '--json', '--settings', file, ...screens.flatMap((s) => ['--screen', s])];
  try {
    return JSON.parse(execFileSync(runner[0], args, { stdio: 'pipe' }).toString());
  } catch (error) {
    if (error.status !== 1) throw error;
    return JSON.parse(error.stdout.toString());
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// The built-in layout fitted to the listed screens, as `kelvo-sim fit -o` writes it: a file's path.
function fittedLayout(t) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-fit-'));
  t.after(() => fs.rmSync(work, { recursive: true, force: true }));
  const file = path.join(work, 'kelvo.ini');
  const runner = nativeRunner();
  execFileSync(runner[0], [...runner.slice(1), 'fit', '-o', file], { stdio: 'pipe' });
  return file;
}

// A field's new value, taken as the field is left.
async function enterValue(page, selector, typed) {
  await selectAllAndType(page, selector, typed);
  await page.keyboard.press('Tab');
}

async function setCoordinate(page, label, value) {
  await enterValue(page, `input[aria-label="${label}"]`, String(value));
}

// The panel once the checker has run on the layout shown now.
async function settledFindings(page) {
  await page.waitForFunction(() => {
    const list = document.getElementById('findings-list');
    const { report, editedReport } = window.kelvoPage.state().session;
    return !window.kelvoPage.checkPending() && report !== null
      && list.children.length === report.findings.length + (editedReport ? editedReport.findings.length : 0);
  });
  return page.$$eval('#findings-list [role="option"]', (options) => options.map((o) => o.textContent));
}

// The checker's line of a finding with each element's settings name
// replaced by the name the page's layout table gives it.
async function namedAsInTable(page, findings) {
  const names = await page.evaluate(() => Object.fromEntries(window.kelvoPage.lists.elements.map((e, row) =>
    [e.key, document.querySelector(`#layout-table tbody tr:nth-child(${row + 1}) td`).textContent])));
  return findings.map((f) => f.text.replace(/\b[a-zA-Z]+\b/g, (word) => names[word] || word));
}

// A finding chosen from the keyboard: the list focused, then the arrow keys.
async function chooseFinding(page, index) {
  await page.focus('#findings-list');
  await page.keyboard.press('Home');
  for (let i = 0; i < index; ++i) await page.keyboard.press('ArrowDown');
}

// Money wholly off the right edge, the clock partly past it, the name on the health bar.
const broken = [['Money X', 2000], ['Clock X', 620], ['Name and id X', 550], ['Name and id Y', 22]];

async function breakLayout(page) {
  for (const [label, value] of broken) await setCoordinate(page, label, value);
}

test('the page\'s findings are the native checker\'s, for the built-in layout and a broken one', async () => {
  const page = await openStudio(session.browser);
  for (const layout of ['built-in', 'broken']) {
    if (layout === 'broken') await breakLayout(page);
    const shown = await settledFindings(page);
    const settings = await bytesFrom(page, 'window.kelvo.settings()');
    const native = nativeCheck(settings);
    const inPage = await page.evaluate(() => window.kelvo.check());
    assert.deepEqual(inPage, native, layout);
    assert.deepEqual(shown, await namedAsInTable(page, native.findings), layout);
    assert.match(await page.$eval('#findings-summary', (p) => p.textContent), new RegExp(`${native.faults} faults`));
    if (layout === 'broken') {
      const kinds = (kind, element) => native.findings.some((f) => f.kind === kind && f.elements[0] === element);
      assert.ok(kinds('off-screen', 'money'));
      assert.ok(kinds('partly-off-screen', 'time'));
      assert.ok(native.findings.some((f) => f.kind === 'overlap' && f.elements.includes('playername')
        && f.screen.name === '1920x1080'));
    }
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('one row a problem, worst first, as kelvo-sim check --summary gives them; each opens on its findings', async () => {
  const page = await openStudio(session.browser);
  await breakLayout(page);
  await settledFindings(page);
  const native = nativeCheck(await bytesFrom(page, 'window.kelvo.settings()'));
  const rows = () => page.$$eval('#findings-groups > li > details > summary', (s) => s.map((e) => e.textContent));
  const counted = native.groups.map((g) => ` · ${g.findings} finding${g.findings === 1 ? '' : 's'}`);
  const lines = await namedAsInTable(page, native.groups);
  assert.deepEqual(await rows(), lines.map((line, i) => line + counted[i]));
  assert.ok(native.groups[0].fault && native.groups.some((g) => !g.fault));
  // The clock's problem opened from the keyboard: its findings, each choosing its own.
  const clock = native.groups.findIndex((g) => g.kind === 'partly-off-screen' && g.elements[0] === 'time');
  assert.ok(clock >= 0);
  await page.focus(`#findings-groups > li:nth-child(${clock + 1}) summary`);
  await page.keyboard.press('Enter');
  const members = await page.$$eval(`#findings-groups > li:nth-child(${clock + 1}) button`, (b) => b.map((e) => e.textContent));
  assert.deepEqual(members, (await namedAsInTable(page, native.findings)).filter((_, i) => native.groups[clock].members.includes(i)));
  const last = native.groups[clock].members[native.groups[clock].members.length - 1];
  await page.focus(`#findings-groups > li:nth-child(${clock + 1}) li:last-child button`);
  await page.keyboard.press('Enter');
  await page.waitForFunction((index) => window.kelvoPage.state().view.finding === index, {}, last);
  const screen = native.findings[last].screen;
  assert.deepEqual(await page.$eval('#screen', (c) => [c.width, c.height]), [screen.width, screen.height]);
  // In Russian, the same problem in the page's words; it stays open.
  await page.select('#language', 'ru');
  await page.waitForFunction((at) => document.querySelector(`#findings-groups > li:nth-child(${at}) summary`)
    ?.textContent.startsWith('«Часы» частично за экраном, за правым краем: 640x448–'), {}, clock + 1);
  assert.equal(await page.$eval(`#findings-groups > li:nth-child(${clock + 1}) details`, (d) => d.open), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('each finding wraps to the panel: read whole, in both languages, with no sideways scrolling', async () => {
  const page = await openStudio(session.browser);
  await breakLayout(page);
  for (const language of ['en', 'ru']) {
    await page.select('#language', language);
    const shown = await settledFindings(page);
    assert.ok(shown.length > 0, language);
    const cut = await page.$$eval('#findings-list [role="option"]', (options) => options.filter((o) => {
      const style = getComputedStyle(o);
      return o.scrollWidth > o.clientWidth || style.textOverflow !== 'clip' || style.whiteSpace === 'nowrap';
    }).map((o) => o.textContent));
    assert.deepEqual(cut, [], language);
    assert.ok(await page.$eval('#findings-list', (list) => list.scrollWidth <= list.clientWidth), language);
    // The longest finding takes more than one line of its box.
    const lines = await page.$$eval('#findings-list [role="option"]', (options) => {
      const longest = options.reduce((a, b) => (b.textContent.length > a.textContent.length ? b : a));
      return longest.getBoundingClientRect().height / parseFloat(getComputedStyle(longest).lineHeight);
    });
    assert.ok(lines >= 2, `${language}: ${lines}`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The sentence that says which screens were checked, in each language.
const editedSentences = {
  en: 'Checked at the 13 listed screens and 3840 × 1080, the screen you edit: 3 faults and 12 notes there.',
  ru: 'Проверено на 13 экранах списка и на 3840 × 1080 — экране, который вы правите: там ошибок — 3, замечаний — 12.',
};

test('the screen being edited is checked too when it is none of the listed ones, and the page says so', async (t) => {
  const page = await openStudio(session.browser);
  await (await page.$('#settings-file')).uploadFile(fittedLayout(t));
  await page.waitForFunction(() => window.kelvo.layout().playernameX === 344);
  const settings = await bytesFrom(page, 'window.kelvo.settings()');
  const listed = nativeCheck(settings);
  const summary = () => page.$eval('#findings-summary', (p) => p.textContent);
  // At a listed screen: the listed screens alone.
  assert.deepEqual(await settledFindings(page), await namedAsInTable(page, listed.findings));
  assert.match(await summary(), /^Clean at every listed screen/);
  assert.doesNotMatch(await summary(), /Checked at/);
  await page.select('#resolution', 'custom');
  await enterValue(page, '#custom-width', '3840');
  await enterValue(page, '#custom-height', '1080');
  // The field's change is the page's a task later.
  await page.waitForFunction(() => window.kelvoPage.state().work.screen.join() === '3840,1080');
  const edited = nativeCheck(settings, ['3840x1080']);
  assert.ok(edited.findings.some((f) => f.fault && f.elements.join() === 'fist,ammo'));
  assert.deepEqual(await settledFindings(page), await namedAsInTable(page, [...listed.findings, ...edited.findings]));
  assert.ok((await summary()).includes(editedSentences.en), await summary());
  // Its last fault chosen from the keyboard, from the end of the list up
  // (a finding at a listed screen would go to that screen), is outlined
  // at the screen being edited.
  const shown = listed.findings.length + edited.findings.length;
  const fault = listed.findings.length + edited.findings.map((f) => f.fault).lastIndexOf(true);
  await page.focus('#findings-list');
  await page.keyboard.press('End');
  for (let i = shown - 1; i > fault; --i) await page.keyboard.press('ArrowUp');
  assert.equal(await page.$eval('#findings-list', (list) => [...list.children]
    .findIndex((o) => o.getAttribute('aria-selected') === 'true')), fault);
  assert.deepEqual(await page.$eval('#screen', (c) => [c.width, c.height]), [3840, 1080]);
  assert.equal(await page.$eval('#finding-marks', (m) => m.hidden), false);
  // The sheet has a picture of it after the listed ones.
  await clickOn(page, '#open-sheet');
  await sheetDrawn(page);
  const cells = () => page.$$eval('.sheet-cell', (buttons) => buttons.map((b) => b.dataset.screen));
  assert.deepEqual(await cells(), [...listed.screens.map((c) => c.name), '3840x1080']);
  assert.match(await page.$eval('.sheet-cell[data-screen="3840x1080"]', (b) => b.textContent),
    /3840 × 1080: 3 faults, 1 in the typical state \(editing here\)/);
  await page.select('#language', 'ru');
  await page.waitForFunction((sentence) => document.getElementById('findings-summary').textContent.includes(sentence),
    {}, editedSentences.ru);
  await page.select('#language', 'en');
  await page.select('#resolution', '2560x1440');
  await page.waitForFunction(() => window.kelvoPage.state().work.screen.join() === '2560,1440');
  assert.deepEqual(await settledFindings(page), await namedAsInTable(page, listed.findings));
  assert.doesNotMatch(await summary(), /Checked at/);
  await sheetDrawn(page);
  assert.deepEqual(await cells(), listed.screens.map((c) => c.name));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a chosen finding is outlined at its screen, from the keyboard', async () => {
  const page = await openStudio(session.browser);
  await settledFindings(page);
  const findings = (await page.evaluate(() => window.kelvo.check())).findings;
  // The weapon icon on the ammo counter at 2560 x 1080, and the first finding at 640 x 448.
  const cases = [findings.findIndex((f) => f.kind === 'overlap' && f.screen.name === '2560x1080'),
    findings.findIndex((f) => f.screen.name === '640x448')];
  for (const index of cases) {
    assert.ok(index >= 0);
    const f = findings[index];
    await chooseFinding(page, index);
    assert.deepEqual(await page.$$eval('#findings-list [aria-selected="true"]', (all) => all.map((o) => o.id)),
      [`finding-${index}`]);
    assert.equal(await page.$eval('#findings-list', (list) => list.getAttribute('aria-activedescendant')), `finding-${index}`);
    assert.deepEqual(await page.$eval('#screen', (c) => [c.width, c.height]), [f.screen.width, f.screen.height]);
    assert.equal(await page.$$eval('#finding-marks .finding-mark', (d) => d.length), f.boxes.length + (f.area ? 1 : 0), f.text);
    // The mark of the finding's own box (or the part two share) comes to lie
    // around the middles of its first and last pixels on the page, once the
    // page has laid the picture out at its new size.
    const b = f.area || f.boxes[0];
    const around = await page.waitForFunction((box, last) => {
      const canvas = document.getElementById('screen');
      const rect = canvas.getBoundingClientRect();
      const scale = rect.width / canvas.width;
      const at = (x, y) => ({ x: rect.left + (x + 0.5) * scale, y: rect.top + (y + 0.5) * scale });
      const corner = at(box.x, box.y);
      const far = at(box.x + box.width - 1, box.y + box.height - 1);
      const marks = document.querySelectorAll('#finding-marks .finding-mark');
      const mark = (last ? marks[marks.length - 1] : marks[0]).getBoundingClientRect();
      return mark.left <= corner.x && mark.top <= corner.y && mark.right >= far.x && mark.bottom >= far.y;
    }, { timeout: 5000 }, b, Boolean(f.area)).then(() => true, () => false);
    assert.ok(around, f.text);
    assert.match(await page.$eval('#finding-marks', (m) => m.textContent), new RegExp(f.state));
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the mend brings an element off the screen inside at 640 x 448 in one step', async () => {
  const page = await openStudio(session.browser);
  await setCoordinate(page, 'Money X', 2000);
  await setCoordinate(page, 'Money Y', -300);
  const shown = await settledFindings(page);
  const off = shown.findIndex((line) => /Money is off the screen/.test(line));
  assert.ok(off >= 0, shown.join('\n'));
  await chooseFinding(page, off);
  await clickOn(page, '#mend');
  const mended = await page.evaluate(() => window.kelvo.layout());
  assert.notEqual(mended.moneyX, 2000);
  const native = nativeCheck(await bytesFrom(page, 'window.kelvo.settings()'), ['640x448']);
  assert.deepEqual(native.findings.filter((f) => f.elements[0] === 'money' && /off-screen/.test(f.kind)), []);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyZ');
  await page.keyboard.up('Control');
  const undone = await page.evaluate(() => window.kelvo.layout());
  assert.deepEqual([undone.moneyX, undone.moneyY], [2000, -300]);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// A fixed clock: the sheet's typical pictures and the live one show the same time.
async function fixClock(page) {
  await page.$eval('#set-time', (control) => { control.closest('details').open = true; });
  await clickOn(page, '#set-time input[type="checkbox"]');
}

// Every cell of the sheet drawn, and the enlarged picture when one is chosen.
function sheetDrawn(page, zoomed = '') {
  return page.waitForFunction((zoom) => {
    const cells = [...document.querySelectorAll('.sheet-cell')];
    const figure = document.getElementById('sheet-zoom');
    return !window.kelvoPage.checkPending() && cells.length > 0 && cells.every((c) => c.dataset.drawn)
      && (zoom ? !figure.hidden && figure.dataset.drawn === zoom : figure.hidden);
  }, {}, zoomed);
}

// A cell's picture, and the live frame scaled down as the sheet scales its
// pictures, to that cell's size.
function cellPixels(page, screen) {
  return page.$eval(`.sheet-cell[data-screen="${screen}"] canvas`,
    (c) => Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data));
}

function liveAsCell(page, screen) {
  return page.evaluate((name) => {
    const cell = document.querySelector(`.sheet-cell[data-screen="${name}"] canvas`);
    const small = document.createElement('canvas');
    small.width = cell.width;
    small.height = cell.height;
    const context = small.getContext('2d');
    context.imageSmoothingQuality = 'high';
    context.drawImage(document.getElementById('screen'), 0, 0, small.width, small.height);
    return Array.from(context.getImageData(0, 0, small.width, small.height).data);
  }, screen);
}

// How many of a cell's pixels differ from the live frame's; each is a fault's red mark.
function redMarks(cell, live) {
  let marked = 0;
  for (let i = 0; i < cell.length; i += 4) {
    if (cell[i] === live[i] && cell[i + 1] === live[i + 1] && cell[i + 2] === live[i + 2]) continue;
    assert.deepEqual(cell.slice(i, i + 3), [255, 64, 64], `pixel ${i / 4}`);
    ++marked;
  }
  return marked;
}

test('the sheet shows the layout at the 13 listed screens, each drawn by the plugin, and edits at one', async () => {
  const page = await openStudio(session.browser);
  await fixClock(page);
  await settledFindings(page);
  const native = nativeCheck(await bytesFrom(page, 'window.kelvo.settings()'));
  const live = await page.evaluate(() => window.kelvo.layout());
  await clickOn(page, '#open-sheet');
  await page.waitForFunction(() => [...document.querySelectorAll('.sheet-cell')].every((c) => c.dataset.drawn)
    && document.querySelectorAll('.sheet-cell').length > 0);
  const cells = await page.$$eval('.sheet-cell', (buttons) => buttons.map((b) => {
    const canvas = b.querySelector('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let sum = 0;
    for (let i = 0; i < data.length; i += 4) sum = (sum * 31 + data[i] + data[i + 1] * 7 + data[i + 2] * 13) % 1000000007;
    return { screen: b.dataset.screen, sum, caption: b.textContent };
  }));
  assert.deepEqual(cells.map((c) => c.screen), native.screens.map((s) => s.name));
  assert.equal(cells.length, 13);
  assert.equal(new Set(cells.map((c) => c.sum)).size, 13);
  for (const c of cells) {
    const faults = native.findings.filter((f) => f.fault && f.screen.name === c.screen).length;
    assert.ok(c.caption.includes(faults ? `${faults} fault` : 'clean'), c.caption);
  }
  // The live session is as it was: its screen, layout and picture.
  assert.deepEqual(await page.$eval('#screen', (c) => [c.width, c.height]), [1920, 1080]);
  assert.deepEqual(await page.evaluate(() => window.kelvo.layout()), live);
  const cell = await cellPixels(page, '1280x720');
  await clickOn(page, '.sheet-cell[data-screen="1280x720"]');
  // The sheet stays open beside the editing.
  assert.equal(await page.$eval('#sheet', (d) => d.hidden), false);
  assert.deepEqual(await page.$eval('#screen', (c) => [c.width, c.height]), [1280, 720]);
  // The cell is the live frame at its screen, scaled down the same way,
  // with a fault's red mark (1280 x 720 has one in the typical state).
  assert.ok(redMarks(cell, await liveAsCell(page, '1280x720')) > 0);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Where the enlarged picture differs from the game presenting the checker's
// state on its own (a whole scenario in that state at that screen), in the
// screen's pixels, with the colour there; and the picture's pixels in a box.
async function zoomAgainstScenario(page, state, box) {
  return page.evaluate(async (name, b) => {
    const canvas = document.getElementById('sheet-zoom-picture');
    const [width, height] = canvas.dataset.screen.split('x').map(Number);
    window.Module._studioGameValues();
    const values = JSON.parse(window.kelvoPage.resultText()).states[name];
    const sets = Object.entries(values).map(([value, word]) => `set ${value} "${word}"`).join('\n');
    const { snapshot } = await window.kelvo.runScenario(`icons\nscreen ${width} ${height}\n${sets}\nload\nmainloop\nframe\n`);
    const picture = await createImageBitmap(new Blob([snapshot], { type: 'image/png' }));
    const copy = new OffscreenCanvas(width, height).getContext('2d');
    copy.drawImage(picture, 0, 0);
    const game = copy.getImageData(0, 0, width, height).data;
    const zoom = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const scale = Number(canvas.dataset.scale);
    const [left, top] = [Number(canvas.dataset.x), Number(canvas.dataset.y)];
    const rgb = (data, i) => (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    const differing = [];
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        const at = (x + y * canvas.width) * 4;
        const sx = left + Math.floor(x / scale);
        const sy = top + Math.floor(y / scale);
        const shown = rgb(zoom, at);
        if (shown !== rgb(game, (sx + sy * width) * 4)) differing.push({ x: sx, y: sy, rgb: shown });
      }
    }
    const inBox = [];
    for (let y = b.y; y < b.y + b.height; ++y) {
      for (let x = b.x; x < b.x + b.width; ++x) inBox.push(rgb(game, (x + y * width) * 4));
    }
    const shownSize = canvas.getBoundingClientRect().width / (canvas.width / scale);
    return { differing, inBox, scale, shownSize, cellWidth: document.querySelector('.sheet-cell canvas').getBoundingClientRect().width,
      zoomWidth: canvas.getBoundingClientRect().width };
  }, state, box);
}

test('the sheet shows the state it marks: the widest name runs into the clock at 1280 x 1024 in the widest state alone', async () => {
  // The live game on the real clock, in the browser's time zone far from
  // UTC: the pictures read the state's clock in UTC all the same, as the
  // scenario they are compared with does.
  const page = await openStudio(session.browser);
  await settledFindings(page);
  const native = nativeCheck(await bytesFrom(page, 'window.kelvo.settings()'), ['1280x1024']);
  assert.deepEqual(native.findings.map((f) => [f.state, f.elements.join()]), [['widest', 'playername,time']]);
  const { area } = native.findings[0];
  await clickOn(page, '#open-sheet');
  await sheetDrawn(page);
  await clickOn(page, '.sheet-cell[data-screen="1280x1024"]');
  const inArea = {};
  for (const state of ['typical', 'widest']) {
    await clickOn(page, `#sheet-states button[data-state="${state}"]`);
    await sheetDrawn(page, `1280x1024 ${state}`);
    assert.equal(await page.$eval(`#sheet-states button[data-state="${state}"]`, (b) => b.getAttribute('aria-pressed')), 'true');
    assert.match(await page.$eval('.sheet-cell[data-screen="1280x1024"]', (b) => b.textContent),
      new RegExp(`1 fault, ${state === 'widest' ? 1 : 'none'} in the ${state} state`));
    const seen = await zoomAgainstScenario(page, state, area);
    inArea[state] = seen.inBox;
    // Chosen, the cell is enlarged: each screen pixel at least a pixel of the page.
    assert.ok(seen.scale >= 1 && Math.abs(seen.shownSize - seen.scale) < 0.01 && seen.zoomWidth > seen.cellWidth,
      JSON.stringify(seen));
    // The picture is the game in that state; where it differs, the red mark
    // round the part the name and the clock share, in the widest state alone.
    assert.ok(seen.differing.every((p) => p.rgb === 0xff4040), state);
    assert.ok(seen.differing.every((p) => p.x >= area.x && p.y >= area.y && p.x <= area.x + area.width
      && p.y <= area.y + area.height), state);
    assert.equal(seen.differing.length > 0, state === 'widest', state);
  }
  // There the widest name's letters lie where the typical picture has none.
  assert.notDeepEqual(inArea.widest, inArea.typical);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the sheet stays open beside the editing and is used from the keyboard alone: a nudge from it, and its pictures follow', async () => {
  const page = await openStudio(session.browser);
  await fixClock(page);
  await settledFindings(page);
  // The money chosen from the picture's list of elements.
  await page.focus('#screen');
  for (let i = 0; i < 7; ++i) await page.keyboard.press('ArrowDown');
  assert.match(await page.$eval('#status', (s) => s.textContent), /Money: X/);
  await page.focus('#open-sheet');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.activeElement.dataset.state === 'typical');
  assert.equal(await page.$eval('#open-sheet', (b) => b.getAttribute('aria-expanded')), 'true');
  await page.keyboard.press('Tab');
  await page.keyboard.press(' ');
  await sheetDrawn(page);
  assert.match(await page.$eval('.sheet-cell[data-screen="640x448"]', (b) => b.textContent), /in the widest state/);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.screen), '640x448');
  await page.keyboard.press('Enter');
  await sheetDrawn(page, '640x448 widest');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-pressed')), 'true');
  assert.deepEqual(await page.$eval('#screen', (c) => [c.width, c.height]), [640, 448]);
  const zoomBefore = await page.$eval('#sheet-zoom-picture', (c) => c.toDataURL());
  // An arrow on a cell nudges the chosen element, as anywhere but the picture,
  // a field or a dialog; the sheet stays open and draws the new layout.
  const moneyX = (await page.evaluate(() => window.kelvo.layout())).moneyX;
  await page.keyboard.press('ArrowRight');
  assert.equal((await page.evaluate(() => window.kelvo.layout())).moneyX, moneyX + 1);
  await page.waitForFunction((before) => document.getElementById('sheet-zoom-picture').toDataURL() !== before, {}, zoomBefore);
  await sheetDrawn(page, '640x448 widest');
  assert.equal(await page.$eval('#sheet', (s) => s.hidden), false);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.screen), '640x448');
  // The typical picture at 640 x 448 is the live frame, nudged, but for its red marks.
  await page.keyboard.down('Shift');
  for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.state), 'typical');
  await page.keyboard.press(' ');
  await sheetDrawn(page, '640x448 typical');
  redMarks(await cellPixels(page, '640x448'), await liveAsCell(page, '640x448'));
  // The enlarged cell chosen again is one of the cells again.
  for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.screen), '640x448');
  await page.keyboard.press('Enter');
  await sheetDrawn(page);
  await page.focus('#sheet-close');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('sheet').hidden && document.activeElement.id === 'open-sheet');
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Counters the plugin prints other than the page once guessed (the text
// as total - clip, "-", clip, at 8.4 pixels a character): a launcher shows
// its total alone, and the plugin's 32-bit arithmetic wraps.
const counters = [
  { weapon: '35', clip: '1', total: '5', guessed: '4-1' },
  { weapon: '31', clip: '-1', total: '2147483647', guessed: '2147483648--1' },
];

test('picking uses the boxes the plugin drew: the ammo counter as printed', async () => {
  const page = await openStudio(session.browser);
  for (const c of counters) {
    await page.select('#set-weapon select', c.weapon);
    await enterValue(page, '#set-clip', c.clip);
    await enterValue(page, '#set-total', c.total);
    const box = await page.evaluate(() => window.kelvoPage.elementBox(12));
    assert.ok(Math.abs(box.w - c.guessed.length * 8.4) >= 2, JSON.stringify(box));
    const middle = box.y + Math.floor(box.h / 2);
    const inside = await pagePixel(page, box.x + box.w - 1, middle);
    await page.mouse.move(inside.x, inside.y);
    assert.match(await page.$eval('#status', (s) => s.textContent), /Ammo: X/, c.weapon);
    assert.equal(await page.$eval('#outline', (o) => o.hidden), false);
    const beyond = await pagePixel(page, box.x + box.w + 3, middle);
    await page.mouse.move(beyond.x, beyond.y);
    assert.doesNotMatch(await page.$eval('#status', (s) => s.textContent), /Ammo: X/, c.weapon);
  }
  // Without armour the armour's bar draws nothing and has no box.
  await enterValue(page, '#set-armour', '0');
  assert.equal(await page.evaluate(() => window.kelvoPage.elementBox(5)), null);
  assert.deepEqual(page.errors, []);
  await page.close();
});
