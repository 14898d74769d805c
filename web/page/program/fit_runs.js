// The fit (studioFit) in a worker of its own: the fit ends the session it
// runs in, so the live one never sees it, the page never waits for it,
// and ending the worker stops it and gives all its memory back.
import { workerRun } from './scenario_runs.js';

// Resolves to the fitted file's bytes and the coordinates the plugin read
// from it, or to the refusal; rejects with the signal's reason when it is
// aborted. `screens` as "WxH WxH" (empty: the listed ones), `keep` the
// kept elements' names split by blanks.
/**
 * @param {{ settings: Uint8Array, screens: string, keep: string }} request
 * @param {AbortSignal | undefined} signal
 * @param {((progress: { done: number, total: number }) => void) | undefined} onProgress
 * @returns {Promise<{ fitted: Bytes, layout: number[] } | { refusal: FitRefusal }>}
 */
export function fitInWorker(request, signal, onProgress) {
  return workerRun({ fit: request }, [], signal, (data, end) => {
    if (data.fitProgress && onProgress) onProgress(data.fitProgress);
    if (data.done) end(data.fitted ? { fitted: data.fitted, layout: data.layout } : { refusal: JSON.parse(data.refusal) });
  }, (text) => ({ refusal: { reason: 'failed', text } }));
}
