// The boundary to the WebAssembly side. Bytes cross as they are: a call
// leaves its result in one buffer, read before the next call; every
// change to the game is a scenario step.
import { Module } from './module.js';

export const cp1251 = new TextDecoder('windows-1251');
const cp1251Bytes = new Map();
for (let b = 0; b < 256; ++b) cp1251Bytes.set(cp1251.decode(new Uint8Array([b])), b);
const latin1 = new TextDecoder('latin1');

// Text to the game's code page; characters it lacks become '?'.
/** @param {string} text */
export function gameBytes(text) {
  return Uint8Array.from([...text], (c) => (cp1251Bytes.has(c) ? cp1251Bytes.get(c) : 63));
}

/** @returns {Bytes} */
export function resultBytes() {
  const at = Module._studioResult();
  return Module.HEAPU8.slice(at, at + Module._studioResultSize());
}

export function resultText() {
  return latin1.decode(resultBytes());
}

/** @param {() => unknown} call */
export function resultTextOf(call) {
  call();
  return resultText();
}

/** @param {() => unknown} call @returns {Bytes} */
export function resultBytesOf(call) {
  call();
  return resultBytes();
}

// Raised when the program has no memory left for bytes the page sends.
export class NoMemory extends Error {
  /** @param {number} size */
  constructor(size) {
    super(`no memory for ${size} bytes`);
    this.size = size;
  }
}

// A step the program refused: its reason's code and values (a value's
// refusal, scenario/values.h), or "failed" with the program's own text.
export class StepRefused extends Error {
  /** @param {StepRefusal} refusal */
  constructor(refusal) {
    super(refusal.text ?? refusal.reason);
    this.refusal = refusal;
  }
}

// The bytes copied into the program's memory for one call. A heap that can
// grow no more gives no block, and address 0 is the simulated game's own
// memory: nothing is written then.
/** @template T @param {Uint8Array} bytes @param {(at: number, size: number) => T} use @returns {T} */
export function withBytes(bytes, use) {
  const at = Module._malloc(Math.max(bytes.length, 1));
  if (!at) throw new NoMemory(bytes.length);
  Module.HEAPU8.set(bytes, at);
  try {
    return use(at, bytes.length);
  } finally {
    Module._free(at);
  }
}

// One scenario step: words are texts (bare words) or byte arrays (quoted).
/** @param {...(string | Uint8Array)} words */
export function step(...words) {
  const parts = words.map((w) => (typeof w === 'string' ? { quoted: 0, bytes: gameBytes(w) } : { quoted: 1, bytes: w }));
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
  if (ran) return;
  // The JSON's strings hold the game's bytes, a character each.
  /** @type {StepRefusal} */
  const refusal = JSON.parse(latin1.decode(resultBytes()));
  for (const key of /** @type {const} */ (['text', 'word'])) {
    const text = refusal[key];
    if (text !== undefined) refusal[key] = cp1251.decode(Uint8Array.from(text, (c) => c.charCodeAt(0)));
  }
  throw new StepRefused(refusal);
}

/** @param {string} path */
export function readGameFile(path) {
  const ok = withBytes(gameBytes(path + '\0'), (ptr) => Module._studioReadGameFile(ptr));
  return ok ? resultBytes() : null;
}
