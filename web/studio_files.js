// Kelvo Studio: the settings file, the designer's own icons and the
// pictures, in and out of the page.

function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// A kelvo.ini opened: the game starts again from it and takes its layout,
// one step of the history; that layout is the saved one.
async function openSettings(bytes) {
  if (hasUnsavedChanges() && !(await ask(texts.askOpenTitle, texts.askOpenText, texts.askOpenOk))) return;
  studio.settings = bytes;
  attempt(() => {
    startSession();
    rememberLayout();
    studio.saved = studio.layout.slice();
    showWorkState();
  });
}

// A kelvo.ini chosen or dropped: one past the limit is refused before it is
// read, as kelvo-sim's --settings refuses it.
async function openSettingsFile(file) {
  const largest = studio.limits.settingsBytes;
  if (file.size > largest) {
    showStatus(texts.settingsNotOpened(file.name, texts.tooLarge(file.size, largest, texts.settingsKind)), true);
    return;
  }
  let bytes;
  try {
    bytes = await fileBytes(file);
  } catch (e) {
    showStatus(texts.settingsNotOpened(file.name, reasonOf(e)), true);
    return;
  }
  await openSettings(bytes);
}

// A file's bytes, or a slice's; a file the browser can no longer read
// (moved or removed since it was chosen) is said in the page's words.
async function fileBytes(blob) {
  try {
    return new Uint8Array(await blob.arrayBuffer());
  } catch {
    throw new Error(texts.fileUnreadable);
  }
}

// What a picture is for, as the picture exports number it.
const pictureUses = { icon: 0, background: 1 };
// The first bytes of a picture file, checked before the rest is read: a
// bomb's header is in them, and no more of it comes into the program.
const pictureHeadBytes = 256 * 1024;

// The refusal a picture export left as JSON, in the page's words.
function refusalWords(use) {
  return texts.pictureRefusal(JSON.parse(resultText()), use);
}

// Why a picture of size bytes is refused for its use before any of it is
// read, as kelvo-sim refuses it; or ''.
function sizeRefusal(size, use) {
  const largest = use === 'icon' ? studio.limits.iconBytes : studio.limits.backgroundBytes;
  return size > largest ? texts.pictureRefusal({ reason: 'too-many-bytes', bytes: size }, use) : '';
}

// Why a picture is refused from its first bytes alone (not a picture, too
// large, a kind of JPEG not read); or ''.
function headRefusal(bytes, use) {
  const head = bytes.subarray(0, pictureHeadBytes);
  const taken = withBytes(head, (at, size) => Module._studioCheckPictureHead(at, size, pictureUses[use]));
  return taken ? '' : refusalWords(use);
}

// Why an icon of that name and size is refused before it is read, as
// --icons refuses it: past its own limit, or past the folder's together
// with the designer's other icons and those beside it ([name, bytes]).
function iconSizeRefusal(name, size, beside) {
  const sizes = new Map([...studio.icons, ...beside].map(([n, bytes]) => [n, bytes.length]));
  sizes.set(name, size);
  const total = [...sizes.values()].reduce((sum, s) => sum + s, 0);
  const largest = studio.limits.iconFolderBytes;
  return sizeRefusal(size, 'icon') || (total > largest ? texts.iconsPastFolder(total, largest) : '');
}

// Why an icon's whole file is refused, decoded as the host decodes it and
// dropped; or ''.
function iconRefusal(bytes) {
  const taken = withBytes(bytes, (at, size) => Module._studioCheckPicture(at, size, pictureUses.icon));
  return taken ? '' : refusalWords('icon');
}

// The words a check gives, or why it failed (no memory left, the program
// failed): a picture never stops what the page is doing.
function refusalOf(check) {
  try {
    return check();
  } catch (e) {
    return reasonOf(e);
  }
}

function iconNames() {
  return new Set([...studio.tables.weapons.values(), 'star.png']);
}

// The placeholders as the first game folder holds them, to put back what
// the designer removes.
function keepPlaceholders() {
  for (const name of iconNames()) {
    const bytes = readGameFile(iconFolder + name);
    if (bytes) studio.placeholders.set(name, bytes);
  }
}

// The icon files the game loads again, then whether each of these loaded.
function reloadIcons(names) {
  for (const name of names) studio.textureLoads.delete(name);
  step('chat', '/hudreload');
  redraw();
  return new Map(names.map((name) => [name, studio.textureLoads.get(name)]));
}

// Why a dropped or chosen icon file is refused, checked as kelvo-sim's
// --icons checks it: from its size and the icons' together before it is
// read, from its first bytes, then whole; or '' with it in taken.
async function takeIconFile(file, name, taken) {
  const beside = [...taken].map(([n, icon]) => [n, icon.bytes]);
  const early = iconSizeRefusal(name, file.size, beside)
    || headRefusal(await fileBytes(file.slice(0, pictureHeadBytes)), 'icon');
  if (early) return early;
  const bytes = await fileBytes(file);
  const refusal = iconRefusal(bytes);
  if (!refusal) taken.set(name, { shown: file.name, bytes });
  return refusal;
}

