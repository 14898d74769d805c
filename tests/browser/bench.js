// Kelvo Studio's speed in headless Chromium and Firefox ESR (or the one
// KELVO_BROWSER names), and the native runner's
// snapshot: the page's start-up to its first picture; milliseconds per
// redraw (a frame presented by the simulated host, the plugin drawing the
// HUD, the picture put on the canvas and the page laid out) at 1920 x 1080
// with the Trace panel closed and open and at 3840 x 2160; snapshotPng() at
// both sizes; the layout checker on the live layout (window.kelvo.check():
// 13 screens in 3 game states); kelvo-sim's snapshot step at 1920 x 1080.
// Figures only: nothing here fails on a time.
//   node tests/browser/bench.js [REDRAWS]
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { root, openBrowser, openStudio } = require('./studio_page.js');

const browsers = process.env.KELVO_BROWSER ? [process.env.KELVO_BROWSER] : ['chromium', 'firefox'];

function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const mean = sorted.reduce((a, b) => a + b, 0) / sorted.length;
  return `${mean.toFixed(2)} ms mean, ${sorted[Math.floor(sorted.length / 2)].toFixed(2)} ms median, `
    + `${sorted[0].toFixed(2)} ms best of ${sorted.length}`;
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

function snapshots(page, count) {
  return page.evaluate((n) => {
    const list = [];
    for (let i = 0; i < n; ++i) {
      const t = performance.now();
      window.kelvo.snapshotPng();
      list.push(performance.now() - t);
    }
    return list;
  }, count);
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

async function browserFigures(name, count) {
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
    console.log(`  start-up to the first picture: ${best(starts, 'script').toFixed(0)} ms from the page's navigation, `
      + `${best(starts, 'load')} ms as the test sees it, best of ${starts.length} (goal: at most 300 ms)`);

    console.log(`  redraw at 1920x1080, Trace closed: ${summary(await redraws(page, count))} (goal: at most 4 ms)`);
    // A long session's trace first: the panel shows its end.
    await redraws(page, 1000);
    await page.evaluate(() => {
      document.getElementById('trace-panel').open = true;
      return new Promise((resolve) => { requestAnimationFrame(() => resolve()); });
    });
    console.log(`  redraw at 1920x1080, Trace open: ${summary(await redraws(page, count))} (goal: at most 4 ms)`);
    await page.evaluate(() => { document.getElementById('trace-panel').open = false; });
    console.log(`  snapshotPng() at 1920x1080: ${summary(await snapshots(page, 20))} (goal: at most 30 ms)`);

    await setScreen(page, '3840x2160');
    console.log(`  redraw at 3840x2160: ${summary(await redraws(page, count))} (goal: at most 8 ms)`);
    console.log(`  snapshotPng() at 3840x2160: ${summary(await snapshots(page, 10))} (goal: at most 120 ms)`);
    const checks = [];
    for (let i = 0; i < 20; ++i) {
      checks.push(await page.evaluate(async () => {
        const t = performance.now();
        await window.kelvo.check();
        return performance.now() - t;
      }));
    }
    console.log(`  kelvo.check() in the page, 13 screens x 3 states: ${summary(checks)} (goal: at most 100 ms)`);
  } finally {
    await session.close();
  }
}

async function main() {
  const count = Number(process.argv[2] || 200);
  for (const name of browsers) await browserFigures(name, count);
  const native = nativeSnapshotMs();
  console.log(native === null ? 'native snapshot: no build/kelvo-sim (set KELVO_SIM)'
    : `native snapshot at 1920x1080: ${native.toFixed(1)} ms (kelvo-sim, goal: at most 30 ms)`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
