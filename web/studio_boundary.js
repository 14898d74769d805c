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

// The bytes copied into the program's memory for one call. A heap that can
// grow no more gives no block, and address 0 is the simulated game's own
// memory: nothing is written then.
function withBytes(bytes, use) {
  const at = Module._malloc(Math.max(bytes.length, 1));
  if (!at) throw new Error(texts.noMemory(bytes.length));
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

// A whole scenario runs in a worker of its own, started from the page's
// program script (web/studio_worker.js) with an instance of the program of
// its own: the page never waits for it, the live session never sees it, and
// ending the worker gives all its memory back. Resolves to {trace,
// snapshot, error}; rejects with the signal's reason when it is aborted.
let scenarioWorkerUrl = null;

function runInWorker(bytes, signal, onProgress) {
  return new Promise((resolve, reject) => {
    if (signal && signal.aborted) {
      reject(signal.reason);
      return;
    }
    if (!scenarioWorkerUrl) {
      const script = new Blob([Module.programScript.textContent], { type: 'text/javascript' });
      scenarioWorkerUrl = URL.createObjectURL(script);
    }
    const worker = new Worker(scenarioWorkerUrl);
    // Pieces joined as they come: the text is put together only when read.
    let trace = '';
    const cancel = () => {
      worker.terminate();
      reject(signal.reason);
    };
    const end = (result) => {
      worker.terminate();
      if (signal) signal.removeEventListener('abort', cancel);
      resolve(result);
    };
    if (signal) signal.addEventListener('abort', cancel, { once: true });
    worker.onmessage = ({ data }) => {
      // What was on its way when the run was cancelled.
      if (signal && signal.aborted) return;
      if (data.trace !== undefined) trace += data.trace;
      if (data.progress && onProgress) onProgress(data.progress);
      if (data.done) end({ trace, snapshot: data.snapshot, error: data.error });
    };
    worker.onerror = (event) => {
      event.preventDefault();
      end({ trace, snapshot: null, error: `the simulator stopped: ${event.message || 'its worker failed'}` });
    };
    worker.postMessage(bytes, [bytes.buffer]);
  });
}
