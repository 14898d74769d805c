// Kelvo Studio starts whatever the browser's storage holds: each part of
// the kept work that the game cannot use is set aside with a lasting
// message saying which and why, the rest comes back, and the next visit
// starts too. Discard kept work works before the program has started, and
// a C++ exception that reaches a message is said in words.
'use strict';
const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, selectAllAndType, dropFiles, solidPng, limitsOf } = require('./studio_page.js');
const { pngHeader, zerosPng } = require('./picture_files.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const keys = { work: 'kelvo-studio.work', icons: 'kelvo-studio.icons', backdrop: 'kelvo-studio.backdrop' };

// What the page shows of each part of the work made below: the layout
// (Money X), the screen, the game state (the money) and the icons.
async function shownWork(page) {
  return page.evaluate(() => ({
    layout: window.kelvo.layout().moneyX,
    screen: document.getElementById('resolution').value,
    game: document.getElementById('set-money').value,
    icons: [...document.querySelectorAll('#icon-list li.own .name')].map((n) => n.textContent).join(),
  }));
}
const made = { layout: 600, screen: '1280x720', game: '777', icons: 'm4icon.png' };

async function message(page) {
  return page.evaluate(() => {
    const box = document.getElementById('message');
    return { text: box.hidden ? '' : document.getElementById('message-text').textContent,
      error: box.classList.contains('error') };
  });
}

// A reload that must end in a started page: ready, and the status line the
// game's, not "Starting…".
async function visit(page) {
  await page.reload();
  await page.waitForFunction(() => window.kelvo.startupMs !== null);
  assert.match(await page.$eval('#status', (s) => s.textContent), /^\d+ × \d+/);
}

// Pictures the game refuses, in base64, for the kept work.
const refused = {
  bomb: pngHeader(23170, 23170).toString('base64'),
  inflating: zerosPng(1, 1, 2 ** 27).toString('base64'),
  wide: solidPng(2048, 16, 0xFFFFFFFF).toString('base64'),
  cut: solidPng(16, 16, 0x00FFFFFF).subarray(0, -12).toString('base64'),
};

// The storage as the work left it, damaged by edit (run in the page, on
// {work, icons, backdrop}: records as objects, or texts stored as they
// are; undefined removes the key; the limits; and the refused pictures),
// then the page opened on it.
async function openDamaged(page, kept, limits, edit) {
  await page.evaluate((records, largest, names, source, pictures) => {
    // The open page writes nothing more.
    window.kelvoPage.stopKeeping();
    const damaged = { work: JSON.parse(records.work), icons: JSON.parse(records.icons), backdrop: undefined };
    (0, eval)(source)(damaged, largest, pictures);
    for (const [part, key] of Object.entries(names)) {
      const value = damaged[part];
      if (value === undefined) localStorage.removeItem(key);
      else localStorage.setItem(key, typeof value === 'string' ? value : JSON.stringify(value));
    }
  }, kept, limits, keys, String(edit), refused);
  await visit(page);
}

test('damaged kept work: each part that cannot be used is set aside and said, the rest comes back, twice', async () => {
  const page = await openStudio(session.browser);
  await page.select('#resolution', '1280x720');
  await selectAllAndType(page, 'input[aria-label="Money X"]', '600');
  await page.keyboard.press('Enter');
  await selectAllAndType(page, '#set-money', '777');
  await page.keyboard.press('Enter');
  await dropFiles(page, [{ name: 'm4icon.png', bytes: solidPng(16, 16, 0x00FFFFFF), type: 'image/png' }]);
  await page.waitForFunction(() => document.querySelector('#icon-list li.own'));
  assert.deepEqual(await shownWork(page), made);
  // The storage holds the work a short while after the last change.
  await page.waitForFunction((names) => (localStorage.getItem(names.icons) ?? '').includes('m4icon.png')
    && JSON.parse(localStorage.getItem(names.work) ?? '{}').game?.money === '777', {}, keys);
  const kept = await page.evaluate((names) => ({ work: localStorage.getItem(names.work),
    icons: localStorage.getItem(names.icons) }), keys);
  const limits = await limitsOf(page);
  const wanted = await page.evaluate(() => window.kelvoPage.lists.set.get('wanted'));
  const pastWanted = String(BigInt(wanted.high) + 1n);
  const all = ['layout', 'screen', 'game', 'icons'];
  const but = (part) => all.filter((p) => p !== part);
  const noWork = /^The kept work was set aside: what the storage holds is no record this version of the page writes\./;
  // What is damaged, what the message says, and what of the work comes back.
  const cases = [
    ['settings not base64', (k) => { k.work.settings = '!!!'; },
      /^The kept kelvo\.ini was set aside: its bytes are damaged \(they are not base64\); the game starts from the shipped one\./, all],
    ['settings past their limit', (k, l) => { k.work.settings = btoa(';'.repeat(l.settingsBytes + 1)); },
      new RegExp(`^The kept kelvo\\.ini was set aside: it is ${limits.settingsBytes + 1} bytes, more than the `
        + `${limits.settingsBytes} bytes a settings file may have;`), all],
    ['an icon not base64', (k) => { k.icons['star.png'] = '!!!'; },
      /^Your kept icon star\.png was set aside: its bytes are damaged/, all],
    ['an icon of an unknown name', (k) => { k.icons['m4.png'] = k.icons['m4icon.png']; },
      /^Your kept icon m4\.png was set aside: it is not one of the game's 44 icon file names\./, all],
    ['icons that are no record', (k) => { k.icons = '["m4icon.png"]'; },
      /^Your kept icons were set aside: what the storage holds is no record/, but('icons')],
    ['a screen too large', (k) => { k.work.screen = [100000, 100000]; },
      new RegExp(`^The kept screen 100000 × 100000 was set aside: a side is 1 to ${limits.screenSide} pixels\\.`),
      but('screen')],
    ['a screen of no pixels', (k) => { k.work.screen = [0, -5]; },
      /^The kept screen 0 × -5 was set aside: a side is 1 to/, but('screen')],
    ['a screen side not a number', (k) => { k.work.screen = ['a', 1]; },
      /^The kept screen "a" × 1 was set aside/, but('screen')],
    ['no screen', (k) => { delete k.work.screen; }, /^The kept screen was set aside/, but('screen')],
    ['a game value the game refuses', (k) => { k.work.game.health = 'abc'; },
      /^The kept game value health "abc" was set aside: health must be a number, not "abc"\./, all],
    ['a game value of a wrong type', (k) => { k.work.game.money = 777; },
      /^The kept game value money 777 was set aside: it is not a value as the game's set step takes it\./, but('game')],
    ['the wanted level beyond its range',
      (k) => { k.work.game.wanted = String(BigInt(window.kelvoPage.lists.set.get('wanted').high) + 1n); },
      new RegExp(`^The kept game value wanted "${pastWanted}" was set aside: wanted must be from ${wanted.low} to `
        + `${wanted.high}, not ${pastWanted}\\.`), all],
    ['a game value of no such name', (k) => { k.work.game.speed = '1'; },
      /^The kept game value speed "1" was set aside: the game has no value of that name\./, all],
    ['a game state that is no record', (k) => { k.work.game = ['money', '777']; },
      /^The kept game state was set aside/, but('game')],
    ['a history with a bad step', (k) => { k.work.history.push({ layout: [1, 2, 3], showTime: true, game: {} }); },
      /^The kept undo history was set aside: one of its steps is not a layout of 26 coordinates/, all],
    ['a layout of 25 coordinates', (k) => { k.work.layout.pop(); }, /^The kept layout was set aside/, but('layout')],
    ['a coordinate past 32 bits', (k) => { k.work.layout[14] = 2 ** 31; }, /^The kept layout was set aside/, but('layout')],
    ['a saved layout that is none', (k) => { k.work.saved = 'x'; },
      /^The kept note of the last saved layout was set aside/, all],
    ['a background that is not a picture', (k) => { k.backdrop = { name: 'shot.png', bytes: btoa('not a picture') }; },
      /^The background picture shot\.png was set aside: it is not a PNG or JPEG picture\./, all],
    ['a background declaring more pixels than a background may have',
      (k, l, p) => { k.backdrop = { name: 'bomb.png', bytes: p.bomb }; },
      new RegExp('^The background picture bomb\\.png was set aside: it is 23170 x 23170 pixels, more than the '
        + `${limits.backgroundPixels} \\(${limits.screenSide} x ${limits.screenSide}\\) a background may `
        + 'have\\.'), all],
    ['a background whose data inflates past its size',
      (k, l, p) => { k.backdrop = { name: 'big.png', bytes: p.inflating }; },
      /^The background picture big\.png was set aside: it is a PNG whose data inflates past its declared size\./, all],
    ['an icon wider than an icon may be', (k, l, p) => { k.icons['fist.png'] = p.wide; },
      new RegExp('^Your kept icon fist\\.png was set aside: it is 2048 x 16 pixels, wider or higher than the '
        + `${limits.iconSide} x ${limits.iconSide} an icon may have\\.`), all],
    ['an icon cut short', (k, l, p) => { k.icons['m4icon.png'] = p.cut; },
      /^Your kept icon m4icon\.png was set aside: it is cut short: the file ends before its picture does\./,
      but('icons')],
    ['an icon that is not a PNG', (k) => { k.icons['star.png'] = btoa('GIF89a, no PNG'); },
      /^Your kept icon star\.png was set aside: it is not a PNG picture, and icons are PNG alone\./, all],
    ['a background not base64', (k) => { k.backdrop = { name: 'shot.png', bytes: '!!!' }; },
      /^The background picture shot\.png was set aside: its bytes are damaged/, all],
    ['a background that is not JSON', (k) => { k.backdrop = '{"name":'; },
      /^The background picture was set aside: what the storage holds is no record/, all],
    ['work that is JSON but no object', (k) => { k.work = '[1,2,3]'; }, noWork, ['icons']],
    ['work that is JSON null', (k) => { k.work = 'null'; }, noWork, ['icons']],
    ['work that is not JSON', (k) => { k.work = '{"version":2,'; }, noWork, ['icons']],
    ['work of another version', (k) => { k.work.version = 3; }, noWork, ['icons']],
  ];
  for (const [what, edit, said, comesBack] of cases) {
    await openDamaged(page, kept, limits, edit);
    const first = await message(page);
    assert.match(first.text, said, what);
    assert.equal(first.error, true, what);
    const shown = await shownWork(page);
    for (const part of comesBack) assert.equal(shown[part], made[part], `${what}: ${part}`);
    // The next visit starts too, with nothing more to set aside, and the same work.
    await visit(page);
    const second = await message(page);
    assert.doesNotMatch(second.text, /set aside/, what);
    assert.equal(second.error, false, what);
    assert.deepEqual(await shownWork(page), shown, what);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a Russian page says in Russian what it set aside', async () => {
  const page = await openStudio(session.browser, undefined, null, ['ru-RU', 'ru']);
  const work = await page.evaluate((key) => localStorage.getItem(key), keys.work);
  const limits = await limitsOf(page);
  await openDamaged(page, { work, icons: '{}' }, limits, (k) => { k.work.screen = [100000, 100000]; });
  assert.deepEqual(await message(page), { text: 'Сохранённый экран 100000 × 100000 не принят: сторона экрана — от 1 '
    + `до ${limits.screenSide} пикселей.`, error: true });
  await page.close();
});

test('Discard kept work empties the storage even while the program has not started', async () => {
  const page = await openStudio(session.browser);
  await page.evaluate((names) => {
    window.kelvoPage.stopKeeping();
    localStorage.setItem(names.work, '{"version":1,"settings":"!!!"}');
    localStorage.setItem(names.icons, '{"m4icon.png":"!!!"}');
    localStorage.setItem(names.backdrop, 'not JSON');
  }, keys);
  // A program that never starts: its WebAssembly is never made.
  await page.evaluateOnNewDocument(() => {
    WebAssembly.instantiate = () => new Promise(() => {});
    WebAssembly.instantiateStreaming = () => new Promise(() => {});
  });
  await page.reload();
  assert.equal(await page.$eval('#status', (s) => s.textContent), 'Starting…');
  await page.click('#work-summary');
  await page.click('#discard-work');
  await page.waitForSelector('#ask', { visible: true });
  await Promise.all([page.waitForNavigation(), page.click('#ask-ok')]);
  const left = await page.evaluate((names) => Object.values(names).map((key) => localStorage.getItem(key)), keys);
  assert.deepEqual(left, [null, null, null]);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a C++ exception that reaches a message is said as a sentence in the page\'s language', async () => {
  const page = await openStudio(session.browser);
  const said = {
    ru: 'Симулятор игры сбился внутри своей программы (исключение C++ или сбой WebAssembly), и это не сделано.',
    en: 'The simulated game failed inside its own program (a C++ exception or a WebAssembly fault), and this was not done.',
  };
  for (const [language, sentence] of Object.entries(said)) {
    await page.select('#language', language);
    // A length the C++ cannot hold: std::length_error, which nothing there
    // catches, reaches the script as the exception's address, a number.
    await page.evaluate(() => window.kelvoPage.attempt(() => Module._studioReadShareCode(0, -1)));
    assert.deepEqual(await message(page), { text: sentence, error: true }, language);
  }
  // The page goes on, in English again.
  await selectAllAndType(page, 'input[aria-label="Money X"]', '560');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => window.kelvo.layout().moneyX), 560);
  assert.deepEqual(page.errors, []);
  await page.close();
});
