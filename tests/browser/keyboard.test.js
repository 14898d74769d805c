// Kelvo Studio without a mouse and without dragging, the plugin's move
// mode under the mouse, picking in a small window, both colour themes and
// the controls' accessible names.
'use strict';
const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {
  openBrowser, openStudio, bytesFrom, canvasPixel, pagePixel, solidPng, settingsEntries, colourScheme,
} = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const layout = (page) => page.evaluate(() => window.kelvo.layout());
const announced = (page) => page.$eval('#announce', (region) => region.textContent);
const focusedId = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

async function typeInChat(page, text) {
  await page.type('#chat-input', text);
  await page.keyboard.press('Enter');
}

async function shifted(page, key) {
  await page.keyboard.down('Shift');
  await page.keyboard.press(key);
  await page.keyboard.up('Shift');
}

test('the picture is a list of the elements: Tab to it, choose, pick up, move, drop, put back', async () => {
  const page = await openStudio(session.browser);
  const builtIn = await layout(page);
  // Whole steps of 10, with no stop on the crowded HUD's guides.
  await page.click('#snap');
  for (let presses = 0; presses < 40 && await focusedId(page) !== 'screen'; ++presses) await page.keyboard.press('Tab');
  assert.equal(await focusedId(page), 'screen');
  // The focus shows: a ring over the picture.
  assert.equal(await page.$eval('.frame-box', (box) => getComputedStyle(box, '::after').borderTopWidth), '3px');
  const active = () => page.$eval('#screen', (canvas) => {
    const option = document.getElementById(canvas.getAttribute('aria-activedescendant'));
    return `${option.textContent} ${option.getAttribute('aria-selected')}`;
  });
  assert.equal(await active(), 'Shadow panel true');
  for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowDown');
  assert.equal(await active(), 'Health bar true');

  await page.keyboard.press('Enter');
  assert.match(await announced(page), /^Health bar picked up at X 550, Y 22\./);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await shifted(page, 'ArrowDown');
  assert.equal(await announced(page), 'Health bar: X 552, Y 32');
  await page.keyboard.press('Enter');
  assert.equal(await announced(page), 'Health bar dropped at X 552, Y 32');
  const moved = { ...builtIn, healthBarX: 552, healthBarY: 32 };
  assert.deepEqual(await layout(page), moved);
  const saved = settingsEntries(await bytesFrom(page, 'window.kelvo.settings()'));
  assert.equal(saved.healthBarX, '552');
  assert.equal(saved.healthBarY, '32');

  // Escape puts it back: the layout and the history as they were.
  await page.keyboard.press('End');
  assert.equal(await active(), 'Ammo true');
  await page.keyboard.press(' ');
  await shifted(page, 'ArrowLeft');
  await page.keyboard.press('ArrowUp');
  assert.equal((await layout(page)).ammoX, builtIn.ammoX - 10);
  await page.keyboard.press('Escape');
  assert.equal(await announced(page), `Ammo put back at X ${builtIn.ammoX}, Y ${builtIn.ammoY}`);
  assert.deepEqual(await layout(page), moved);
  // The whole keyboard move was one step.
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  assert.deepEqual(await layout(page), builtIn);
  assert.equal(await page.$eval('#undo', (button) => button.disabled), true);

  // ? shows the keys; Escape closes them and the focus comes back.
  await page.keyboard.press('?');
  assert.equal(await page.$eval('#keys-help', (dialog) => dialog.open), true);
  assert.match(await page.$eval('#keys-help', (dialog) => dialog.textContent), /put it back where it was/);
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#keys-help', (dialog) => dialog.open), false);
  assert.equal(await focusedId(page), 'screen');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('an element moves by clicks alone, without dragging', async () => {
  const page = await openStudio(session.browser);
  const builtIn = await layout(page);
  // At 1920 x 1080 the money's anchor (550, 41) is the pixel (1650, 99).
  const money = await pagePixel(page, 1650, 99);
  await page.click('#snap');
  await page.mouse.click(money.x, money.y);
  for (let i = 0; i < 3; ++i) await page.click('#nudges [aria-label="Right"]');
  await page.keyboard.down('Shift');
  await page.click('#nudges [aria-label="Down"]');
  await page.keyboard.up('Shift');
  assert.deepEqual(await layout(page), { ...builtIn, moneyX: 553, moneyY: 51 });
  assert.equal(await announced(page), 'Money: X 553, Y 51');
  await page.close();
});

test('icon files are added from a file dialog as well as by dropping them', async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-icons-'));
  t.after(() => fs.rmSync(work, { recursive: true, force: true }));
  const file = path.join(work, 'm4icon.png');
  fs.writeFileSync(file, solidPng(128, 128, 0x00FFFFFF));
  const page = await openStudio(session.browser);
  await page.$eval('#add-icons', (button) => { button.closest('details').open = true; });
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#add-icons')]);
  await chooser.accept([file]);
  await page.waitForFunction(() => document.getElementById('chat-lines').textContent.includes('HUD Reloaded'));
  // The weapon icon (503, 12) is 128 pixels square at (1509, 29).
  assert.equal(await canvasPixel(page, 1509 + 64, 29 + 64), 0x00FFFF);
  await page.close();
});

test('/hudmove starts under the mouse, says that it lays the HUD out afresh, and is one step to undo', async () => {
  const page = await openStudio(session.browser);
  const builtIn = await layout(page);
  // Over the sky, far from the HUD; then to the chat without crossing the picture.
  const point = await pagePixel(page, 700, 300);
  await page.mouse.move(point.x, point.y);
  await page.hover('#chat-input');
  await typeInChat(page, '/hudmove');
  const first = await layout(page);
  assert.notEqual(first.shadowPanelX, 0);
  assert.notEqual(first.shadowPanelY, 0);
  assert.match(await page.$eval('#move-note', (note) => (note.hidden ? '' : note.textContent)),
    /lays all 13 elements out afresh/);
  assert.match(await announced(page), /lays all 13 elements out afresh/);
  // The mouse back at the same pixel: the HUD stays where the first frame put it.
  await page.mouse.move(point.x, point.y);
  assert.deepEqual(await layout(page), first);
  const aside = await pagePixel(page, 900, 500);
  await page.mouse.move(aside.x, aside.y);
  await page.mouse.click(aside.x, aside.y, { button: 'right' });
  const saved = await layout(page);
  assert.ok(saved.shadowPanelX > first.shadowPanelX && saved.shadowPanelY > first.shadowPanelY);
  await page.click('#undo');
  assert.deepEqual(await layout(page), builtIn);
  await page.close();
});

test('/hudmove before the mouse was over the picture keeps the panel where it is; leaving unsaved is one step', async () => {
  const page = await openStudio(session.browser);
  const builtIn = await layout(page);
  await typeInChat(page, '/hudmove');
  const first = await layout(page);
  assert.equal(first.shadowPanelX, builtIn.shadowPanelX);
  assert.equal(first.shadowPanelY, builtIn.shadowPanelY);
  // Move mode's own spacing differs from the built-in layout's.
  assert.notDeepEqual(first, builtIn);
  // The arrow keys on the picture move the HUD, Enter saves.
  await page.focus('#screen');
  await shifted(page, 'ArrowRight');
  await page.keyboard.press('ArrowDown');
  assert.equal(await announced(page), `Shadow panel: X ${builtIn.shadowPanelX + 10}, Y ${builtIn.shadowPanelY + 1}`);
  await typeInChat(page, '/hudmove');
  assert.equal(await page.evaluate(() => document.getElementById('screen').classList.contains('moving')), false);
  await page.click('#undo');
  assert.deepEqual(await layout(page), builtIn);
  await page.close();
});

test('in an 800 x 600 window the element under the mouse is the one picked, each of the 13', async () => {
  const page = await openStudio(session.browser, { width: 800, height: 600 });
  const width = await page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().width);
  assert.ok(width < 450, `the picture is ${width} px wide`);
  const values = Object.values(await layout(page));
  const names = await page.$$eval('#screen [role="option"]', (options) => options.map((o) => o.textContent));
  assert.equal(names.length, 13);
  for (const [index, name] of names.entries()) {
    // The plugin scales 640 x 448 layout units to 1920 x 1080, rounding.
    const anchor = await pagePixel(page, Math.round((values[2 * index] * 1920) / 640),
      Math.round((values[2 * index + 1] * 1080) / 448));
    await page.mouse.move(anchor.x, anchor.y);
    const picked = await page.$eval('#outline-label', (label) => label.textContent);
    assert.ok(picked.startsWith(`${name}  X ${values[2 * index]}  Y ${values[2 * index + 1]}`), `${name}: ${picked}`);
  }
  await page.close();
});

