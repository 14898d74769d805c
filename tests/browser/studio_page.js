// Opening Kelvo Studio in a real browser, Debian's headless chromium or
// Firefox ESR as KELVO_BROWSER says, and what the browser tests share: PNG
// files (picture_files.js), settings files and the native kelvo-sim.
//
// Every *.test.js here runs in both browsers (tests/browser/run.sh), so a
// test keeps to what both give over their protocols:
// - no large value out of page.evaluate: bytes through bytesFrom (base64
//   pieces), pictures compared inside the page or by hash;
// - the mouse at whole CSS pixels (whole, pagePixel, clickOn, dragOnCanvas):
//   Firefox rounds a fractional position where Chromium truncates;
// - no CDP: no createCDPSession, page.accessibility, emulateMediaFeatures or
//   download behaviour; downloads through catchDownloads and nextDownload,
//   the colour scheme through colourScheme, names and roles from the DOM;
// - files into an <input type=file> by elementHandle.uploadFile or a
//   DataTransfer set in the page; waitForFileChooser works in both;
// - text typed into an <input type=number> a number in both: Chromium drops
//   a keystroke such as a leading + that Firefox keeps, leaving value "";
// - what follows an event the page handles a task later (a dialog's close,
//   a worker's answer) waited for with waitForFunction, never read at once;
// - no Chromium flags or browser-specific launch options in a test: the
//   browser comes from openBrowser.
'use strict';
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { rgbaPng, solidPng } = require('./picture_files.js');

const root = path.resolve(__dirname, '..', '..');
const pagePath = process.env.KELVO_STUDIO_PAGE || path.join(root, 'build-web', 'kelvo-studio.html');
const browserName = process.env.KELVO_BROWSER || 'chromium';
if (!['chromium', 'firefox'].includes(browserName)) throw new Error(`KELVO_BROWSER is chromium or firefox, not ${browserName}`);
const executables = { chromium: process.env.KELVO_CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.KELVO_FIREFOX || '/usr/bin/firefox-esr' };

function launchOptions(profile, name) {
  // A time zone far from UTC: a scenario's clock is read in UTC all the same.
  // The page follows the browser's language: English, whatever the machine's.
  const env = { ...process.env, TZ: 'Pacific/Chatham', LANG: 'en_US.UTF-8', LANGUAGE: 'en_US' };
  if (name === 'firefox') {
    // Over WebDriver BiDi, the profile puppeteer fills with its preferences;
    // performance.now() to the microsecond, as in Chromium, for the figures.
    return { browser: 'firefox', executablePath: executables.firefox, headless: true, userDataDir: profile, env,
      extraPrefsFirefox: { 'privacy.reduceTimerPrecision': false, 'intl.accept_languages': 'en-US',
        'intl.locale.requested': 'en-US' } };
  }
  // Chromium makes the address bar's popup, a page in a renderer of its own,
  // for each new window, headless too: each browser context cost about as
  // much again as the studio page it opened.
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-dev-shm-usage', '--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup',
    `--user-data-dir=${profile}`, '--lang=en-US'];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath: executables.chromium, headless: 'new', args, env };
}

// Firefox spends seconds filling a new profile on its first start, so a
// fresh Firefox profile is a copy of one it has filled: started and closed
// once with no page, kept beneath the user's cache folder for each build of
// Firefox, and made again when none is there.
async function copyFirefoxProfile(profile) {
  const firefox = fs.statSync(executables.firefox);
  const template = path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'kelvo-firefox-profile',
    `${firefox.size}-${Math.trunc(firefox.mtimeMs)}`);
  if (!fs.existsSync(template)) {
    fs.mkdirSync(path.dirname(template), { recursive: true });
    const made = fs.mkdtempSync(`${template}-`);
    await (await puppeteer.launch(launchOptions(made, 'firefox'))).close();
    // Another browser may have made it meanwhile: the first one stays.
    try {
      fs.renameSync(made, template);
    } catch {
      fs.rmSync(made, { recursive: true, force: true });
    }
  }
  fs.cpSync(template, profile, { recursive: true });
}

// A browser of its own, KELVO_BROWSER's unless named, with a fresh profile,
// removed when it closes; or with the profile folder given, which stays for
// the next browser. An empty Firefox profile starts as a filled one's copy.
async function openBrowser(keptProfile, name = browserName) {
  const profile = keptProfile || fs.mkdtempSync(path.join(os.tmpdir(), `kelvo-${name}-`));
  if (name === 'firefox' && fs.readdirSync(profile).length === 0) await copyFirefoxProfile(profile);
  const browser = await puppeteer.launch(launchOptions(profile, name));
  return {
    browser,
    async close() {
      await browser.close();
      // Firefox may still be writing its profile a moment after it closes.
      if (!keptProfile) fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10 });
    },
  };
}

