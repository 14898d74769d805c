// Kelvo Studio: the boundary to the WebAssembly side. Bytes cross as they
// are; every change to the game is a scenario step.

const $ = /** @type {ElementById} */ ((id) => document.getElementById(id));

const cp1251 = new TextDecoder('windows-1251');
const cp1251Bytes = new Map();
for (let b = 0; b < 256; ++b) cp1251Bytes.set(cp1251.decode(new Uint8Array([b])), b);

// Text to the game's code page; characters it lacks become '?'.
function gameBytes(text) {
  return Uint8Array.from([...text], (c) => (cp1251Bytes.has(c) ? cp1251Bytes.get(c) : 63));
}

function resultBytes() {
  const at = Module._studioResult();
  return Module.HEAPU8.slice(at, at + Module._studioResultSize());
}

function resultText() {
  return new TextDecoder('latin1').decode(resultBytes());
}

function resultTextOf(call) {
  call();
  return resultText();
}

function resultBytesOf(call) {
  call();
  return resultBytes();
}

function withBytes(bytes, use) {
  const at = Module._malloc(Math.max(bytes.length, 1));
  Module.HEAPU8.set(bytes, at);
  try {
    return use(at, bytes.length);
  } finally {
    Module._free(at);
  }
}

// One scenario step: words are texts (bare words) or byte arrays (quoted).
function step(...words) {
  const parts = words.map((w) => (typeof w === 'string'
    ? { quoted: 0, bytes: gameBytes(w) } : { quoted: 1, bytes: w }));
  const size = parts.reduce((n, p) => n + 5 + p.bytes.length, 0);
  const data = new Uint8Array(size);
  const view = new DataView(data.buffer);
  let at = 0;
  for (const p of parts) {
    data[at] = p.quoted;
    view.setUint32(at + 1, p.bytes.length, true);
    data.set(p.bytes, at + 5);
    at += 5 + p.bytes.length;
  }
  const ran = withBytes(data, (ptr, length) => Module._studioStep(ptr, length));
  if (!ran) throw new Error(cp1251.decode(resultBytes()));
}

function readGameFile(path) {
  const ok = withBytes(gameBytes(path + '\0'), (ptr) => Module._studioReadGameFile(ptr));
  return ok ? resultBytes() : null;
}

function readTables() {
  for (const line of resultTextOf(() => Module._studioTables()).split('\n')) {
    const f = line.split('\t');
    if (f[0] === 'set') {
      studio.tables.set.set(f[1], { name: f[1], parser: f[2], low: Number(f[3]), high: Number(f[4]),
        builtIn: f[5], meaning: f[6] });
    } else if (f[0] === 'entry') {
      studio.tables.entries.push({ section: f[1], key: f[2], builtIn: Number(f[3]) });
    } else if (f[0] === 'weapon') {
      studio.tables.weapons.set(Number(f[1]), f[2]);
    }
  }
}
