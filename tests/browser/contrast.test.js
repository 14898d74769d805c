// Kelvo Studio's contrast: every text against what lies behind it, as
// axe-core's color-contrast rule (WCAG AA) judges it, in the light and the
// dark theme, with every panel open, the page's error and unsaved states
// shown, and each dialog open in turn.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, clickOn, focusOn, colourScheme, selectAllAndType } = require('./studio_page.js');

const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

// The texts axe finds too faint in a theme, each as its element and why.
async function faintTexts(page, theme) {
  await colourScheme(page, theme);
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { runOnly: { type: 'rule', values: ['color-contrast'] } });
    return result.violations.flatMap((v) => v.nodes.map((n) => `${n.target.join(' ')}: ${n.any.map((c) => c.message).join('; ')}`));
  });
  return violations.map((v) => `${theme}: ${v}`);
}

// Each dialog the page opens, opened as the designer opens it, and how to close it.
const dialogs = [
  { name: 'keys', open: (page) => clickOn(page, '#show-keys'), close: '#keys-help form button' },
  { name: 'sheet', open: async (page) => {
    await clickOn(page, '#open-sheet');
    await page.waitForFunction(() => document.querySelectorAll('.sheet-cell').length > 0
      && [...document.querySelectorAll('.sheet-cell')].every((c) => c.dataset.drawn));
  }, close: '#sheet-close' },
  { name: 'paste code, refused', open: async (page) => {
    await clickOn(page, '#paste-code-open');
    await focusOn(page, '#paste-text');
    await page.keyboard.type('hello');
    await clickOn(page, '#paste-ok');
    await page.waitForFunction(() => document.getElementById('paste-error').textContent !== '');
  }, close: '#paste-cancel' },
  { name: 'copy code by hand', open: async (page) => {
    await page.evaluate(() => { navigator.clipboard.writeText = () => Promise.reject(new Error('refused')); });
    await clickOn(page, '#copy-code');
    await page.waitForSelector('#copy-shared', { visible: true });
  }, close: '#copy-close' },
  { name: 'discard the kept work', open: async (page) => {
    await clickOn(page, '#discard-work');
    await page.waitForSelector('#ask', { visible: true });
  }, close: '#ask-cancel' },
];

test('every text meets WCAG AA contrast in both themes, with every panel and dialog open', async () => {
  const page = await openStudio(session.browser);
  await page.addScriptTag({ content: axeSource });
  await page.$$eval('details', (all) => all.forEach((d) => { d.open = true; }));
  // A chat line no command takes, an unsaved change, the findings with one
  // chosen, and a damaged link's error.
  await focusOn(page, '#chat-input');
  await page.keyboard.type('hello\n');
  await page.waitForSelector('#chat-lines .host-answer');
  await selectAllAndType(page, 'input[aria-label="Money X"]', '2000');
  await page.keyboard.press('Tab');
  await page.waitForFunction(() => document.getElementById('work-state').classList.contains('unsaved'));
  await focusOn(page, '#findings-list');
  await page.keyboard.press('End');
  await page.waitForFunction(() => window.kelvoPage.state().view.finding >= 0);
  await page.evaluate(() => { window.location.hash = 'code=hello'; });
  await page.waitForFunction(() => !document.getElementById('message').hidden);
  assert.equal(await page.$eval('#message', (m) => m.classList.contains('error')), true);
  const faint = [];
  for (const theme of ['light', 'dark']) faint.push(...await faintTexts(page, theme));
  for (const dialog of dialogs) {
    await dialog.open(page);
    for (const theme of ['light', 'dark']) faint.push(...(await faintTexts(page, theme)).map((f) => `${dialog.name}, ${f}`));
    await clickOn(page, dialog.close);
    await page.waitForFunction(() => document.querySelector('dialog[open]') === null);
  }
  assert.deepEqual(faint, []);
  assert.deepEqual(page.errors, []);
  await page.close();
});