// The page from file://, ready once it has shown its first picture. Any
// request beyond the page's own file is refused and noted in page.requests.
// The page keeps the designer's work in the browser's storage: each page
// opens in a browser context of its own, with nothing kept, unless a
// context is given (page.browserContext() of an earlier page, or the
// browser's default one, which its profile keeps). With languages (as
// navigator.languages lists them, e.g. ['ru-RU', 'ru']) the page sees a
// browser that prefers those, on every load.
async function openStudio(browser, viewport = { width: 1600, height: 1000 }, context = null, languages = null) {
  const page = await (context || await browser.createBrowserContext()).newPage();
  page.errors = [];
  page.requests = [];
  await watchRequests(page, (url) => url === 'file://' + pagePath);
  await page.setViewport(viewport);
  if (languages) await preferLanguages(page, languages);
  await page.goto('file://' + pagePath);
  await page.evaluate(() => window.kelvo.ready);
  if (!context) page.once('close', () => page.browserContext().close().catch(() => {}));
  return page;
}

// Requests the page may make go ahead: its document (allowed(url)), data:
// and blob: addresses. Any other is refused and noted in page.requests;
// the page's errors are noted in page.errors.
function watchRequests(page, allowed) {
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('request', (request) => {
    const url = request.url();
    if (allowed(url) || url.startsWith('data:') || url.startsWith('blob:')) {
      request.continue();
    } else {
      page.requests.push(url);
      request.abort();
    }
  });
  return page.setRequestInterception(true);
}

// The page at an address of the test's own (a link with a fragment, a
// local web server's), in a browser context of its own, ready once it has
// shown its first picture; only that address's document is fetched.
async function openStudioAt(browser, url, viewport = { width: 1600, height: 1000 }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.requests = [];
  const documentUrl = url.split('#')[0];
  await watchRequests(page, (asked) => asked.split('#')[0] === documentUrl);
  await page.goto(url);
  await page.evaluate(() => window.kelvo.ready);
  page.once('close', () => context.close().catch(() => {}));
  return page;
}

// The browser's preferred languages as the page's script and its requests see them.
async function preferLanguages(page, languages) {
  await page.setExtraHTTPHeaders({ 'Accept-Language': languages.join(',') });
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(Navigator.prototype, 'languages', { get: () => list.slice(), configurable: true });
    Object.defineProperty(Navigator.prototype, 'language', { get: () => list[0], configurable: true });
  }, languages);
}

// A Uint8Array handed out of the page, as a Buffer: in base64 pieces of at
// most 1 MB, since a browser's protocol may refuse one large value.
async function bytesFrom(page, expression) {
  const size = await page.evaluate(`(async () => { const b = await (${expression});
    window.kelvoHandedOut = b || null; return b ? b.length : -1; })()`);
  if (size < 0) return null;
  const pieces = [];
  for (let at = 0; at < size; at += 768 * 1024) {
    pieces.push(Buffer.from(await page.evaluate((from) => {
      const part = window.kelvoHandedOut.subarray(from, from + 768 * 1024);
      let text = '';
      for (let i = 0; i < part.length; i += 8192) text += String.fromCharCode(...part.subarray(i, i + 8192));
      return btoa(text);
    }, at), 'base64'));
  }
  await page.evaluate(() => { delete window.kelvoHandedOut; });
  return Buffer.concat(pieces);
}

// Catches the page's downloads from here on, in both browsers alike: a
// download is a link with a file name clicked, whose Blob URL is read in the
// page instead of saved by the browser.
async function catchDownloads(page) {
  await page.evaluate(() => {
    window.kelvoDownloads = [];
    HTMLAnchorElement.prototype.click = function click() {
      if (!this.download) return HTMLElement.prototype.click.call(this);
      const name = this.download;
      window.kelvoDownloads.push(fetch(this.href).then((response) => response.arrayBuffer())
        .then((body) => ({ name, bytes: new Uint8Array(body) })));
      return undefined;
    };
  });
}

// The oldest caught download not yet taken: its file name and bytes.
async function nextDownload(page) {
  await page.waitForFunction(() => window.kelvoDownloads.length > 0);
  const name = await page.evaluate(async () => (await window.kelvoDownloads[0]).name);
  const bytes = await bytesFrom(page, 'window.kelvoDownloads.shift().then((download) => download.bytes)');
  return { name, bytes };
}

