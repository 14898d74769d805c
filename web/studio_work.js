// Kelvo Studio: the designer's work kept in the browser's storage between
// visits, whether the layout is saved in a kelvo.ini, and the page's own
// question before a step that would drop what is not saved.

// Every page opened from disk may share one origin: the keys name the page.
const workKey = 'kelvo-studio.work';
const iconsKey = 'kelvo-studio.icons';
// Enough undo steps for a long session, few enough for the storage.
const keptSteps = 200;

function base64(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(text);
}

function fromBase64(text) {
  return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
}

const isLayout = (values) => Array.isArray(values) && values.length === 26
  && values.every((v) => Number.isInteger(v) && v >= -2147483648 && v <= 2147483647);

const isRecord = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

// A kept value as a message shows it: as JSON, and short.
function shownValue(value) {
  const text = value === undefined ? '' : JSON.stringify(value);
  return text.length > 40 ? `${text.slice(0, 40)}…` : text;
}

// A part of the kept work that the page cannot use: the page starts
// without it, says which and why, and the storage no longer holds it.
// Once the page has started, it is said at once.
function setAside(key, text) {
  studio.setAside.push({ key, text });
  if (studio.keeping) showSetAside('');
}

// What was set aside, in one lasting message (with the words given after
// it), and gone from the storage: the work is written anew after every
// redraw, the icons and the picture here.
function showSetAside(also) {
  const parts = studio.setAside;
  studio.setAside = [];
  const keys = new Set(parts.map((p) => p.key));
  if (keys.has(iconsKey)) keepIcons();
  if (keys.has(backdropKey)) backdropPicture.kept = keepBackdrop();
  // The controls were made from the kept values before the game judged them.
  if (keys.has(workKey)) buildControls();
  const message = [...parts.map((p) => p.text), also].filter((t) => t).join(' ');
  if (message) showStatus(message, parts.length > 0);
}

// The record kept under a key, or null: nothing kept, storage the browser
// refuses, or what is no record of this page's, which is set aside in the
// words refusal(reason) gives.
function keptRecord(key, refusal) {
  let text;
  try {
    text = localStorage.getItem(key);
  } catch {
    return null;
  }
  if (text === null) return null;
  let record = null;
  try {
    record = JSON.parse(text);
  } catch {
    // Not JSON: no record either.
  }
  if (isRecord(record)) return record;
  setAside(key, refusal(texts.notRecord));
  return null;
}

// Kept base64 as bytes; null for what is not base64.
function keptBytes(text) {
  if (typeof text !== 'string') return null;
  try {
    return fromBase64(text);
  } catch {
    return null;
  }
}

// What an earlier visit kept, read before the controls are made so that
// they show it: each part that cannot be used is set aside and the rest
// taken. The layout's parts come back for resumeWork, null where set aside;
// null altogether when no work is kept.
function readKeptWork() {
  readKeptIcons();
  const work = keptRecord(workKey, texts.asideWork);
  if (!work) return null;
  if (work.version !== 1) {
    setAside(workKey, texts.asideWork(texts.notRecord));
    return null;
  }
  readKeptScreen(work.screen);
  readKeptSettings(work.settings);
  readKeptGame(work.game);
  const history = Array.isArray(work.history) && work.history.length > 0 && work.history.every(isLayout)
    && Array.isArray(work.future) && work.future.every(isLayout);
  if (!isLayout(work.layout)) setAside(workKey, texts.asideLayout);
  if (!history) setAside(workKey, texts.asideHistory);
  if (!isLayout(work.saved)) setAside(workKey, texts.asideSaved);
  return {
    layout: isLayout(work.layout) ? work.layout : null,
    history: history ? work.history : null,
    future: history ? work.future : null,
    saved: isLayout(work.saved) ? work.saved : null,
  };
}

function readKeptScreen(screen) {
  const side = studio.limits.screenSide;
  if (Array.isArray(screen) && screen.length === 2 && screen.every((s) => Number.isInteger(s) && s >= 1 && s <= side)) {
    studio.screen = screen;
  } else {
    setAside(workKey, texts.asideScreen(Array.isArray(screen) ? screen.map(shownValue).join(' × ') : shownValue(screen),
      side));
  }
}

function readKeptSettings(text) {
  const bytes = keptBytes(text);
  const largest = studio.limits.settingsBytes;
  if (!bytes) setAside(workKey, texts.asideSettings(texts.damagedBytes));
  else if (bytes.length <= largest) studio.settings = bytes;
  else setAside(workKey, texts.asideSettings(texts.tooLarge(bytes.length, largest, texts.settingsKind)));
}

// The values by the names this page's game knows, each as words (or null,
// for no player name); the game judges them as the session starts.
function readKeptGame(game) {
  if (!isRecord(game)) {
    setAside(workKey, texts.asideGame);
    return;
  }
  studio.game = {};
  for (const [name, value] of Object.entries(game)) {
    const entry = studio.tables.set.get(name);
    if (!entry) setAside(workKey, texts.asideGameValue(name, shownValue(value), texts.noSuchValue));
    else if (typeof value === 'string' || (value === null && entry.parser === 'text')) studio.game[name] = value;
    else setAside(workKey, texts.asideGameValue(name, shownValue(value), texts.notWords));
  }
}

