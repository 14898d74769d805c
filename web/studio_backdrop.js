// Kelvo Studio: the designer's own screenshot behind the HUD. The host
// draws it, scaled to cover the screen (studioSetBackdrop); the page keeps
// it in the browser's storage when it fits there.

const backdropKey = 'kelvo-studio.backdrop';
const backdropPicture = { name: '', bytes: /** @type {Uint8Array | null} */ (null), kept: false };

// Names of the game's icon files are icons; any other PNG or JPEG dropped
// on the page is a background.
function isBackdropFile(file) {
  const name = file.name.toLowerCase();
  return !iconNames().has(name) && (/\.(png|jpe?g)$/.test(name) || ['image/png', 'image/jpeg'].includes(file.type));
}

// The picture behind the HUD from now on (null: the sky and ground), or
// why the host refuses it, the background left as it was.
function sendBackdrop(bytes) {
  const taken = withBytes(bytes ?? new Uint8Array(0), (at, size) => Module._studioSetBackdrop(at, size));
  return taken ? '' : refusalWords('background');
}

// Every new game starts from the sky and ground: the picture goes to it
// again. One the game cannot use (a kept one, or one it has no memory for
// now) is set aside.
function applyBackdrop() {
  if (!backdropPicture.bytes) return;
  const refusal = refusalOf(() => sendBackdrop(backdropPicture.bytes));
  if (!refusal) return;
  const { name } = backdropPicture;
  backdropPicture.name = '';
  backdropPicture.bytes = null;
  showBackdrop();
  setAside(backdropKey, texts.asideBackdrop(name, refusal));
}

// True when the storage holds the picture; a stale one is removed.
function keepBackdrop() {
  try {
    if (!backdropPicture.bytes) {
      localStorage.removeItem(backdropKey);
      return false;
    }
    localStorage.setItem(backdropKey, JSON.stringify({ name: backdropPicture.name, bytes: base64(backdropPicture.bytes) }));
    return true;
  } catch {
    try {
      localStorage.removeItem(backdropKey);
    } catch {
      // Storage the browser refuses altogether.
    }
    return false;
  }
}

function readKeptBackdrop() {
  const kept = keptRecord(backdropKey, (reason) => texts.asideBackdrop('', reason));
  if (!kept) return;
  const name = typeof kept.name === 'string' ? kept.name : '';
  const bytes = keptBytes(kept.bytes);
  // Checked as a dropped one is, before the first game decodes it.
  const refusal = bytes ? refusalOf(() => sizeRefusal(bytes.length, 'background') || headRefusal(bytes, 'background'))
    : texts.damagedBytes;
  if (refusal) setAside(backdropKey, texts.asideBackdrop(name, refusal));
  else Object.assign(backdropPicture, { name, bytes, kept: true });
}

// A picture chosen or dropped behind the HUD, checked as kelvo-sim's
// --background checks it: from its size before it is read, from its first
// bytes, then by the host, which decodes it. One refused is said with the
// reason, and the picture before it stays.
async function takeBackdrop(file) {
  let refusal;
  let bytes = null;
  try {
    refusal = sizeRefusal(file.size, 'background')
      || headRefusal(await fileBytes(file.slice(0, pictureHeadBytes)), 'background');
    if (!refusal) {
      bytes = await fileBytes(file);
      refusal = sendBackdrop(bytes);
    }
  } catch (e) {
    refusal = reasonOf(e);
  }
  if (refusal) {
    showStatus(texts.backdropRefused(file.name, refusal), true);
    return;
  }
  backdropPicture.name = file.name;
  backdropPicture.bytes = bytes;
  backdropPicture.kept = keepBackdrop();
  attempt(redraw);
  showBackdrop();
  showStatus(backdropPicture.kept ? texts.backdropTaken(file.name) : texts.backdropNotKept(file.name),
    !backdropPicture.kept);
}

function removeBackdrop() {
  attempt(() => {
    sendBackdrop(null);
    backdropPicture.name = '';
    backdropPicture.bytes = null;
    backdropPicture.kept = keepBackdrop();
    showBackdrop();
    showStatus(texts.backdropRemoved);
  });
  attempt(redraw);
}

function showBackdrop() {
  const { name, bytes, kept } = backdropPicture;
  $('backdrop-state').textContent = !bytes ? texts.backdropNone : kept ? texts.backdropKept(name) : texts.backdropUnkept(name);
  $('remove-backdrop').disabled = !bytes;
}

// Before the first game: the picture an earlier visit kept.
function wireBackdrop() {
  readKeptBackdrop();
  $('choose-backdrop').addEventListener('click', () => $('backdrop-file').click());
  $('backdrop-file').addEventListener('change', async () => {
    const file = $('backdrop-file').files[0];
    $('backdrop-file').value = '';
    if (file) await takeBackdrop(file);
  });
  $('remove-backdrop').addEventListener('click', removeBackdrop);
  showBackdrop();
}
