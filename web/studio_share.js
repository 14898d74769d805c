// Kelvo Studio: layouts shared as a link or a short code. A link is the
// page's own address with the share code in its fragment (#code=KH1....),
// so it works from disk and from a web server alike; the code is the one
// `kelvo-sim code` gives (docs/check.md). The plugin's side reads and
// writes it: the page only carries the text.

// The code of the live layout and game state; throws the reason there is none.
function shareCode() {
  if (!Module._studioShareCode()) throw new Error(resultText());
  return resultText();
}

function shareLink() {
  return `${location.href.split('#')[0]}#code=${shareCode()}`;
}

// The code a fragment carries, or null when it carries none: other
// fragments are the page's to ignore.
function linkedCode(hash) {
  const part = hash.replace(/^#/, '').split('&').find((p) => p.startsWith('code='));
  if (part === undefined) return null;
  try {
    return decodeURIComponent(part.slice('code='.length));
  } catch {
    // A broken escape: the code the C++ refuses as damaged.
    return part.slice('code='.length);
  }
}

// A text value's bytes, which the C++ gives as characters of their numbers,
// as the page shows them.
function textOfBytes(text) {
  return cp1251.decode(Uint8Array.from(text, (c) => c.charCodeAt(0)));
}

// What a code holds, as the C++ reads it: the 26 coordinates, the clock
// flag and the game state's values; throws the reason it is refused.
function readShareCode(text) {
  const bytes = new TextEncoder().encode(text);
  if (!withBytes(bytes, (at, size) => Module._studioReadShareCode(at, size))) throw new Error(resultText());
  const read = JSON.parse(resultText());
  return {
    layout: studio.tables.entries.map((e) => read.layout[e.key]),
    showTime: read.showTime,
    game: /** @type {[string, string][]} */ (Object.entries(read.state).map(([name, value]) =>
      [name, studio.tables.set.get(name).parser === 'text' ? textOfBytes(value) : value])),
  };
}

// A shared layout opened: the game takes its state and clock, and the
// layout is one step of the history. Unsaved changes are asked about, as
// for a kelvo.ini opened; the history keeps them either way.
async function openShared(text, from) {
  let shared;
  try {
    shared = readShareCode(text);
  } catch (e) {
    showStatus(texts.shareRefused(from, reasonOf(e)), true);
    return false;
  }
  if (hasUnsavedChanges() && !(await ask(texts.askShareTitle, texts.askShareText, texts.askShareOk))) return false;
  let opened = false;
  attempt(() => {
    if (studio.shutDown) {
      keepSettings();
      startSession();
    }
    for (const [name, value] of shared.game) {
      studio.game[name] = value;
      setGameValue(name, value);
    }
    // The plugin's own switch keeps the clock's setting in its kelvo.ini.
    if (shared.showTime !== studio.showTime) step('chat', '/hudtime');
    applyLayout(shared.layout, true);
    opened = true;
  });
  // The game-state controls show the values taken.
  $('state-controls').replaceChildren();
  $('window-controls').replaceChildren();
  buildControls();
  if (opened) showStatus(texts.shareOpened(from));
  return opened;
}

// The page's address names a shared layout: it opens once, and the
// address goes back to the page's own so that a reload keeps the work.
async function openLinked() {
  const code = linkedCode(location.hash);
  if (code === null) return;
  await openShared(code, 'link');
  try {
    history.replaceState(history.state, '', location.href.split('#')[0]);
  } catch {
    // A browser that keeps the address as it is: the link opens again on a reload.
  }
}

// The clipboard where the browser allows it, else the text in a field to
// copy by hand: pages from disk and headless browsers may be refused.
async function copyShared(text, what) {
  try {
    await Promise.race([navigator.clipboard.writeText(text),
      new Promise((resolve, reject) => { setTimeout(() => reject(new Error('no answer')), 1500); })]);
    showStatus(texts.shareCopied(what));
  } catch {
    $('copy-title').textContent = texts.copyTitle(what);
    $('copy-note').textContent = texts.copyNote;
    $('copy-label').textContent = what === 'link' ? texts.shareLinkLabel : texts.shareCodeLabel;
    $('copy-text').value = text;
    $('copy-shared').showModal();
    $('copy-text').focus();
    $('copy-text').select();
  }
}

// The field takes the code; a code on the clipboard is put in it where
// the browser lets the page read it.
function pasteCode() {
  $('paste-text').value = '';
  $('paste-error').textContent = '';
  $('paste-code').showModal();
  $('paste-text').focus();
  navigator.clipboard?.readText().then((text) => {
    if (!$('paste-text').value && /^\s*KH/.test(text)) $('paste-text').value = text;
  }, () => {});
}

function wireShare() {
  $('copy-link').addEventListener('click', () => attempt(() => { copyShared(shareLink(), 'link'); }));
  $('copy-code').addEventListener('click', () => attempt(() => { copyShared(shareCode(), 'code'); }));
  $('paste-code-open').addEventListener('click', pasteCode);
  // A refused code stays in the field with the reason beside it.
  $('paste-form').addEventListener('submit', async (event) => {
    if (event.submitter !== $('paste-ok')) return;
    event.preventDefault();
    const text = $('paste-text').value;
    try {
      // The C++ drops the blanks around a code, as kelvo-sim does.
      readShareCode(text);
    } catch (e) {
      $('paste-error').textContent = texts.shareRefused('code', reasonOf(e));
      $('paste-text').focus();
      return;
    }
    $('paste-code').close();
    await openShared(text, 'code');
  });
  window.addEventListener('hashchange', openLinked);
  window.kelvo.shareLink = () => shareLink();
  window.kelvo.shareCode = () => shareCode();
}
