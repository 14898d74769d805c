// The keys where the focus is: a press on the picture gives it the keys
// (whatever control had them), and nothing typed in a dialog or a text
// field reaches the HUD; the arrow keys and Ctrl+Z in each place of the page.
'use strict';
const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, pagePixel, clickOn, focusOn } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

const layout = (page) => page.evaluate(() => window.kelvo.layout());
// How many coordinates differ between two layouts.
const moved = (from, to) => Object.keys(from).filter((key) => from[key] !== to[key]).length;
const focusedId = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);
async function withKey(page, key, act) {
  await page.keyboard.down(key);
  await act();
  await page.keyboard.up(key);
}

// A click on the money, whose anchor (550, 41) is the pixel (1650, 99) at
// 1920 x 1080: snap off, so that a nudge is its step alone.
async function chooseMoney(page) {
  await page.$eval('#snap', (box) => { if (box.checked) box.click(); });
  const money = await pagePixel(page, 1660, 106);
  await page.mouse.click(money.x, money.y);
}

test('with Money chosen, arrow keys and Ctrl+Z in the Paste code field are the field\'s, not the HUD\'s', async () => {
  const page = await openStudio(session.browser);
  await chooseMoney(page);
  const chosen = await layout(page);
  await clickOn(page, '#paste-code-open');
  await page.waitForFunction(() => document.activeElement.id === 'paste-text');
  await page.keyboard.type('KH1.abc');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  assert.deepEqual(await layout(page), chosen);
  assert.equal(await page.$eval('#paste-text', (field) => field.selectionStart), 'KH1.abc'.length - 2);
  // Ctrl+Z takes back the typing, not the layout.
  await withKey(page, 'Control', () => page.keyboard.press('z'));
  assert.notEqual(await page.$eval('#paste-text', (field) => field.value), 'KH1.abc');
  assert.deepEqual(await layout(page), chosen);
  await page.keyboard.press('Escape');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('after a toolbar control, a click on an element gives the picture the keys: the arrows nudge it', async () => {
  const page = await openStudio(session.browser);
  for (const control of ['#resolution', '#snap', '#hud-zoom', '#reset-layout']) {
    await focusOn(page, control);
    // Zoomed back out, the focus kept on the box.
    if (control === '#hud-zoom') await page.click(control);
    await chooseMoney(page);
    assert.equal(await focusedId(page), 'screen', control);
    const before = await layout(page);
    await page.keyboard.press('ArrowRight');
    await withKey(page, 'Shift', () => page.keyboard.press('ArrowDown'));
    assert.deepEqual(await layout(page), { ...before, moneyX: before.moneyX + 1, moneyY: before.moneyY + 10 }, control);
    assert.equal(await page.$eval('#resolution', (s) => s.value), '1920x1080', control);
    // Each nudge was a step: the money back where it was, for the next control.
    await page.evaluate(() => { for (let i = 0; i < 2; ++i) document.getElementById('undo').click(); });
    assert.deepEqual(await layout(page), before, control);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the arrow keys and Ctrl+Z in each place of the page', async () => {
  const page = await openStudio(session.browser);
  await chooseMoney(page);
  await page.keyboard.press('ArrowRight');
  // Where the focus is, and whether → nudges the chosen element (the money,
  // then the health bar, chosen by its field) and Ctrl+Z undoes.
  const places = [
    ['a toolbar button', () => page.focus('#show-keys'), { arrow: true, undo: true }],
    ['a coordinate field', () => focusOn(page, 'input[aria-label="Health bar X"]'), { arrow: false, undo: false }],
    ['a game value', () => focusOn(page, '#set-money'), { arrow: false, undo: false }],
    // Focused, not pressed: a press would turn snapping off.
    ['a checkbox', () => page.focus('#snap'), { arrow: true, undo: true }],
    ['the chat line', () => focusOn(page, '#chat-input'), { arrow: false, undo: false }],
    ['the keys dialog', () => clickOn(page, '#show-keys'), { arrow: false, undo: false }],
    // Focused from the keyboard, the picture is the list: the arrows choose.
    ['the picture as the list', async () => {
      await page.evaluate(() => document.activeElement.blur());
      await page.focus('#screen');
    }, { arrow: false, undo: true }],
  ];
  const click = (id) => page.evaluate((button) => document.getElementById(button).click(), id);
  for (const [where, focus, does] of places) {
    await focus();
    const before = await layout(page);
    await page.keyboard.press('ArrowRight');
    const afterArrow = await layout(page);
    assert.equal(moved(before, afterArrow), does.arrow ? 1 : 0, `→ in ${where}`);
    await withKey(page, 'Control', () => page.keyboard.press('z'));
    assert.equal(moved(afterArrow, await layout(page)) > 0, does.undo, `Ctrl+Z in ${where}`);
    await page.keyboard.press('Escape');
    // The layout as it was before, for the next place.
    if (does.undo) await click('redo');
    if (does.arrow) await click('undo');
    assert.deepEqual(await layout(page), before, where);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});