function readKeptIcons() {
  const icons = keptRecord(iconsKey, texts.asideIcons);
  if (!icons) return;
  const names = iconNames();
  for (const [name, text] of Object.entries(icons)) {
    const bytes = keptBytes(text);
    // Checked as a dropped one is, before it goes into the game folder.
    const refusal = !names.has(name) ? texts.notIconName() : !bytes ? texts.damagedBytes
      : refusalOf(() => iconSizeRefusal(name, bytes.length, []) || headRefusal(bytes, 'icon') || iconRefusal(bytes));
    if (refusal) setAside(iconsKey, texts.asideIcon(name, refusal));
    else studio.icons.set(name, bytes);
  }
}

// Whether a kept visit left anything of the designer's: the page keeps its
// first state too, which needs no word when it comes back.
function workChanged() {
  const game = Object.entries(studio.game);
  const sameGame = game.length === Object.keys(startingState).length
    && game.every(([name, value]) => startingState[name] === value);
  const shipped = shippedSettings();
  const sameSettings = shipped.length === studio.settings.length && shipped.every((b, i) => b === studio.settings[i]);
  return studio.history.length > 1 || studio.future.length > 0 || studio.icons.size > 0 || !sameGame || !sameSettings
    || studio.screen.join() !== startingScreen.join() || hasUnsavedChanges();
}

// After the first session: the kept layout and its history, or a history
// that begins here; in place of a part set aside, the session's own (the
// layout of its kelvo.ini).
function resumeWork(kept) {
  if (kept && studio.layout.length === 26) {
    const layout = kept.layout ?? studio.layout.slice();
    studio.saved = kept.saved ?? studio.layout.slice();
    studio.history = kept.history ?? [layout.slice()];
    studio.future = kept.future ?? [];
    attempt(() => applyLayout(layout, false));
    updateHistoryButtons();
  } else {
    beginHistory();
  }
  showIcons();
  studio.keeping = true;
  keepWork();
  showWorkState();
  showSetAside(workChanged() ? texts.restored : '');
}

function store(key, value, what) {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch {
    if (!studio.storageRefused) showStatus(texts.storageFull(what), true);
    studio.storageRefused = true;
    return false;
  }
}

// After every redraw: what changed goes to the storage at once, so that a
// reload or a closed tab loses nothing.
function keepWork() {
  if (!studio.keeping || studio.layout.length !== 26) return;
  const work = JSON.stringify({
    version: 1, screen: studio.screen, game: studio.game, settings: base64(studio.settings),
    layout: studio.layout, history: studio.history.slice(-keptSteps), future: studio.future.slice(-keptSteps),
    saved: studio.saved,
  });
  if (work !== studio.keptWork && store(workKey, work, texts.storageWork)) studio.keptWork = work;
}

function keepIcons() {
  if (!studio.keeping) return;
  const icons = Object.fromEntries([...studio.icons].map(([name, bytes]) => [name, base64(bytes)]));
  store(iconsKey, JSON.stringify(icons), texts.storageIcons);
}

// Everything back to the first visit's page: nothing kept, then the page
// loads again.
async function discardWork() {
  if (!(await ask(texts.askDiscardTitle, texts.askDiscardText, texts.askDiscardOk))) return;
  studio.keeping = false;
  try {
    localStorage.removeItem(workKey);
    localStorage.removeItem(iconsKey);
    localStorage.removeItem(backdropKey);
  } catch {
    // Nothing could be kept either.
  }
  location.reload();
}

function hasUnsavedChanges() {
  return studio.layout.length === 26 && studio.saved.length === 26
    && studio.layout.some((v, i) => v !== studio.saved[i]);
}

const pageTitle = document.title;

function showWorkState() {
  const unsaved = hasUnsavedChanges();
  const box = $('work-state');
  if (box.dataset.unsaved === String(unsaved)) return;
  box.dataset.unsaved = String(unsaved);
  // As wide as the wider of its two texts, so that the header never reflows
  // and moves the picture under the mouse.
  const shown = document.createElement('span');
  shown.textContent = unsaved ? texts.unsaved : texts.saved;
  const widest = document.createElement('span');
  widest.className = 'widest';
  widest.setAttribute('aria-hidden', 'true');
  widest.textContent = texts.unsaved.length > texts.saved.length ? texts.unsaved : texts.saved;
  box.replaceChildren(shown, widest);
  box.title = unsaved ? texts.unsavedTitle : texts.savedTitle;
  box.classList.toggle('unsaved', unsaved);
  document.title = unsaved ? `• ${pageTitle}` : pageTitle;
}

// The page's own question, a modal dialog: true when the designer goes on.
// Escape and Cancel keep everything as it is.
function ask(title, text, ok) {
  const dialog = $('ask');
  if (dialog.open) return Promise.resolve(false);
  $('ask-title').textContent = title;
  $('ask-text').textContent = text;
  $('ask-ok').textContent = ok;
  $('ask-cancel').textContent = texts.cancel;
  dialog.returnValue = '';
  dialog.showModal();
  $('ask-cancel').focus();
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue === 'ok'), { once: true });
  });
}

// At once, before the program starts and whatever the storage holds: the
// way out of any kept work.
$('discard-work').addEventListener('click', discardWork);
