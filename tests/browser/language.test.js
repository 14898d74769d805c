// Kelvo Studio in Russian and in English: the browser's language chooses,
// the header's switch changes every text without losing the work, the
// choice lasts, and the Russian table has every text of the English one.
// The plugin's own chat lines are the plugin's and are not looked at.
'use strict';
const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, pagePixel, dragOnCanvas, clickOn, selectAllAndType } = require('./studio_page.js');

const russian = ['ru-RU', 'ru', 'en-US'];

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const layout = (page) => page.evaluate(() => window.kelvo.layout());
const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
const language = (page) => page.evaluate(() => [document.documentElement.lang, document.getElementById('language').value]);
const focusedId = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

async function typeInChat(page, text) {
  await page.type('#chat-input', text);
  await page.keyboard.press('Enter');
}

// The strings of the English table that the Russian one says otherwise:
// texts, names in the tables of names, the key help's rows as read.
async function englishOnly(page) {
  return page.evaluate(() => {
    // A text that names the C++'s counts is a function of none.
    const flat = (value) => {
      if (typeof value === 'function' && value.length === 0) return flat(value());
      if (typeof value === 'string') return [value.replace(/<[^>]*>/g, '')];
      if (value && typeof value === 'object') return Object.values(value).flatMap(flat);
      return [];
    };
    const { textTables } = window.kelvoPage;
    const { languageName, ...en } = textTables.en;
    const ru = new Set(flat(textTables.ru));
    return [...new Set(flat(en))].filter((t) => !ru.has(t));
  });
}

// Every text the page shows or names a thing with, but the plugin's chat
// lines and the host's trace: text nodes (hidden ones too), the key help's
// rows, option texts, titles, accessible names, placeholders and the
// labels' whole texts.
async function pageTexts(page) {
  const shown = await page.evaluate(() => {
    const out = [];
    const ours = (element) => !element.closest('#chat-lines, #trace, script, style');
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (ours(node.parentElement) && node.textContent.trim()) out.push(node.textContent.trim());
    }
    for (const row of document.querySelectorAll('#keys-rows td, option')) out.push(row.textContent.trim());
    for (const element of document.querySelectorAll('[title], [aria-label], [placeholder]')) {
      for (const name of ['title', 'aria-label', 'placeholder']) {
        if (element.hasAttribute(name) && ours(element)) out.push(element.getAttribute(name));
      }
    }
    return out;
  });
  // The names controls take from their labels, whole, as a screen reader
  // reads them (both browsers' protocols give the DOM, not the tree).
  const labelled = await page.$$eval('label', (all) => all.map((label) => label.textContent.replace(/\s+/g, ' ').trim()));
  return [...shown, ...labelled].filter((t) => t.trim());
}

// English left in a Russian page: a string that is an English text, or
// holds one of more than one word.
async function assertNoEnglish(page, what) {
  const english = await englishOnly(page);
  const shown = await pageTexts(page);
  const found = shown.filter((s) => english.some((e) => s === e || (e.includes(' ') && s.includes(e))));
  assert.deepEqual([...new Set(found)], [], what);
  return shown;
}

test('the Russian table has every text of the English one, every name of its tables and every value\'s meaning', async () => {
  const page = await openStudio(session.browser);
  const missing = await page.evaluate(() => {
    const lacking = [];
    const { en, ru } = window.kelvoPage.textTables;
    const { lists } = window.kelvoPage;
    // A text that names the C++'s counts is a function of none: its texts count.
    const shown = (value) => (typeof value === 'function' && value.length === 0 ? value() : value);
    for (const [key, text] of Object.entries(en)) {
      const value = shown(text);
      if (!Object.hasOwn(ru, key)) lacking.push(key);
      else if (typeof value !== typeof shown(ru[key])) lacking.push(`${key} (a ${typeof value} in English)`);
      else if (Array.isArray(value) && value.length !== shown(ru[key]).length) lacking.push(`${key} (${value.length} rows)`);
      else if (value && typeof value === 'object' && !Array.isArray(value)) {
        for (const name of Object.keys(value)) if (!Object.hasOwn(ru[key], name)) lacking.push(`${key}.${name}`);
      }
    }
    // The scenario language's own words stand in English for a meaning
    // the Russian table lacks.
    for (const name of lists.set.keys()) {
      if (!Object.hasOwn(ru.setMeanings, name)) lacking.push(`setMeanings.${name}`);
      if (!Object.hasOwn(en.setLabels, name)) lacking.push(`setLabels.${name} (English)`);
    }
    for (const e of lists.elements) if (!Object.hasOwn(en.elementNames, e.key)) lacking.push(`elementNames.${e.key}`);
    return lacking;
  });
  assert.deepEqual(missing, []);
  await page.close();
});

