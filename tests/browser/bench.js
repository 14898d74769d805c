// Kelvo Studio's speed in headless chromium: milliseconds per redraw at
// 1920 x 1080 (a frame presented by the simulated host, the plugin drawing
// the HUD, and the picture put on the canvas) and the page's start-up to
// its first picture, and the layout checker on the live layout
// (window.kelvo.check(): 13 screens in 3 game states). Figures only: nothing here fails on a time.
//   node tests/browser/bench.js [REDRAWS]
'use strict';
const { openBrowser, openStudio } = require('./studio_page.js');

async function main() {
  const redraws = Number(process.argv[2] || 200);
  const session = await openBrowser();
  try {
    const starts = [];
    for (let i = 0; i < 5; ++i) {
      const opened = Date.now();
      const page = await openStudio(session.browser);
      starts.push({ load: Date.now() - opened, script: await page.evaluate(() => window.kelvo.startupMs) });
      if (i < 4) await page.close();
    }
    const page = (await session.browser.pages()).pop();
    const times = await page.evaluate((count) => {
      const list = [];
      for (let i = 0; i < count; ++i) {
        const t = performance.now();
        window.kelvo.redraw();
        list.push(performance.now() - t);
      }
      return list;
    }, redraws);
    const checks = await page.evaluate(async () => {
      const list = [];
      for (let i = 0; i < 20; ++i) {
        const t = performance.now();
        await window.kelvo.check();
        list.push(performance.now() - t);
      }
      return list;
    });
    checks.sort((a, b) => a - b);
    times.sort((a, b) => a - b);
    const mean = times.reduce((a, b) => a + b, 0) / times.length;
    const median = times[Math.floor(times.length / 2)];
    const best = (list, key) => Math.min(...list.map((s) => s[key]));
    console.log(`redraw at 1920x1080: ${mean.toFixed(2)} ms mean, ${median.toFixed(2)} ms median, `
      + `${times[0].toFixed(2)} ms best of ${redraws} (goal: at most 4 ms)`);
    console.log(`start-up to the first picture: ${best(starts, 'script').toFixed(0)} ms from the page's navigation, `
      + `${best(starts, 'load')} ms as the test sees it, best of ${starts.length} (goal: under 500 ms)`);
    console.log(`kelvo.check() in the page, 13 screens x 3 states: ${checks[Math.floor(checks.length / 2)].toFixed(1)} ms `
      + `median, ${checks[0].toFixed(1)} ms best of ${checks.length} (goal: at most 100 ms)`);
  } finally {
    await session.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
