// Kelvo Studio's speed in headless Chromium and Firefox ESR (or the one
// KELVO_BROWSER names), and the native runner's
// snapshot: the page's start-up to its first picture; milliseconds per
// redraw (a frame presented by the simulated host, the plugin drawing the
// HUD, the picture put on the canvas and the page laid out) at 1920 x 1080
// with the Trace panel closed and open and at 3840 x 2160; snapshotPng() and
// the size of its file at 640 x 448, 1920 x 1080 and 3840 x 2160, over the
// sky and over a photo-like screenshot (the one the native tests and
// kelvo-png-bench make, tests/hud_frames.cpp); the layout checker on the
// live layout (window.kelvo.check(): 13 screens in 3 game states); the
// fit of the built-in layout at the 13 screens (window.kelvo.fit(), its
// worker and the program's instance in it started each time);
// kelvo-sim's snapshot step at 1920 x 1080.
// It is a benchmark, not a test: a figure past its goal (the median of its
// runs, for start-up the best) is named at the end and makes the exit
// status 1.
//   node tests/browser/bench.js [REDRAWS]     (or: npm run bench --prefix tests/browser)
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { root, openBrowser, openStudio, rgbaPng } = require('./studio_page.js');

const browsers = process.env.KELVO_BROWSER ? [process.env.KELVO_BROWSER] : ['chromium', 'firefox'];

const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];

function summary(times) {
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  return `${mean.toFixed(2)} ms mean, ${median(times).toFixed(2)} ms median, `
    + `${Math.min(...times).toFixed(2)} ms best of ${times.length}`;
}

// The goals missed, by name.
const missed = [];

// The words of a figure's goal, `most` milliseconds; a figure past it is missed.
function goal(figure, ms, most) {
  if (ms > most) missed.push(`${figure}: ${ms.toFixed(1)} ms, the goal at most ${most} ms`);
  return `(goal: at most ${most} ms)`;
}

// Milliseconds of each of `count` redraws, each with the layout it causes.
function redraws(page, count) {
  return page.evaluate((n) => {
    const list = [];
    for (let i = 0; i < n; ++i) {
      const t = performance.now();
      window.kelvo.redraw();
      document.body.getBoundingClientRect();
      list.push(performance.now() - t);
    }
    return list;
  }, count);
}

// Milliseconds of each of `count` calls of window.kelvo[name](), awaited one after another.
function awaited(page, count, name) {
  return page.evaluate(async (n, call) => {
    const list = [];
    for (let i = 0; i < n; ++i) {
      const t = performance.now();
      await window.kelvo[call]();
      list.push(performance.now() - t);
    }
    return list;
  }, count, name);
}

// The milliseconds of each of `count` snapshots, and the bytes of the file.
function snapshots(page, count) {
  return page.evaluate((n) => {
    const times = [];
    let bytes = 0;
    for (let i = 0; i < n; ++i) {
      const t = performance.now();
      bytes = window.kelvo.snapshotPng().length;
      times.push(performance.now() - t);
    }
    return { times, bytes };
  }, count);
}

