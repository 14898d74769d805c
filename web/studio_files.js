// Kelvo Studio: the settings file, the designer's own icons and the
// pictures, in and out of the page.

function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function openSettings(bytes) {
  studio.settings = bytes;
  attempt(startSession);
}

function iconNames() {
  return new Set([...studio.tables.weapons.values(), 'star.png']);
}

function addIcons(files) {
  const known = iconNames();
  const refused = files.filter((f) => !known.has(f.name.toLowerCase()));
  return Promise.all(files.filter((f) => known.has(f.name.toLowerCase())).map(async (f) => {
    studio.icons.set(f.name.toLowerCase(), new Uint8Array(await f.arrayBuffer()));
  })).then(() => {
    attempt(() => {
      for (const [name, bytes] of studio.icons) step('write', iconFolder + name, bytes);
      step('chat', '/hudreload');
      redraw();
    });
    showIcons();
    if (refused.length) {
      showStatus(`Not an icon file name of the game: ${refused.map((f) => f.name).join(', ')}`, true);
    }
  });
}

function showIcons() {
  const list = $('icon-list');
  list.replaceChildren(...[...studio.icons].map(([name, bytes]) => {
    const item = document.createElement('li');
    const img = document.createElement('img');
    img.src = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    img.alt = '';
    item.append(img, name);
    return item;
  }));
}

function wireFiles() {
  $('open-settings').addEventListener('click', () => $('settings-file').click());
  $('settings-file').addEventListener('change', async () => {
    const file = $('settings-file').files[0];
    if (file) openSettings(new Uint8Array(await file.arrayBuffer()));
    $('settings-file').value = '';
  });
  $('save-settings').addEventListener('click', () => download(settingsBytes(), 'kelvo.ini', 'text/plain'));
  $('download-png').addEventListener('click', () => download(snapshotPng(), 'kelvo-frame.png', 'image/png'));
  let depth = 0;
  window.addEventListener('dragenter', (event) => { event.preventDefault(); depth += 1; $('drop-cover').hidden = false; });
  window.addEventListener('dragleave', () => { depth -= 1; if (depth <= 0) { depth = 0; $('drop-cover').hidden = true; } });
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', async (event) => {
    event.preventDefault();
    depth = 0;
    $('drop-cover').hidden = true;
    const files = [...event.dataTransfer.files];
    const ini = files.find((f) => f.name.toLowerCase().endsWith('.ini'));
    if (ini) openSettings(new Uint8Array(await ini.arrayBuffer()));
    const pngs = files.filter((f) => f.name.toLowerCase().endsWith('.png'));
    if (pngs.length) await addIcons(pngs);
  });
}

function settingsBytes() {
  return resultBytesOf(() => Module._studioSaveSettings());
}

function snapshotPng() {
  return resultBytesOf(() => Module._studioPresentedPng());
}
