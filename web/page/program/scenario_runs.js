// A whole scenario runs in a worker of its own, started from the page's
// program script (web/studio_worker.js, program/module.js) with an instance of the program of
// its own: the page never waits for it, the live session never sees it, and
// ending the worker gives all its memory back.
import { Module } from './module.js';
import { lists } from './lists.js';

/** @typedef {{ trace: string, snapshot: Uint8Array | null, error: string | null }} ScenarioRun */

// One run in a worker of the page's own program script (a scenario, a
// fit): `hear` takes each of its messages and may end the run with a
// result, `failed` is the result of a worker that failed. Resolves to the
// result; rejects with the signal's reason when it is aborted.
/**
 * @template T
 * @param {unknown} message @param {Transferable[]} transfer @param {AbortSignal | undefined} signal
 * @param {(data: any, end: (result: T) => void) => void} hear @param {(reason: string) => T} failed
 * @returns {Promise<T>}
 */
export function workerRun(message, transfer, signal, hear, failed) {
  return new Promise((resolve, reject) => {
    if (signal && signal.aborted) {
      reject(signal.reason);
      return;
    }
    const worker = new Worker(Module.programUrl);
    const cancel = () => {
      worker.terminate();
      reject(signal?.reason);
    };
    /** @param {T} result */
    const end = (result) => {
      worker.terminate();
      if (signal) signal.removeEventListener('abort', cancel);
      resolve(result);
    };
    if (signal) signal.addEventListener('abort', cancel, { once: true });
    worker.onmessage = ({ data }) => {
      // What was on its way when the run was cancelled.
      if (signal && signal.aborted) return;
      hear(data, end);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      end(failed(`the simulator stopped: ${event.message || 'its worker failed'}`));
    };
    worker.postMessage(message, transfer);
  });
}

/** @param {Uint8Array} bytes @param {AbortSignal | undefined} signal @param {((progress: object) => void) | undefined} onProgress */
function runInWorker(bytes, signal, onProgress) {
  // Pieces joined as they come: the text is put together only when read.
  let trace = '';
  return workerRun(bytes, [bytes.buffer], signal, (data, /** @type {(run: ScenarioRun) => void} */ end) => {
    if (data.trace !== undefined) trace += data.trace;
    if (data.progress && onProgress) onProgress(data.progress);
    if (data.done) end({ trace, snapshot: data.snapshot, error: data.error });
  }, (error) => ({ trace, snapshot: null, error }));
}

// A scenario as text, sent as UTF-8, or as a file's bytes (a Uint8Array),
// sent as they are. One larger than kelvo-sim reads is refused in its words
// before a worker is made.
/**
 * @param {string | Uint8Array} scenario
 * @param {{ signal?: AbortSignal, onProgress?: (progress: object) => void }} options
 */
export function runScenario(scenario, options) {
  const { signal, onProgress } = options;
  let bytes;
  if (typeof scenario === 'string') bytes = new TextEncoder().encode(scenario);
  else if (scenario instanceof Uint8Array) bytes = scenario.slice();
  else throw new TypeError('runScenario takes a scenario as a string or as its bytes in a Uint8Array');
  const largest = lists.limits.scenarioBytes;
  if (bytes.length > largest) {
    return { trace: '', snapshot: null, error: `cannot read the scenario: it is larger than ${largest} bytes` };
  }
  return runInWorker(bytes, signal, onProgress);
}

// The checker's report on a settings file at the listed screens, from a
// worker of its own, or why the plugin could not run; rejects with the
// signal's reason when it is aborted.
/** @param {Uint8Array} settings @param {AbortSignal} signal @returns {Promise<{ report: CheckReport | null, error: string }>} */
export function checkInWorker(settings, signal) {
  return workerRun({ check: settings }, [], signal, (data, /** @type {(r: { report: CheckReport | null, error: string }) => void} */ end) => {
    if (data.done) end({ report: data.report === null ? null : JSON.parse(data.report), error: data.error ?? '' });
  }, (error) => ({ report: null, error }));
}
