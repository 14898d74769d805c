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

// What an earlier visit kept, read before the controls are made so that
// they show it; null when nothing usable is kept.
function readKeptWork() {
  let work;
  let icons;
  try {
    work = JSON.parse(localStorage.getItem(workKey) ?? 'null');
    icons = JSON.parse(localStorage.getItem(iconsKey) ?? '{}');
  } catch {
    // Storage the browser refuses, or what no version of this page wrote.
    return null;
  }
  const usable = work && work.version === 1 && isLayout(work.layout) && isLayout(work.saved)
    && Array.isArray(work.history) && work.history.length > 0 && work.history.every(isLayout)
    && Array.isArray(work.future) && work.future.every(isLayout)
    && Array.isArray(work.screen) && work.screen.length === 2 && work.screen.every(Number.isInteger)
    && typeof work.settings === 'string' && work.game && typeof work.game === 'object';
  if (!usable) return null;
  studio.screen = work.screen;
  studio.settings = fromBase64(work.settings);
  // Only the names this page's game knows.
  studio.game = Object.fromEntries(Object.entries(work.game).filter(([name, value]) => studio.tables.set.has(name)
    && (typeof value === 'string' || (value === null && studio.tables.set.get(name).parser === 'text'))));
  const names = iconNames();
  for (const [name, text] of Object.entries(icons ?? {})) {
    if (names.has(name) && typeof text === 'string') studio.icons.set(name, fromBase64(text));
  }
  return work;
}

// Whether a kept visit left anything of the designer's: the page keeps its
// first state too, which needs no word when it comes back.
function workChanged(kept) {
  const game = Object.entries(studio.game);
  const sameGame = game.length === Object.keys(startingState).length
    && game.every(([name, value]) => startingState[name] === value);
  const shipped = shippedSettings();
  const sameSettings = shipped.length === studio.settings.length && shipped.every((b, i) => b === studio.settings[i]);
  return kept.history.length > 1 || kept.future.length > 0 || studio.icons.size > 0 || !sameGame || !sameSettings
    || studio.screen.join() !== startingScreen.join() || kept.layout.some((v, i) => v !== kept.saved[i]);
}

// After the first session: the kept layout and its history, or a history
// that begins here.
function resumeWork(kept) {
  if (kept && studio.layout.length === 26) {
    studio.history = kept.history;
    studio.future = kept.future;
    studio.saved = kept.saved;
    attempt(() => applyLayout(kept.layout, false));
    updateHistoryButtons();
    if (workChanged(kept)) showStatus(texts.restored);
  } else {
    beginHistory();
  }
  showIcons();
  studio.keeping = true;
  keepWork();
  showWorkState();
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

function wireWork() {
  $('discard-work').addEventListener('click', discardWork);
}