// The page as under the system's light or dark theme: each style rule for
// (prefers-color-scheme: THEME) applies, the other theme's do not. Done in
// the page's style sheets, since not every browser's protocol emulates it.
async function colourScheme(page, theme) {
  await page.evaluate((wanted) => {
    for (const sheet of document.styleSheets) {
      for (const rule of sheet.cssRules) {
        if (!(rule instanceof CSSMediaRule)) continue;
        rule.kelvoCondition = rule.kelvoCondition || rule.media.mediaText;
        const asked = /^\(prefers-color-scheme: (light|dark)\)$/.exec(rule.kelvoCondition);
        if (asked) rule.media.mediaText = asked[1] === wanted ? 'all' : 'not all';
      }
    }
  }, theme);
}

// The canvas pixel at (x, y) as 0xRRGGBB.
async function canvasPixel(page, x, y) {
  return page.evaluate((px, py) => {
    const [r, g, b] = document.getElementById('screen').getContext('2d').getImageData(px, py, 1, 1).data;
    return (r << 16) | (g << 8) | b;
  }, x, y);
}

// Where a canvas pixel lies on the page, in CSS pixels.
async function pagePoint(page, x, y) {
  return page.evaluate((px, py) => {
    const canvas = document.getElementById('screen');
    const rect = canvas.getBoundingClientRect();
    const scale = rect.width / canvas.width;
    return { x: rect.left + (px + 0.5) * scale, y: rect.top + (py + 0.5) * scale };
  }, x, y);
}

// The whole CSS pixel of the page that holds the middle of a canvas pixel:
// where a mouse, which only ever stands on whole pixels, points at it.
async function pagePixel(page, x, y) {
  const point = await pagePoint(page, x, y);
  return { x: Math.floor(point.x), y: Math.floor(point.y) };
}

// A point as the mouse reaches it: whole CSS pixels.
function whole(point) {
  return { x: Math.round(point.x), y: Math.round(point.y) };
}

// A real click in the middle of an element, at whole CSS pixels, once that
// point hits the element itself and no layout check is pending: a busy
// browser may still be laying out what the last step changed, and the
// checker's report, when it lands, moves the panels below it. The element
// is found and scrolled to anew each time, since the page may have made it
// again meanwhile.
async function clickOn(page, selector) {
  await page.waitForSelector(selector, { visible: true });
  const middle = await page.waitForFunction((s) => {
    if (window.kelvoPage.checkPending()) return false;
    const element = document.querySelector(s);
    if (!element) return false;
    element.scrollIntoView({ block: 'center', inline: 'center', behavior: 'instant' });
    const box = element.getBoundingClientRect();
    const x = Math.round(box.x + box.width / 2);
    const y = Math.round(box.y + box.height / 2);
    const hit = document.elementFromPoint(x, y);
    return hit !== null && element.contains(hit) && [x, y];
  }, {}, selector);
  const [x, y] = await middle.jsonValue();
  await page.mouse.click(x, y);
}

// A click on a field (or on what holds it), and keys only once the focus is
// there: a busy browser may move the focus a while after the click.
async function focusOn(page, selector) {
  await clickOn(page, selector);
  await page.waitForFunction((s) => document.querySelector(s).contains(document.activeElement), {}, selector);
}

// A field's text replaced by what the keyboard types: clicked, all of it
// selected and deleted, then typed (nothing for an empty field).
async function selectAllAndType(page, selector, typed) {
  await focusOn(page, selector);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  if (typed) await page.keyboard.type(typed);
}

// Files dropped on the page, as a designer drops them from a file manager:
// each { name, bytes, type }, the type left out where a file manager gives none.
async function dropFiles(page, files) {
  await page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const { name, bytes, type } of list) {
      transfer.items.add(new File([new Uint8Array(bytes)], name, type ? { type } : {}));
    }
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files.map(({ name, bytes, type }) => ({ name, bytes: Array.from(bytes), type })));
}

// A press on one canvas pixel, a move in steps and a release on another.
async function dragOnCanvas(page, from, to) {
  const start = whole(await pagePoint(page, ...from));
  const end = whole(await pagePoint(page, ...to));
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(end.x, end.y, { steps: 6 });
  await page.mouse.up();
}

// A picture of 40 x 30: the top third green, below it red on the left and
// blue on the right, made by the browser as PNG or JPEG.
async function browserPicture(page, type) {
  return bytesFrom(page, `(async () => {
    const canvas = new OffscreenCanvas(40, 30);
    const g = canvas.getContext('2d');
    g.fillStyle = '#00ff00'; g.fillRect(0, 0, 40, 10);
    g.fillStyle = '#ff0000'; g.fillRect(0, 10, 20, 20);
    g.fillStyle = '#0000ff'; g.fillRect(20, 10, 20, 20);
    const blob = await canvas.convertToBlob({ type: '${type}', quality: 1 });
    return new Uint8Array(await blob.arrayBuffer());
  })()`);
}