// Dropped or chosen icon files. Each is checked before it goes into the
// game folder, and one the game would refuse is refused with the reason.
// The rest go there and the plugin loads its icons again; what it still
// could not load is refused, and the file before it put back.
async function addIcons(files) {
  const known = iconNames();
  const refusals = [];
  const taken = new Map();
  for (const file of files) {
    const name = file.name.toLowerCase();
    let refusal;
    if (!name.endsWith('.png')) refusal = texts.iconNotPng(file.name);
    else if (!known.has(name)) refusal = texts.iconUnknownName(file.name);
    else {
      try {
        refusal = await takeIconFile(file, name, taken);
      } catch (e) {
        refusal = reasonOf(e);
      }
      if (refusal) refusal = texts.iconRefused(file.name, refusal);
    }
    if (refusal) refusals.push(refusal);
  }
  const loaded = [];
  attempt(() => {
    if (!taken.size) return;
    for (const [name, icon] of taken) step('write', iconFolder + name, icon.bytes);
    const results = reloadIcons([...taken.keys()]);
    const back = [];
    for (const [name, icon] of taken) {
      if (results.get(name) === true) {
        studio.icons.set(name, icon.bytes);
        loaded.push(icon.shown);
      } else {
        refusals.push(results.get(name) === false ? texts.iconUndecodable(icon.shown) : texts.iconUnchecked(icon.shown));
        back.push(name);
      }
    }
    for (const name of back) putBack(name);
    if (back.length) reloadIcons(back);
  });
  iconsChanged();
  if (refusals.length) showStatus(refusals.join(' '), true);
  else if (loaded.length) showStatus(texts.iconsTaken(loaded));
}

// The designer's icon of that name if there is one, else the placeholder.
function putBack(name) {
  const bytes = studio.icons.get(name) ?? studio.placeholders.get(name);
  if (bytes) step('write', iconFolder + name, bytes);
  else step('remove', iconFolder + name);
}

function removeIcon(name) {
  attempt(() => {
    studio.icons.delete(name);
    putBack(name);
    reloadIcons([name]);
    showStatus(texts.iconRemoved(name));
  });
  iconsChanged();
}

function iconsChanged() {
  keepIcons();
  showIcons();
  if (studio.showWeaponPicture) studio.showWeaponPicture();
}

// The game's icon files, the designer's first, each marked as theirs or a
// placeholder; the designer's can be removed. Their pictures only while the
// panel is open, as it opens: Chromium registers each blob with its browser
// process, near a millisecond each on a slow machine.
function showIcons() {
  const list = $('icon-list');
  const open = $('icons-panel').open;
  for (const img of list.querySelectorAll('img')) URL.revokeObjectURL(img.src);
  const names = [...iconNames()].sort((a, b) => Number(studio.icons.has(b)) - Number(studio.icons.has(a))
    || a.localeCompare(b));
  list.replaceChildren(...names.map((name) => {
    const own = studio.icons.has(name);
    const bytes = own ? studio.icons.get(name) : studio.placeholders.get(name);
    const item = document.createElement('li');
    item.className = own ? 'own' : 'placeholder';
    const img = document.createElement('img');
    img.alt = '';
    if (bytes && open) img.src = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    const label = document.createElement('span');
    label.className = 'name';
    label.textContent = name;
    const kind = document.createElement('small');
    kind.textContent = own ? texts.iconOwn : texts.iconPlaceholder;
    item.append(img, label, kind);
    if (own) {
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = texts.iconRemove;
      remove.setAttribute('aria-label', texts.iconRemoveLabel(name));
      remove.addEventListener('click', () => removeIcon(name));
      item.append(remove);
    }
    return item;
  }));
}

// The live frame as a PNG, named by its size.
function downloadPng() {
  const width = Module._studioFrameWidth() || studio.screen[0];
  const height = Module._studioFrameHeight() || studio.screen[1];
  download(snapshotPng(), texts.frameFile(width, height), 'image/png');
}

function saveSettings() {
  download(settingsBytes(), 'kelvo.ini', 'text/plain');
  studio.saved = studio.layout.slice();
  showWorkState();
}

function wireFiles() {
  $('open-settings').addEventListener('click', () => $('settings-file').click());
  $('settings-file').addEventListener('change', async () => {
    const file = $('settings-file').files[0];
    $('settings-file').value = '';
    if (file) await openSettingsFile(file);
  });
  $('add-icons').addEventListener('click', () => $('icon-files').click());
  $('icon-files').addEventListener('change', async () => {
    const files = [...$('icon-files').files];
    $('icon-files').value = '';
    if (files.length) await addIcons(files);
  });
  $('icons-panel').addEventListener('toggle', () => {
    if ($('icons-panel').open) showIcons();
  });
  $('save-settings').addEventListener('click', saveSettings);
  $('download-png').addEventListener('click', downloadPng);
  let depth = 0;
  window.addEventListener('dragenter', (event) => { event.preventDefault(); depth += 1; $('drop-cover').hidden = false; });
  window.addEventListener('dragleave', () => { depth -= 1; if (depth <= 0) { depth = 0; $('drop-cover').hidden = true; } });
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', async (event) => {
    event.preventDefault();
    depth = 0;
    $('drop-cover').hidden = true;
    const files = [...event.dataTransfer.files];
    const settings = files.filter((f) => f.name.toLowerCase().endsWith('.ini'));
    const pictures = files.filter((f) => !f.name.toLowerCase().endsWith('.ini') && isBackdropFile(f));
    const icons = files.filter((f) => !f.name.toLowerCase().endsWith('.ini') && !isBackdropFile(f));
    if (settings.length) await openSettingsFile(settings[0]);
    if (pictures.length) await takeBackdrop(pictures[0]);
    if (icons.length) await addIcons(icons);
    if (pictures.length > 1) showStatus(texts.oneBackdrop(pictures.slice(1).map((f) => f.name)), true);
    if (settings.length > 1) showStatus(texts.oneSettingsFile(settings.slice(1).map((f) => f.name)), true);
  });
}

function settingsBytes() {
  return resultBytesOf(() => Module._studioSaveSettings());
}

function snapshotPng() {
  return resultBytesOf(() => Module._studioPresentedPng());
}
