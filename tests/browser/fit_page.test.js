// The page's Fit: window.kelvo.fit gives the bytes kelvo-sim fit writes for
// the live layout, the page answers while a fit runs, Cancel stops it and
// changes nothing, Take is one Undo step, and a refusal is worded in the
// page's language from its reason and values.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, bytesFrom, runSim, testFolder, clickOn } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

// The live layout's kelvo.ini fitted by kelvo-sim with these arguments.
function nativeFit(work, settings, args) {
  fs.writeFileSync(path.join(work, 'live.ini'), settings);
  const native = runSim(['fit', '--settings', 'live.ini', ...args, '-o', 'fitted.ini'], work);
  assert.equal(native.status, 0, native.stderr);
  return fs.readFileSync(path.join(work, 'fitted.ini'));
}

const state = (page) => page.evaluate(() => {
  const { work, history, session: s } = window.kelvoPage.state();
  return { layout: work.layout, steps: history.past.length, redo: history.future.length,
    fit: s.fit && { running: !s.fit.layout && !s.fit.refusal, layout: s.fit.layout } };
});

test('window.kelvo.fit gives the bytes kelvo-sim fit writes for the live layout', async (t) => {
  const work = testFolder(t);
  const page = await openStudio(session.browser);
  const settings = await bytesFrom(page, 'window.kelvo.settings()');
  const cases = [
    { options: undefined, args: [] },
    { options: { screens: ['1366x768'] }, args: ['--screen', '1366x768'] },
    { options: { screens: ['640x480', '1920x1080'], keep: ['shadowPanel'] },
      args: ['--screen', '640x480', '--screen', '1920x1080', '--keep', 'shadowPanel'] },
  ];
  for (const c of cases) {
    const fitted = await bytesFrom(page, `window.kelvo.fit(${JSON.stringify(c.options)})`);
    assert.deepEqual(fitted, nativeFit(work, settings, c.args), JSON.stringify(c.options));
  }
  // The live session is untouched: its layout is the built-in one still.
  assert.deepEqual(await bytesFrom(page, 'window.kelvo.settings()'), settings);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the page answers while Fit runs, and Take is one Undo step that Redo brings back', async (t) => {
  const work = testFolder(t);
  const page = await openStudio(session.browser);
  const settings = await bytesFrom(page, 'window.kelvo.settings()');
  const before = await state(page);
  // A frame of the page's and a click on another control come while the fit runs.
  const during = await page.evaluate(async () => {
    document.getElementById('fit-start').click();
    await new Promise(requestAnimationFrame);
    const frame = window.kelvoPage.state().session.fit;
    document.getElementById('snap').click();
    const snap = window.kelvoPage.state().view.snap;
    return { runningAtFrame: Boolean(frame && !frame.layout && !frame.refusal), snap,
      progressbar: !document.getElementById('fit-progress').hidden };
  });
  assert.deepEqual(during, { runningAtFrame: true, snap: false, progressbar: true });
  await page.waitForFunction(() => document.getElementById('fit-result').open);
  await page.waitForFunction(() => [...document.querySelectorAll('#fit-pictures canvas')].every((c) => c.dataset.drawn));
  const shown = await page.evaluate(() => ({
    moves: [...document.querySelectorAll('#fit-moves tbody tr')].map((r) => [...r.cells].map((c) => c.textContent)),
    pictures: document.querySelectorAll('#fit-pictures canvas').length,
  }));
  const fitted = nativeFit(work, settings, []);
  const fittedValues = Object.fromEntries(fitted.toString('latin1').split(/\r?\n/).filter((l) => /^\w+=-?\d+$/.test(l))
    .map((l) => l.split('=')).map(([k, v]) => [k, Number(v)]));
  // Each move in the table is the native file's value, by the layout table's names.
  assert.ok(shown.moves.length > 0);
  assert.ok(shown.moves.some(([name, axis, from, to]) => name === 'Money' && axis === 'Y' && from === '41'
    && Number(to) === fittedValues.moneyY), JSON.stringify(shown.moves));
  assert.equal(shown.pictures, 26);
  // The layout is the live one until Take.
  assert.deepEqual((await state(page)).layout, before.layout);
  await clickOn(page, '#fit-take');
  await page.waitForFunction(() => !document.getElementById('fit-result').open);
  const taken = await state(page);
  assert.equal(taken.steps, before.steps + 1);
  assert.deepEqual(await bytesFrom(page, 'window.kelvo.settings()'), fitted);
  await clickOn(page, '#undo');
  assert.deepEqual((await state(page)).layout, before.layout);
  await clickOn(page, '#redo');
  assert.deepEqual((await state(page)).layout, taken.layout);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Fit keeps the locked elements where they are, as kelvo-sim fit --keep does', async (t) => {
  const work = testFolder(t);
  const page = await openStudio(session.browser);
  const settings = await bytesFrom(page, 'window.kelvo.settings()');
  // At 1366 x 768 alone the money would go down a unit; locked, the bars go up.
  await page.select('#resolution', '1366x768');
  await page.select('#fit-scope', 'here');
  await clickOn(page, '#layout-table input[aria-label="Lock Money"]');
  const before = await state(page);
  await clickOn(page, '#fit-start');
  await page.waitForFunction(() => document.getElementById('fit-result').open);
  const moved = await page.$$eval('#fit-moves tbody tr', (rows) => rows.map((r) => r.cells[0].textContent));
  assert.ok(moved.length > 0 && !moved.includes('Money'), JSON.stringify(moved));
  await clickOn(page, '#fit-take');
  await page.waitForFunction(() => !document.getElementById('fit-result').open);
  assert.equal((await state(page)).steps, before.steps + 1);
  assert.deepEqual(await bytesFrom(page, 'window.kelvo.settings()'),
    nativeFit(work, settings, ['--screen', '1366x768', '--keep', 'money']));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Cancel ends the fit and changes nothing; Discard leaves the work as it was', async () => {
  const page = await openStudio(session.browser);
  const before = await state(page);
  await clickOn(page, '#fit-start');
  await page.waitForFunction(() => window.kelvoPage.state().session.fit?.progress);
  // The progress bar, by its name, at the steps the fit has told.
  const bar = await page.evaluate(() => {
    const { progress } = window.kelvoPage.state().session.fit;
    const element = document.getElementById('fit-progress');
    return { name: element.getAttribute('aria-label'), at: element.value === progress.done && element.max === progress.total,
      total: progress.total };
  });
  assert.deepEqual(bar, { name: 'Fit progress', at: true, total: 6 * 13 + 26 });
  await clickOn(page, '#fit-cancel');
  assert.deepEqual(await state(page), { ...before, fit: null });
  assert.equal(await page.$eval('#fit-state', (p) => p.textContent), 'The fit was cancelled; nothing changed.');
  // A fit started after the cancelled one has ended: the cancelled one says nothing.
  await page.evaluate(() => window.kelvo.fit());
  assert.deepEqual(await state(page), { ...before, fit: null });
  assert.equal(await page.$eval('#fit-result', (d) => d.open), false);
  // From the keyboard alone: Enter on Fit, Escape on its result.
  await page.focus('#fit-start');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('fit-result').open);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'fit-take');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.getElementById('fit-result').open && !window.kelvoPage.state().session.fit);
  assert.deepEqual(await state(page), { ...before, fit: null });
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Each refusal in both languages, from window.kelvo.fit and from Fit at this screen alone.
test('a refusal is worded from its reason and values in English and Russian', async () => {
  const page = await openStudio(session.browser);
  const cases = [
    { options: { screens: ['280x448'] }, reason: 'no-room',
      en: 'No layout was fitted: Name and id and Clock need 296 px side by side at 280 × 448 in the widest state, '
        + 'and the screen is 280 px wide.',
      ru: 'Раскладка не подогнана: «Ник и ID» и «Часы» рядом нужно 296 px на 280 × 448, состояние: самое широкое, '
        + 'а экран шириной 280 px.' },
    { options: { screens: ['640x480', '1920x1080'], keep: ['money'] }, reason: 'no-room-together',
      en: 'No layout was fitted: Oxygen bar, Health bar, Armour bar and Money (kept) cannot be one above another '
        + 'at 1920 × 1080 and 640 × 480 at once.',
      ru: 'Раскладка не подогнана: «Полоса кислорода», «Полоса здоровья», «Полоса брони» и «Деньги» (закреплён) '
        + 'не помещаются друг над другом на 1920 × 1080 и 640 × 480 сразу.' },
    { options: { screens: ['640x480', '1920x1080'], keep: ['time'] }, reason: 'kept-off-screen',
      en: 'No layout was fitted: Clock is kept where it reaches 24 px past the right edge at 640 × 480 in the typical state.',
      ru: 'Раскладка не подогнана: элемент «Часы» закреплён там, где заходит на 24 px за правый край на 640 × 480, '
        + 'состояние: обычное.' },
    { options: { keep: ['nothing'] }, reason: 'unknown-element',
      en: 'No layout was fitted: no element is named nothing.', ru: 'Раскладка не подогнана: элемента nothing нет.' },
    { options: { screens: ['big'] }, reason: 'bad-screens',
      en: 'No layout was fitted: a screen is not WIDTHxHEIGHT with each side 1 to 8192 pixels.',
      ru: 'Раскладка не подогнана: экран задан не как ШИРИНАxВЫСОТА со сторонами от 1 до 8192 пикселей.' },
  ];
  for (const language of ['en', 'ru']) {
    await page.select('#language', language);
    for (const c of cases) {
      const refused = await page.evaluate((options) => window.kelvo.fit(options).then(() => null,
        (e) => ({ reason: e.reason, message: e.message })), c.options);
      assert.equal(refused.reason, c.reason, JSON.stringify(c.options));
      assert.equal(refused.message, c[language]);
    }
  }
  // The panel's own fit at a screen too small, worded in the dialog.
  await page.select('#resolution', 'custom');
  for (const [field, value] of [['#custom-width', '280'], ['#custom-height', '448']]) {
    await page.$eval(field, (f, v) => { f.value = v; f.dispatchEvent(new Event('change')); }, value);
  }
  await page.select('#fit-scope', 'here');
  await clickOn(page, '#fit-start');
  await page.waitForFunction(() => document.getElementById('fit-result').open);
  assert.equal(await page.$eval('#fit-summary', (p) => p.textContent), cases[0].ru);
  assert.equal(await page.$eval('#fit-take', (b) => b.hidden), true);
  await clickOn(page, '#fit-discard');
  assert.deepEqual(page.errors, []);
  await page.close();
});
