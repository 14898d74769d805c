// Kelvo Studio's whole scenarios, which run in workers of their own: the
// live session keeps its icons and its picture, the page keeps answering
// while a long scenario runs and can cancel it, errors are sentences, and a
// scenario's bytes give the native trace.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { root, openBrowser, openStudio, runNative } = require('./studio_page.js');

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session.close(); });

// The page's starting game state at 1920 x 1080, with a fixed clock.
function startingScenario(withIcons) {
  return `${withIcons ? 'icons\n' : ''}screen 1920 1080\nset health 76\nset armour 42\nset oxygen 2000\n`
    + 'set money 12850\nset wanted 2\nset playerName "Player_One"\nset playerId 7\nset weapon 31\nset slot 5\n'
    + 'set clip 38\nset total 288\nset time 77265\nload\nmainloop\nframe\n';
}

// In the page: the RGBA pixels of a PNG file's bytes, and of the live canvas.
const pagePixels = `
  async function pngPixels(bytes) {
    const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const copy = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    copy.drawImage(picture, 0, 0);
    return copy.getImageData(0, 0, picture.width, picture.height).data;
  }
  function canvasPixels() {
    const canvas = document.getElementById('screen');
    return canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  }`;

// Where the icons show: the pixels in which the starting frame with the
// placeholder icons differs from the one without any, with their values.
async function iconPixels(page) {
  return page.evaluate(`(async () => {
    ${pagePixels}
    const withIcons = await pngPixels((await window.kelvo.runScenario(${JSON.stringify(startingScenario(true))})).snapshot);
    const without = await pngPixels((await window.kelvo.runScenario(${JSON.stringify(startingScenario(false))})).snapshot);
    const pixels = [];
    for (let i = 0; i < withIcons.length; i += 4) {
      const value = (withIcons[i] << 16) | (withIcons[i + 1] << 8) | withIcons[i + 2];
      const other = (without[i] << 16) | (without[i + 1] << 8) | without[i + 2];
      if (value !== other) pixels.push([i, value]);
    }
    return pixels;
  })()`);
}

// How many of those pixels the live canvas does not show as the icons do.
async function missingIconPixels(page, pixels) {
  return page.evaluate(`(() => {
    ${pagePixels}
    const shown = canvasPixels();
    return ${JSON.stringify(pixels)}.filter(([i, value]) =>
      ((shown[i] << 16) | (shown[i + 1] << 8) | shown[i + 2]) !== value).length;
  })()`);
}

