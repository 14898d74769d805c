// A whole scenario runs in a worker of its own, started from the page's
// program script (web/studio_worker.js, program/module.js) with an instance of the program of
// its own: the page never waits for it, the live session never sees it, and
// ending the worker gives all its memory back.
import { Module } from './module.js';
import { lists } from './lists.js';

/** @typedef {{ trace: string, snapshot: Uint8Array | null, error: string | null }} ScenarioRun */

// Resolves to the run; rejects with the signal's reason when it is aborted.
/** @param {Uint8Array} bytes @param {AbortSignal | undefined} signal @param {((progress: object) => void) | undefined} onProgress */
function runInWorker(bytes, signal, onProgress) {
  return new Promise((resolve, reject) => {
    if (signal && signal.aborted) {
      reject(signal.reason);
      return;
    }
    const worker = new Worker(Module.programUrl);
    // Pieces joined as they come: the text is put together only when read.
    let trace = '';
    const cancel = () => {
      worker.terminate();
      reject(signal?.reason);
    };
    /** @param {ScenarioRun} result */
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
