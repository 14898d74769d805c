// The Trace panel: while open, the last lines of the host's calls, one
// block per frame's piece. Blocks out of sight are not laid out, their
// height told by their lines, so that a redraw lays out little more than
// what it added. The download holds the session's whole kept trace.
import { $ } from './dom.js';

const traceViewLines = 3000;
const traceView = { blocks: /** @type {{ block: HTMLElement, lines: number }[]} */ ([]), lines: 0, lineHeight: 15 };
const traceText = new TextDecoder('latin1');
/** @type {Bytes | null} the last piece shown */
let lastShown = null;

/** @param {Uint8Array} bytes */
function lineCount(bytes) {
  let count = 0;
  for (let at = bytes.indexOf(10); at >= 0; at = bytes.indexOf(10, at + 1)) count += 1;
  return count;
}

/** @param {{ block: HTMLElement, lines: number }} shown */
function sizeTraceBlock({ block, lines }) {
  block.style.containIntrinsicSize = `auto ${lines * traceView.lineHeight}px`;
}

/** @param {Uint8Array[]} pieces */
function showTracePieces(pieces) {
  const box = $('trace');
  const following = box.scrollTop + box.clientHeight >= box.scrollHeight - 2;
  for (const bytes of pieces) {
    const block = document.createElement('span');
    block.style.display = 'block';
    block.style.contentVisibility = 'auto';
    block.textContent = traceText.decode(bytes);
    box.append(block);
    const shown = { block, lines: lineCount(bytes) };
    traceView.blocks.push(shown);
    traceView.lines += shown.lines;
    sizeTraceBlock(shown);
  }
  while (traceView.lines - traceView.blocks[0].lines >= traceViewLines) {
    const first = /** @type {{ block: HTMLElement, lines: number }} */ (traceView.blocks.shift());
    first.block.remove();
    traceView.lines -= first.lines;
  }
  if (traceView.lines > traceViewLines) {
    const first = traceView.blocks[0];
    const text = String(first.block.textContent);
    let cut = -1;
    for (let n = traceView.lines - traceViewLines; n > 0; n -= 1) cut = text.indexOf('\n', cut + 1);
    first.block.textContent = text.slice(cut + 1);
    first.lines -= traceView.lines - traceViewLines;
    traceView.lines = traceViewLines;
    sizeTraceBlock(first);
  }
  if (following) box.scrollTop = box.scrollHeight;
}

// The panel's lines from the kept trace when it opens; none while closed.
/** @param {State} state */
export function fillTracePanel({ session }) {
  $('trace').replaceChildren();
  traceView.blocks = [];
  traceView.lines = 0;
  const { pieces } = session.trace;
  lastShown = pieces.length ? pieces[pieces.length - 1] : null;
  if (!(/** @type {HTMLDetailsElement} */ ($('trace-panel'))).open) return;
  traceView.lineHeight = parseFloat(getComputedStyle($('trace')).lineHeight) || traceView.lineHeight;
  let first = pieces.length;
  for (let lines = 0; first > 0 && lines < traceViewLines;) {
    first -= 1;
    lines += lineCount(pieces[first]);
  }
  if (first < pieces.length) showTracePieces(pieces.slice(first));
  $('trace').scrollTop = $('trace').scrollHeight;
}

// The pieces added since the last drawing, while the panel is open.
/** @param {State} state */
export function drawTrace({ session }) {
  const { pieces } = session.trace;
  const last = pieces.length ? pieces[pieces.length - 1] : null;
  if (last === lastShown) return;
  const at = lastShown ? pieces.lastIndexOf(lastShown) : -1;
  const from = at >= 0 ? at + 1 : Math.max(pieces.length - 1, 0);
  lastShown = last;
  if ((/** @type {HTMLDetailsElement} */ ($('trace-panel'))).open) showTracePieces(pieces.slice(from));
}
