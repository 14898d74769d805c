// The README's picture of Kelvo Studio: the page at 1280 x 720 with the
// help in the chat, a fixed clock and the money's outline on hover, in the
// dark theme.
//   node tests/browser/screenshot.js [docs/studio.png]
'use strict';
const path = require('node:path');
const { root, openBrowser, openStudio, pagePoint } = require('./studio_page.js');

async function main() {
  const output = path.resolve(process.argv[2] || path.join(root, 'docs', 'studio.png'));
  const session = await openBrowser();
  try {
    const page = await openStudio(session.browser, { width: 1440, height: 860 });
    // The dark theme, as most designers' systems show the page.
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await page.select('#resolution', '1280x720');
    await page.type('#chat-input', '/hudhelp');
    await page.keyboard.press('Enter');
    await page.click('#set-time input[type=checkbox]');
    await page.evaluate(() => { document.querySelector('.panel').scrollTop = 0; });
    // The money's anchor (550, 41) is the pixel (1100, 66) at 1280 x 720.
    const money = await pagePoint(page, 1120, 74);
    await page.mouse.move(money.x, money.y);
    // The findings once the checker has run on the layout.
    await page.waitForFunction(() => document.getElementById('findings-list').children.length > 0);
    await page.screenshot({ path: output });
    console.log(output);
  } finally {
    await session.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
