// A frame of the live game: presented by the host, put on the canvas (only
// the box that changed since the frame it shows), and what the game then
// shows read back into the store: the plugin's layout and flags, and what
// the host said in the trace.
import { Module } from '../program/module.js';
import { resultBytesOf, resultTextOf, step } from '../program/calls.js';
import { lists } from '../program/lists.js';
import { sameLayout } from '../state/steps.js';
import { commit, getState } from '../state/store.js';

// A session open for days keeps the last 64 MB of its trace.
const traceKeptBytes = 64 * 1024 * 1024;
const traceText = new TextDecoder('latin1');

// The present the canvas shows, to put only the changed box on it.
let presentShown = -1;

// A canvas the browser gave up comes back blank: it takes the whole frame again.
export function forgetShownFrame() {
  presentShown = -1;
}

/** @param {HTMLCanvasElement} canvas */
function putFrame(canvas) {
  const width = Module._studioFrameWidth();
  const height = Module._studioFrameHeight();
  if (width <= 0) return;
  const [present, x0, y0, x1, y1] = resultTextOf(() => Module._studioFrameChange()).split(' ').map(Number);
  let whole = present !== presentShown + 1;
  presentShown = present;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
    whole = true;
  }
  const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, Module._studioFramePixels(), width * height * 4);
  const picture = new ImageData(pixels, width, height);
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  if (whole) context.putImageData(picture, 0, 0);
  else if (x1 > x0 && y1 > y0) context.putImageData(picture, 0, 0, x0, y0, x1 - x0, y1 - y0);
}

// What the host says in the trace reaches the page too: its answer to a
// chat line no command took, which icon files the game loaded, and whether
// the plugin drew in the last frame.
/** @param {string} lines @param {Session} session */
function noteTrace(lines, session) {
  let hudDrawn = session.hudDrawn;
  const chatAnswers = session.chatAnswers.slice();
  const textureLoads = new Map(session.textureLoads);
  /** @type {boolean | null} */
  let frame = null;
  for (const line of lines.split('\n')) {
    if (line.startsWith('>> frame')) {
      frame = false;
    } else if (frame !== null && line.startsWith('<< ')) {
      hudDrawn = frame;
      frame = null;
    } else if (frame === false && /^(SFRender::Draw|stFontInfo::Print)/.test(line)) {
      frame = true;
    } else if (line.startsWith('## no command takes ')) {
      chatAnswers.push({ after: Module._studioChatCount(), line });
    } else {
      const load = /^SFRender::LoadTextureFromFile\("(.*)"\) -> (\S+)$/.exec(line);
      if (load) {
        const name = String(load[1].replace(/\\(.)/g, '$1').split('\\').pop()).toLowerCase();
        textureLoads.set(name, load[2] !== 'null');
      }
    }
  }
  return { hudDrawn, chatAnswers, textureLoads };
}

// The plugin's layout, clock flag and move mode as it holds them now;
// null without a plugin.
export function pluginLayout() {
  const words = resultTextOf(() => Module._studioLayout()).trim();
  if (!words) return null;
  const values = words.split(' ').map(Number);
  const count = lists.entries.length;
  return { layout: values.slice(0, count), showTime: values[count] === 1, moveMode: values[count + 1] === 1 };
}

// What the game now shows, into the store. The end of move mode, saved or
// not, is one step of the history.
function observeGame() {
  const { session } = getState();
  const bytes = resultBytesOf(() => Module._studioTakeTrace());
  const heard = bytes.length ? noteTrace(traceText.decode(bytes), session) : {};
  let { pieces, bytes: size } = session.trace;
  if (bytes.length) {
    pieces = [...pieces, bytes];
    size += bytes.length;
    while (size > traceKeptBytes && pieces.length > 1) {
      size -= pieces[0].length;
      pieces = pieces.slice(1);
    }
  }
  const plugin = pluginLayout();
  const moveMode = plugin ? plugin.moveMode : session.moveMode;
  const { work } = getState();
  const changed = plugin && (!sameLayout(plugin.layout, work.layout) || plugin.showTime !== work.showTime);
  commit('game', {
    session: { ...heard, trace: { pieces, bytes: size }, moveMode },
    ...(plugin && changed ? { work: { layout: plugin.layout, showTime: plugin.showTime } } : {}),
  }, { step: session.moveMode && !moveMode });
}

// One frame presented, shown and read back.
export function present() {
  step('frame');
  putFrame(/** @type {HTMLCanvasElement} */ (document.getElementById('screen')));
  observeGame();
}