// photoLike() of tests/hud_frames.cpp, step for step in 32-bit integers.
function photoLike(width, height) {
  const wave = (t) => {
    const m = ((t % 512) + 512) % 512;
    return m < 256 ? m : 512 - m;
  };
  const scrambled = (value) => {
    let v = value >>> 0;
    v = (v ^ (v >>> 16)) >>> 0;
    v = Math.imul(v, 0x7FEB352D) >>> 0;
    v = (v ^ (v >>> 15)) >>> 0;
    v = Math.imul(v, 0x846CA68B) >>> 0;
    return (v ^ (v >>> 16)) >>> 0;
  };
  const div = (a, b) => Math.trunc(a / b);
  const clamped = (v) => Math.min(255, Math.max(0, v));
  const pixels = Buffer.alloc(width * height * 4);
  let grain = 2463534242;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const sx = div(x * 1920, width);
      const sy = div(y * 1080, height);
      const horizon = 560 + div(wave(sx * 2), 6) - 20;
      const block = scrambled(div(sx, 90) + 17);
      const roof = horizon - 120 - (block % 300);
      let r, g, b;
      if (sy < roof || ((block & 0x300) === 0 && sy < horizon)) {
        r = 70 + div(90 * sy, 1080) + div(wave(sx + sy * 3), 16);
        g = 120 + div(80 * sy, 1080) + div(wave(div(sx, 2) + 300), 20);
        b = 190 + div(40 * sy, 1080) - div(wave(sy * 2), 24);
      } else if (sy < horizon) {
        const tone = 60 + div(block >>> 24, 3);
        const window = (sx % 90) > 10 && (sx % 18) < 10 && (sy % 30) < 16;
        const lit = window ? ((scrambled(div(sx, 18) * 131 + div(sy, 30)) & 3) === 0 ? 90 : -25) : 0;
        r = tone + lit + div(sy - roof, 12);
        g = tone - 6 + lit + div(sy - roof, 14);
        b = tone + 8 + div(lit, 2);
      } else {
        const k = sy - horizon;
        r = 110 - div(k, 8) + div(wave(sx * 5 + k * 7), 12);
        g = 112 - div(k, 9) + div(wave(sx * 3 - k * 11), 14);
        b = 80 - div(k, 10) + div(wave(sx + k * 2), 18);
      }
      grain = (grain ^ (grain << 13)) >>> 0;
      grain = (grain ^ (grain >>> 17)) >>> 0;
      grain = (grain ^ (grain << 5)) >>> 0;
      const n = (grain % 29) - 14;
      const chroma = ((grain >>> 8) % 5) - 2;
      const at = (y * width + x) * 4;
      pixels[at] = clamped(r + n + chroma);
      pixels[at + 1] = clamped(g + n);
      pixels[at + 2] = clamped(b + n - chroma);
      pixels[at + 3] = 255;
    }
  }
  return rgbaPng(width, height, pixels);
}

// The photo of the screen's size behind the HUD, chosen as a designer does.
async function choosePhoto(page, file) {
  await page.$eval('#choose-backdrop', (button) => { button.closest('details').open = true; });
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#choose-backdrop')]);
  await chooser.accept([file]);
  await page.waitForFunction((name) => document.getElementById('backdrop-state').textContent.includes(name), {},
    path.basename(file));
}

// Each screen with its count of snapshots and, over the sky, its goal.
const snapshotScreens = [['640x448', 20, null], ['1920x1080', 20, 30], ['3840x2160', 10, 120]];

async function snapshotFigures(name, page, background, photos) {
  for (const [screen, count, most] of snapshotScreens) {
    await setScreen(page, screen);
    if (photos) await choosePhoto(page, photos[screen]);
    const { times, bytes } = await snapshots(page, count);
    const figure = `snapshotPng() at ${screen} over ${background}`;
    console.log(`  ${figure}: ${summary(times)}, ${bytes} bytes`
      + (most && !photos ? ` ${goal(`${name}: ${figure}`, median(times), most)}` : ''));
  }
}

async function setScreen(page, value) {
  await page.select('#resolution', value);
  await page.waitForFunction((w) => document.getElementById('screen').width === w, {}, Number(value.split('x')[0]));
}