// key -> value of a settings file's entries, in the game's code page.
function settingsEntries(bytes) {
  const entries = {};
  for (const line of bytes.toString('latin1').split(/\r?\n/)) {
    const match = /^([^=[]+)=(.*)$/.exec(line);
    if (match) entries[match[1].trim()] = match[2].trim();
  }
  return entries;
}

// A scenario's quoted string with exactly these bytes.
function quotedBytes(bytes) {
  let text = '"';
  for (const b of bytes) {
    if (b === 0x22 || b === 0x5C) text += '\\' + String.fromCharCode(b);
    else if (b >= 0x20 && b < 0x7F) text += String.fromCharCode(b);
    else text += '\\x' + b.toString(16).padStart(2, '0');
  }
  return text + '"';
}

// kelvo-sim as built natively (build/), or else for node (build-web/): the
// program and the arguments before the test's own.
function simRunner() {
  const native = process.env.KELVO_SIM || path.join(root, 'build', 'kelvo-sim');
  return fs.existsSync(native) ? [native] : [process.execPath, path.join(root, 'build-web', 'kelvo-sim.js')];
}

// kelvo-sim run with these arguments in cwd: its exit status, what it
// printed, and what it said on stderr, as text.
function runSim(args, cwd) {
  const [program, ...before] = simRunner();
  const ran = spawnSync(program, [...before, ...args], { cwd });
  return { status: ran.status, stdout: ran.stdout, stderr: ran.stderr.toString('latin1') };
}

// kelvo-sim run in a folder of its own with the game folder game/ in it:
// what it printed, and that folder. A failing run throws execFileSync's
// error, with that folder as its work.
function runNative(scenarioText) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-native-'));
  const scenario = path.join(work, 'test.scn');
  fs.writeFileSync(scenario, scenarioText);
  const [program, ...before] = simRunner();
  try {
    const trace = execFileSync(program, [...before, '--dir', 'game', scenario], { cwd: work, stdio: 'pipe' });
    return { trace, work };
  } catch (error) {
    error.work = work;
    throw error;
  }
}

// Files given to a file field of the page (its message dismissed first),
// and the message the page then shows.
async function chooseFiles(page, field, ...files) {
  await page.evaluate(() => document.getElementById('message-close').click());
  await (await page.$(field)).uploadFile(...files);
  await page.waitForFunction(() => !document.getElementById('message').hidden);
  return page.$eval('#message-text', (m) => m.textContent);
}

// kelvo-sim preview of a picture written below work: as its background
// (--background FILE), or as the icon of that name alone in a folder of
// its own (--icons FOLDER). The file, and what kelvo-sim made of it.
function previewBackground(work, name, bytes) {
  const file = path.join(work, name);
  fs.writeFileSync(file, bytes);
  return { file, native: runSim(['preview', '--background', file, '-o', path.join(work, 'preview.png')], work) };
}

function previewIcon(work, folder, name, bytes) {
  const place = path.join(work, folder);
  fs.mkdirSync(place);
  const file = path.join(place, name);
  fs.writeFileSync(file, bytes);
  return { file, native: runSim(['preview', '--icons', place, '-o', path.join(work, 'preview.png')], work) };
}

// A folder of the test's own, removed when the test ends.
function testFolder(t) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-test-'));
  t.after(() => fs.rmSync(work, { recursive: true, force: true }));
  return work;
}

// What kelvo-sim said of a picture it refused, after the file's name, on
// the first line of its standard error: "kelvo-sim: --icons: DIR/fist.png
// is 2048 x 16 pixels, ..." gives "is 2048 x 16 pixels, ...".
function refusedWords(stderr, option, file) {
  const line = stderr.split('\n')[0];
  const start = `kelvo-sim: ${option}: ${file} `;
  if (!line.startsWith(start)) throw new Error(`kelvo-sim did not refuse ${file} for ${option}: ${line}`);
  return line.slice(start.length);
}

// What every build takes at most (sim/limits.h), as the program says.
function limitsOf(page) {
  return page.evaluate(() => window.kelvoPage.lists.limits);
}

module.exports = {
  root, pagePath, browserName, openBrowser, openStudio, openStudioAt, bytesFrom, canvasPixel, pagePoint, pagePixel, solidPng, rgbaPng,
  settingsEntries, quotedBytes, runNative, runSim, whole, clickOn, focusOn, dragOnCanvas, selectAllAndType, dropFiles, preferLanguages,
  catchDownloads, nextDownload, colourScheme, limitsOf, testFolder, refusedWords, browserPicture, chooseFiles,
  previewBackground, previewIcon,
};
