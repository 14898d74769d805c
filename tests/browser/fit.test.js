// The page's fit (studioFit, web/studio_exports.cpp): the very bytes
// kelvo-sim fit writes, for the built-in layout and for a moved one, its
// progress as it runs, and a refusal as JSON with the reason's values.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, bytesFrom, runSim, testFolder } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

// studioFit in the page, with its progress; the live game ends with it.
function fitInPage(page, settings, screens, keep) {
  return page.evaluate((bytes, screenText, keepText) => {
    const progress = [];
    Module.fitProgress = (p) => progress.push(p);
    const text = (t) => new TextEncoder().encode(t + '\0');
    const { withBytes, resultBytes } = window.kelvoPage;
    const call = (at, size) => withBytes(text(screenText), (s) => withBytes(text(keepText),
      (k) => Module._studioFit(at, size, s, k)));
    const taken = bytes === null ? call(0, 0) : withBytes(Uint8Array.from(bytes), call);
    window.kelvoFitted = resultBytes();
    const last = progress[progress.length - 1];
    return { taken, steps: progress.length, last, rising: progress.every((p, i) => i === 0 || p.done > progress[i - 1].done) };
  }, settings === null ? null : [...settings], screens, keep);
}

test('studioFit gives the bytes kelvo-sim fit writes, or why it writes none', async (t) => {
  const work = testFolder(t);
  const moved = Buffer.from('[Other]\r\nmoneyX=550\r\nmoneyY=52\r\ntimeX=2000\r\n', 'latin1');
  fs.writeFileSync(path.join(work, 'moved.ini'), moved);
  const page = await openStudio(session.browser);
  const cases = [
    { name: 'the built-in layout', settings: null, screens: '', keep: '', args: [] },
    { name: 'a moved one at two screens', settings: moved, screens: '640x480 1920x1080', keep: '',
      args: ['--settings', 'moved.ini', '--screen', '640x480', '--screen', '1920x1080'] },
  ];
  for (const c of cases) {
    const native = runSim(['fit', ...c.args, '-o', 'fitted.ini'], work);
    assert.equal(native.status, 0, native.stderr);
    const fit = await fitInPage(page, c.settings, c.screens, c.keep);
    assert.equal(fit.taken, 1, c.name);
    assert.ok(fit.steps > 0 && fit.rising && fit.last.done <= fit.last.total, c.name);
    assert.deepEqual(await bytesFrom(page, 'window.kelvoFitted'), fs.readFileSync(path.join(work, 'fitted.ini')), c.name);
  }
  const refused = await fitInPage(page, moved, '640x480 1920x1080', 'money');
  assert.equal(refused.taken, 0);
  const native = runSim(['fit', '--settings', 'moved.ini', '--screen', '640x480', '--screen', '1920x1080',
    '--keep', 'money', '-o', 'refused.ini'], work);
  assert.equal(native.status, 1);
  const json = JSON.parse(Buffer.from(await bytesFrom(page, 'window.kelvoFitted')).toString('latin1'));
  assert.equal(json.reason, 'no-room-together');
  assert.deepEqual(json.members.map((m) => m.element), ['money', 'oxygenLabel', 'time']);
  assert.ok(native.stderr.endsWith(`kelvo-sim: fit: no layout is clean at every screen: ${json.text}\n`), native.stderr);
  const wrong = await fitInPage(page, null, '640x480 big', 'clock');
  assert.equal(wrong.taken, 0);
  assert.deepEqual(JSON.parse(Buffer.from(await bytesFrom(page, 'window.kelvoFitted')).toString('latin1')),
    { reason: 'bad-screens' });
  await page.close();
});