// The time of kelvo-sim's snapshot step: a run with 11 snapshots of one
// frame less a run with 1, over 10, the best of a few runs of each.
function nativeSnapshotMs() {
  const sim = process.env.KELVO_SIM || path.join(root, 'build', 'kelvo-sim');
  if (!fs.existsSync(sim)) return null;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-bench-'));
  try {
    const run = (snapshotCount) => {
      const steps = ['icons', 'screen 1920 1080', 'set weapon 31', 'set clip 38', 'set total 288', 'set wanted 2',
        'load', 'mainloop', 'frame'];
      for (let i = 0; i < snapshotCount; ++i) steps.push(`snapshot shot${i}.png`);
      const file = path.join(work, `snapshots-${snapshotCount}.scn`);
      fs.writeFileSync(file, steps.join('\n') + '\n');
      let best = Infinity;
      for (let i = 0; i < 5; ++i) {
        const t = process.hrtime.bigint();
        execFileSync(sim, ['--dir', path.join(work, 'game'), file], { cwd: work });
        best = Math.min(best, Number(process.hrtime.bigint() - t) / 1e6);
      }
      return best;
    };
    return (run(11) - run(1)) / 10;
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

async function browserFigures(name, count, photos) {
  console.log(`${name}:`);
  const session = await openBrowser(undefined, name);
  try {
    // Each start in a browser context of its own, as a designer's first
    // visit; the last page stays for the figures below.
    const starts = [];
    let page;
    for (let i = 0; i < 5; ++i) {
      if (page) await page.close();
      const opened = Date.now();
      page = await openStudio(session.browser);
      starts.push({ load: Date.now() - opened, script: await page.evaluate(() => window.kelvo.startupMs) });
    }
    const best = (list, key) => Math.min(...list.map((s) => s[key]));
    const startup = best(starts, 'script');
    console.log(`  start-up to the first picture: ${startup.toFixed(0)} ms from the page's navigation, `
      + `${best(starts, 'load')} ms as the test sees it, best of ${starts.length} `
      + goal(`${name}: start-up to the first picture`, startup, 200));

    const closed = await redraws(page, count);
    console.log(`  redraw at 1920x1080, Trace closed: ${summary(closed)} `
      + goal(`${name}: redraw at 1920x1080, Trace closed`, median(closed), 4));
    // A long session's trace first: the panel shows its end.
    await redraws(page, 1000);
    await page.evaluate(() => {
      document.getElementById('trace-panel').open = true;
      return new Promise((resolve) => { requestAnimationFrame(() => resolve()); });
    });
    const open = await redraws(page, count);
    console.log(`  redraw at 1920x1080, Trace open: ${summary(open)} `
      + goal(`${name}: redraw at 1920x1080, Trace open`, median(open), 4));
    await page.evaluate(() => { document.getElementById('trace-panel').open = false; });
    await snapshotFigures(name, page, 'the sky', null);

    await setScreen(page, '3840x2160');
    const large = await redraws(page, count);
    console.log(`  redraw at 3840x2160: ${summary(large)} ${goal(`${name}: redraw at 3840x2160`, median(large), 8)}`);
    const checks = await awaited(page, 20, 'check');
    console.log(`  kelvo.check() in the page, 13 screens x 3 states: ${summary(checks)} `
      + goal(`${name}: kelvo.check()`, median(checks), 100));
    const fits = await awaited(page, 5, 'fit');
    console.log(`  kelvo.fit() of the built-in layout, 13 screens, its worker started: ${summary(fits)} `
      + goal(`${name}: kelvo.fit()`, median(fits), 2000));
    await snapshotFigures(name, page, 'a photo', photos);
  } finally {
    await session.close();
  }
}

async function main() {
  const count = Number(process.argv[2] || 200);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-bench-photos-'));
  try {
    const photos = {};
    for (const [screen] of snapshotScreens) {
      const [width, height] = screen.split('x').map(Number);
      photos[screen] = path.join(work, `photo-${screen}.png`);
      fs.writeFileSync(photos[screen], photoLike(width, height));
    }
    for (const name of browsers) await browserFigures(name, count, photos);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  const native = nativeSnapshotMs();
  console.log(native === null ? 'native snapshot: no build/kelvo-sim (set KELVO_SIM)'
    : `native snapshot at 1920x1080: ${native.toFixed(1)} ms, kelvo-sim ${goal('native snapshot', native, 30)}`);
  if (missed.length) {
    console.log(`goals missed:\n  ${missed.join('\n  ')}`);
    process.exitCode = 1;
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