// The WCAG contrast ratio of two computed colours "rgb(r, g, b)".
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, bl] = colour.match(/\d+(\.\d+)?/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

test('the page follows the system\'s light or dark theme, its texts at AA contrast in both', async () => {
  const page = await openStudio(session.browser);
  const colours = () => page.evaluate(() => {
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    return {
      page: [style(':root').color, style(':root').backgroundColor],
      muted: [style('.bar label').color, style('.bar').backgroundColor],
      panel: [style('.panel summary').color, style('.panel').backgroundColor],
      note: [style('.panel .note').color, style('.panel').backgroundColor],
      button: [style('#restart').color, style('#restart').backgroundColor],
      title: [style('.bar h1').color, style('.bar').backgroundColor],
      code: [style('.note code').color, style('.panel').backgroundColor],
      field: [style('#chat-input').color, style('#chat-input').backgroundColor],
    };
  });
  const seen = {};
  for (const theme of ['dark', 'light']) {
    await colourScheme(page, theme);
    seen[theme] = await colours();
    for (const [what, [text, ground]] of Object.entries(seen[theme])) {
      assert.ok(contrast(text, ground) >= 4.5, `${theme} ${what}: ${text} on ${ground}`);
    }
    const ring = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--accent'));
    const hex = ring.trim().match(/[0-9a-f]{2}/gi).map((h) => parseInt(h, 16));
    assert.ok(contrast(`rgb(${hex.join(', ')})`, seen[theme].panel[1]) >= 3, `${theme} focus ring ${ring}`);
  }
  assert.notEqual(seen.dark.page[1], seen.light.page[1]);
  assert.notEqual(seen.dark.page[0], seen.light.page[0]);
  await page.close();
});

test('every control has an accessible name', async () => {
  const page = await openStudio(session.browser);
  await page.$$eval('details', (all) => all.forEach((d) => { d.open = true; }));
  // The accessible name from the DOM, in the order a browser takes it:
  // aria-labelledby, aria-label, the field's labels, the control's own
  // text, its title. Only what is rendered counts.
  const { unnamed, count } = await page.evaluate(() => {
    const controls = 'button, input:not([type="hidden"]), select, textarea, summary, a[href], [role="button"], '
      + '[role="checkbox"], [role="combobox"], [role="textbox"], [role="spinbutton"], [role="listbox"], '
      + '[role="option"], [role="slider"], [role="radio"], [role="switch"], [role="searchbox"], [role="link"], '
      + '[role="menuitem"], [role="tab"]';
    const ownText = (element) => ['BUTTON', 'SUMMARY', 'A', 'OPTION'].includes(element.tagName)
      || ['button', 'option', 'link', 'menuitem', 'tab', 'radio', 'checkbox', 'switch'].includes(element.getAttribute('role'));
    const name = (element) => {
      const by = element.getAttribute('aria-labelledby');
      if (by) return by.split(/\s+/).map((id) => document.getElementById(id)?.textContent || '').join(' ');
      if (element.getAttribute('aria-label')) return element.getAttribute('aria-label');
      if (element.labels && element.labels.length) return [...element.labels].map((l) => l.textContent).join(' ');
      if (ownText(element) && element.textContent.trim()) return element.textContent;
      if (['submit', 'button', 'reset'].includes(element.type) && element.value) return element.value;
      return element.title || '';
    };
    const found = [...document.querySelectorAll(controls)].filter((element) => element.checkVisibility());
    const place = (element) => `${element.tagName.toLowerCase()}${element.id ? '#' + element.id : ''}`
      + ` in ${element.parentElement.closest('[id]')?.id || 'body'}`;
    return { unnamed: found.filter((element) => !name(element).trim()).map(place), count: found.length };
  });
  assert.deepEqual(unnamed, []);
  assert.ok(count > 80, `${count} controls`);
  await page.close();
});