test('a browser in English gets the page in English, one in Russian gets it in Russian throughout', async () => {
  const english = await openStudio(session.browser);
  assert.deepEqual(await language(english), ['en', 'en']);
  assert.equal(await text(english, '#open-settings'), 'Open kelvo.ini…');
  await english.close();

  const page = await openStudio(session.browser, undefined, null, russian);
  assert.deepEqual(await language(page), ['ru', 'ru']);
  assert.equal(await text(page, '#open-settings'), 'Открыть kelvo.ini…');
  await page.$$eval('details:not(#trace-panel)', (all) => all.forEach((d) => { d.open = true; }));
  // The status and the outline while the mouse is over the health bar.
  await page.click('#actual-size');
  const over = await pagePixel(page, 1655, 58);
  await page.mouse.move(over.x, over.y);
  assert.match(await text(page, '#status'), /Полоса здоровья: X 550, Y 22 \(единицы раскладки\)/);
  assert.equal(await text(page, '#outline-label'), 'Полоса здоровья  X 550  Y 22');
  const shown = await assertNoEnglish(page, 'the page');
  // The values of the scenario language: a label, with the name scenarios write.
  assert.equal(await page.$eval('label[for="set-money"]', (l) => l.textContent), 'Деньги money');
  assert.ok(shown.includes('Здоровье health'), 'the health control\'s accessible name');
  // The checker's findings in Russian, each kind worded from its fields;
  // the elements and states named as the page names them.
  await page.waitForFunction(() => document.getElementById('findings-list').children.length > 0);
  const findings = await page.$$eval('#findings-list [role="option"]', (all) => all.map((o) => o.textContent));
  assert.ok(findings.some((f) => /^640x448, обычное: «Полоса кислорода» и «Полоса здоровья» перекрываются: \d+x\d+ в \(/
    .test(f)), findings[0]);
  assert.ok(findings.some((f) => /^640x448, самое широкое: /.test(f)));
  assert.ok(findings.some((f) => / частично за экраном, \d+ px за правым краем: /.test(f)));
  assert.ok(findings.some((f) => /: замечание: «[^»]+» выходит за пределы элемента «Фоновая панель», /.test(f)));
  await page.keyboard.press('?');
  assert.match(await text(page, '#keys-help'), /вернуть его на прежнее место/);
  await assertNoEnglish(page, 'the keys');
  await page.keyboard.press('Escape');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the header\'s switch changes every text and back, the work stays, and the choice lasts', async () => {
  const page = await openStudio(session.browser, undefined, null, russian);
  const field = 'input[data-entry="14"]';
  await clickOn(page, field);
  await page.$eval(field, (input) => { input.value = ''; });
  await page.type(field, '600');
  await page.keyboard.press('Enter');
  assert.equal((await layout(page)).moneyX, 600);
  assert.equal(await text(page, '#work-state > span:not(.widest)'), 'Есть несохранённые изменения');

  await page.select('#language', 'en');
  assert.deepEqual(await language(page), ['en', 'en']);
  assert.equal(await text(page, '#work-state > span:not(.widest)'), 'Unsaved changes');
  assert.equal(await page.$eval('#layout-table tbody tr:nth-child(8) td', (c) => c.textContent), 'Money');
  assert.equal(await page.$eval(field, (input) => input.getAttribute('aria-label')), 'Money X');
  assert.equal(await page.$eval(field, (input) => input.value), '600');
  assert.equal(await page.$eval('#set-money', (input) => input.value), '12850');
  assert.equal(await text(page, '#keys-rows'), await page.evaluate(() => window.kelvoPage.textTables.en.keyRows()
    .map(([keys, what]) => (keys + what).replace(/<[^>]*>/g, '')).join('')));
  // The history too: one undo takes the edit back.
  await page.click('#undo');
  assert.equal((await layout(page)).moneyX, 550);
  await page.click('#redo');

  // The choice outlasts the visit, over the browser's language.
  await page.reload();
  await page.evaluate(() => window.kelvo.ready);
  assert.deepEqual(await language(page), ['en', 'en']);
  assert.equal((await layout(page)).moneyX, 600);
  assert.equal(await text(page, '#undo'), 'Undo');

  await page.select('#language', 'ru');
  assert.equal(await text(page, '#undo'), 'Отменить');
  await assertNoEnglish(page, 'back in Russian');
  await page.reload();
  await page.evaluate(() => window.kelvo.ready);
  assert.deepEqual(await language(page), ['ru', 'ru']);
  assert.equal((await layout(page)).moneyX, 600);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('in Russian: a drag, a chat command and a pick-up from the keyboard', async () => {
  const page = await openStudio(session.browser, undefined, null, russian);
  const builtIn = await layout(page);
  await page.select('#resolution', '1280x720');
  await page.click('#actual-size');
  // At 1280 x 720 the health bar's anchor (550, 22) is the pixel (1100, 35):
  // 60 pixels are 30 units across, 33 pixels are 21 units down.
  // Alt: the drag snaps to no guide.
  await page.keyboard.down('Alt');
  await dragOnCanvas(page, [1110, 40], [1170, 73]);
  await page.keyboard.up('Alt');
  assert.deepEqual(await layout(page), { ...builtIn, healthBarX: 580, healthBarY: 43 });
  await page.click('#undo');

  // Tab reaches the picture (Firefox stops on the scrolled view before it).
  await page.focus('#show-keys');
  for (let presses = 0; presses < 5 && await focusedId(page) !== 'screen'; ++presses) await page.keyboard.press('Tab');
  assert.equal(await focusedId(page), 'screen');
  await page.keyboard.press('Home');
  assert.equal(await text(page, '#announce'), 'Фоновая панель, X 500, Y 5');
  for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  assert.equal(await text(page, '#announce'),
    'Полоса здоровья: взят, X 550, Y 22. Стрелки двигают, Enter кладёт, Escape возвращает на место.');
  await page.keyboard.press('ArrowRight');
  assert.equal(await text(page, '#announce'), 'Полоса здоровья: X 551, Y 22');
  await page.keyboard.press('Enter');
  assert.equal(await text(page, '#announce'), 'Полоса здоровья: положен, X 551, Y 22');
  assert.equal((await layout(page)).healthBarX, 551);

  await typeInChat(page, '/hudmove');
  assert.match(await text(page, '#status'), /Режим перемещения: водите мышью над игрой/);
  assert.equal(await text(page, '#hint'), await page.evaluate(() => window.kelvoPage.textTables.ru.hintMove));
  await typeInChat(page, '/hudmove');
  assert.doesNotMatch(await text(page, '#status'), /Режим перемещения/);
  await assertNoEnglish(page, 'after the flows');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('at 1280 x 720 every control of the header lies inside the window, in either language', async () => {
  for (const languages of [['en-US', 'en'], russian]) {
    const page = await openStudio(session.browser, { width: 1280, height: 720 }, null, languages);
    // The longest state of the work's note: unsaved.
    await clickOn(page, 'input[data-entry="14"]');
    await page.$eval('input[data-entry="14"]', (input) => { input.value = ''; });
    await page.type('input[data-entry="14"]', '600');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('work-state').classList.contains('unsaved'));
    const outside = await page.$$eval('header button, header select, header input:not([hidden]), header label, #work-state',
      // Where each lies on the page, however the window has scrolled.
      (all) => all.filter((e) => e.getClientRects().length > 0).map((e) => {
        const r = e.getBoundingClientRect();
        return [e.id || e.textContent.trim(), r.left + window.scrollX, r.right + window.scrollX, r.top + window.scrollY,
          r.bottom + window.scrollY];
      }).filter(([, left, right, top, bottom]) => left < 0 || top < 0 || right > window.innerWidth || bottom > window.innerHeight)
        .map(([name, left, right]) => `${name}: ${Math.round(left)} to ${Math.round(right)} of ${window.innerWidth}`));
    assert.deepEqual(outside, [], languages[0]);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// A game value the game's set step refuses, typed in the Russian page: the
// reason in Russian, the value by its name in the panel.
const refusedValues = [
  ['#set-money', '12.7', /^Деньги: нужно целое число, а не «12\.7»\.$/],
  ['#set-money', '3000000000', /^Деньги: нужно число от -2147483648 до 2147483647, а не 3000000000\.$/],
  ['#set-health', 'abc', /^Здоровье: нужно число, а не «abc»\.$/],
];

test('a game value the game refuses is said in Russian in the Russian page', async () => {
  const page = await openStudio(session.browser, undefined, null, russian);
  for (const [field, typed, said] of refusedValues) {
    await selectAllAndType(page, field, typed);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.match(await text(page, '#message-text'), said, typed);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});