test('every session of the page draws the weapon icon and the stars, as the first does', async () => {
  const page = await openStudio(session.browser);
  const pixels = await iconPixels(page);
  // The M4's icon, 128 pixels square at this size, and two stars.
  assert.ok(pixels.length > 2000, `${pixels.length} pixels come from the icons`);
  assert.equal(await missingIconPixels(page, pixels), 0, 'the first session');
  for (const name of ['the second session', 'the third session']) {
    // A new session's chat starts afresh, without the help.
    await page.type('#chat-input', '/hudhelp');
    await page.keyboard.press('Enter');
    await page.evaluate(() => { document.getElementById('restart').closest('details').open = true; });
    await page.click('#restart');
    assert.doesNotMatch(await page.$eval('#chat-lines', (box) => box.textContent), /\/hudmove: /, name);
    assert.equal(await missingIconPixels(page, pixels), 0, name);
  }
  await page.evaluate(() => window.kelvo.runScenario('icons\nload\nframe\n'));
  assert.equal(await missingIconPixels(page, pixels), 0, 'after a scenario');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a 100,000-frame scenario runs while the page answers, and cancelling it leaves the live session as it was', async () => {
  const page = await openStudio(session.browser);
  const layout = await page.evaluate(() => window.kelvo.layout());
  const settings = await page.evaluate(() => Array.from(window.kelvo.settings()));
  const pixels = await iconPixels(page);
  await page.evaluate(() => {
    window.run = { controller: new AbortController(), progress: [], gaps: [] };
    const scenario = 'icons\nscreen 1920 1080\nset weapon 31\nset wanted 6\nload\nmainloop\nframe 100000\n';
    window.run.ended = window.kelvo.runScenario(scenario, {
      signal: window.run.controller.signal,
      onProgress: (progress) => window.run.progress.push(progress),
    }).then((result) => ({ result: result.error }), (error) => ({ name: error.name }));
  });
  // Once frames are being drawn, the page's own tasks are timed: a timer
  // every 10 ms that is never held up by much more, while frames go on.
  await page.waitForFunction(() => window.run.progress.some((p) => p.frames > 0));
  const timed = await page.evaluate(() => new Promise((resolve) => {
    const from = window.run.progress[window.run.progress.length - 1].frames;
    let last = performance.now();
    const timer = setInterval(() => {
      const now = performance.now();
      window.run.gaps.push(now - last);
      last = now;
      if (window.run.gaps.length === 100) {
        clearInterval(timer);
        resolve({ from, to: window.run.progress[window.run.progress.length - 1].frames });
      }
    }, 10);
  }));
  assert.ok(timed.to > timed.from, `frames went on from ${timed.from} to ${timed.to}`);
  const longest = await page.evaluate(() => Math.max(...window.run.gaps));
  assert.ok(longest < 100, `the page was held up for ${longest} ms`);
  // The chat answers too, while the scenario still runs.
  await page.type('#chat-input', '/hudhelp');
  await page.keyboard.press('Enter');
  assert.match(await page.$eval('#chat-lines', (box) => box.textContent), /\/hudmove: /);
  const last = await page.evaluate(() => window.run.progress[window.run.progress.length - 1]);
  assert.equal(last.totalFrames, 100000);
  assert.equal(last.totalSteps, 7);
  assert.equal(last.steps, 7);
  assert.ok(last.frames < 100000);

  await page.evaluate(() => window.run.controller.abort());
  assert.deepEqual(await page.evaluate(() => window.run.ended), { name: 'AbortError' });
  assert.deepEqual(await page.evaluate(() => window.kelvo.layout()), layout);
  assert.deepEqual(await page.evaluate(() => Array.from(window.kelvo.settings())), settings);
  assert.equal(await missingIconPixels(page, pixels), 0);
  // The live canvas is still the live session's frame.
  const same = await page.evaluate(`(async () => {
    ${pagePixels}
    const shown = canvasPixels();
    const drawn = await pngPixels(window.kelvo.snapshotPng());
    return shown.length === drawn.length && shown.every((v, i) => v === drawn[i]);
  })()`);
  assert.ok(same);
  // A signal that is aborted already runs nothing.
  const early = await page.evaluate(() => window.kelvo.runScenario('load\n', { signal: AbortSignal.abort() })
    .then(() => 'ran', (error) => error.name));
  assert.equal(early, 'AbortError');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a scenario that fails says why in a sentence and leaves the live session alone', async () => {
  const page = await openStudio(session.browser);
  const layout = await page.evaluate(() => window.kelvo.layout());
  // The scenario, its error, and whether the native runner fails it too
  // (natively the memory is there).
  const cases = [
    ['load\nfly\n', /^scenario:2: unknown step 'fly'$/, true],
    ['frame 0\n', /^scenario:1: the count must be from 1 to 100000, not 0$/, true],
    ['set health "unterminated\n', /^scenario:1: a quoted string is not closed$/, true],
    // Each /hudreload keeps 45 new textures (about 2.9 MB): some 700 fill
    // the page's 2 GB.
    [`icons\nload\nmainloop\n${'chat /hudreload\n'.repeat(1000)}`,
      /^scenario:\d+: the game needs more memory than the page's WebAssembly can have \(2 GB\); kelvo-sim runs/, false],
  ];
  for (const [scenario, expected, failsNatively] of cases) {
    const result = await page.evaluate(async (text) => {
      const { trace, snapshot, error } = await window.kelvo.runScenario(text);
      return { trace, snapshot, error };
    }, scenario);
    assert.match(result.error, expected, scenario.slice(0, 60));
    assert.equal(result.snapshot, null, scenario.slice(0, 60));
    if (failsNatively) assert.equal(result.trace, nativeTraceOfFailure(scenario), scenario);
  }
  const refused = await page.evaluate(() => window.kelvo.runScenario(42).then(() => 'ran', (error) => error.message));
  assert.match(refused, /^runScenario takes a scenario as a string or as its bytes/);
  assert.deepEqual(await page.evaluate(() => window.kelvo.layout()), layout);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// What the native runner prints for a scenario that fails: its trace up to
// the failure.
function nativeTraceOfFailure(scenario) {
  let ran;
  try {
    ran = runNative(scenario);
  } catch (error) {
    fs.rmSync(error.work, { recursive: true, force: true });
    return error.stdout.toString('latin1');
  }
  fs.rmSync(ran.work, { recursive: true, force: true });
  return assert.fail(`the native runner ran ${JSON.stringify(scenario)} through`);
}

test('a scenario\'s bytes give the native trace and picture, Windows-1251 text included', async (t) => {
  // "Игрок" and "Привет" in Windows-1251, as a scenario file would hold them.
  const name = Buffer.from([0xC8, 0xE3, 0xF0, 0xEE, 0xEA]);
  const chat = Buffer.from([0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2]);
  const scenario = Buffer.concat([Buffer.from('icons\nscreen 800 600\nset time 77265\nset playerName "'), name,
    Buffer.from('"\nload\nmainloop\nchat '), chat, Buffer.from('\nframe\nsnapshot shot.png\n')]);
  const native = runNative(scenario);
  t.after(() => fs.rmSync(native.work, { recursive: true, force: true }));
  const page = await openStudio(session.browser);
  const ran = await page.evaluate(async (bytes) => {
    const result = await window.kelvo.runScenario(new Uint8Array(bytes));
    return { trace: result.trace, snapshot: Array.from(result.snapshot), error: result.error };
  }, Array.from(scenario));
  assert.equal(ran.error, null);
  assert.equal(ran.trace, native.trace.toString('latin1'));
  assert.deepEqual(Buffer.from(ran.snapshot), fs.readFileSync(path.join(native.work, 'shot.png')));
  // The same scenario as text is sent as UTF-8: other bytes, another trace.
  const asText = await page.evaluate(async (text) => (await window.kelvo.runScenario(text)).trace,
    scenario.toString('latin1'));
  assert.notEqual(asText, ran.trace);
  await page.close();
});

test('every shipped scenario, given as its file\'s bytes, traces as it is known to', async () => {
  const page = await openStudio(session.browser);
  const folder = path.join(root, 'scenarios');
  for (const file of fs.readdirSync(folder).filter((f) => f.endsWith('.scn'))) {
    const bytes = fs.readFileSync(path.join(folder, file));
    const ran = await page.evaluate(async (list) => {
      const { trace, error } = await window.kelvo.runScenario(new Uint8Array(list));
      return { trace, error };
    }, Array.from(bytes));
    const known = fs.readFileSync(path.join(folder, 'expected', file.replace(/\.scn$/, '.trace')), 'latin1');
    assert.equal(ran.error, null, file);
    assert.equal(ran.trace, known, file);
  }
  await page.close();
});
