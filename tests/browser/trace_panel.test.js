// The Trace panel of Kelvo Studio in a real browser: while open it follows
// the newest host calls and keeps to its last 3,000 lines, and its download
// is the session's whole trace as the host wrote it.
'use strict';
const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');
const { openBrowser, openStudio, catchDownloads, nextDownload } = require('./studio_page.js');

const shownLines = 3000;

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

function panelText(page) {
  return page.$eval('#trace', (box) => box.textContent);
}

function lines(text) {
  return text.split('\n').filter((line) => line !== '');
}

// The numbers of the ">> frame N" lines, in order.
function frameNumbers(text) {
  return [...text.matchAll(/^>> frame (\d+)$/gm)].map((match) => Number(match[1]));
}

// Clicks the download button and gives back the file the page hands out.
async function downloadedTrace(page) {
  await catchDownloads(page);
  await page.click('#download-trace');
  const download = await nextDownload(page);
  assert.equal(download.name, 'kelvo-trace.txt');
  return download.bytes;
}

test('the open Trace panel shows the newest calls within its last 3,000 lines; the download holds them all', async () => {
  const page = await openStudio(session.browser);
  // A session's worth of frames before the panel opens.
  await page.evaluate(() => { for (let i = 0; i < 100; ++i) window.kelvo.redraw(); });
  await page.click('#trace-panel summary');
  await page.waitForFunction(() => document.getElementById('trace').textContent !== '');
  const opened = await panelText(page);
  assert.equal(lines(opened).length, shownLines);

  // Open, it follows each redraw and a chat command's calls, and stays bounded.
  await page.evaluate(() => { for (let i = 0; i < 30; ++i) window.kelvo.redraw(); });
  await page.type('#chat-input', '/hudhelp');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('trace').textContent.includes('>> chat "/hudhelp"'));
  const later = await panelText(page);
  assert.equal(lines(later).length, shownLines);
  // The real clock's redraw once a second may add frames of its own.
  const openedFrames = frameNumbers(opened);
  const laterFrames = frameNumbers(later);
  assert.ok(laterFrames[laterFrames.length - 1] >= openedFrames[openedFrames.length - 1] + 31);
  assert.match(later, /AddChatMessage/);
  // Scrolled to its end, where the newest calls are.
  const scroll = await page.$eval('#trace', (box) => box.scrollHeight - box.scrollTop - box.clientHeight);
  assert.ok(scroll <= 2, `${scroll} px from the end`);

  // The download is every line from the session's start, ending as the panel does.
  const whole = (await downloadedTrace(page)).toString('latin1');
  const shownAt = whole.lastIndexOf(later);
  assert.ok(shownAt > 0, 'the panel shows the end of the whole trace');
  assert.doesNotMatch(whole.slice(shownAt + later.length), /^>> (?!frame)/m, 'after it, only the clock\'s frames');
  assert.ok(lines(whole).length > 2 * shownLines);
  const frames = frameNumbers(whole);
  assert.deepEqual(frames, frames.map((_, i) => i + 1), 'every frame from the first, once');
  assert.match(whole.slice(0, whole.indexOf('>> frame 1\n')), /^>> load$/m);

  // Closed, the panel holds nothing; opened again, it shows the end again.
  await page.click('#trace-panel summary');
  await page.waitForFunction(() => document.getElementById('trace').childElementCount === 0);
  await page.evaluate(() => window.kelvo.redraw());
  await page.click('#trace-panel summary');
  await page.waitForFunction(() => document.getElementById('trace').textContent !== '');
  const reopened = await panelText(page);
  assert.equal(lines(reopened).length, shownLines);
  assert.ok(frameNumbers(reopened).pop() >= frameNumbers(whole).pop() + 1);
  assert.deepEqual(page.errors, []);
  await page.close();
});
