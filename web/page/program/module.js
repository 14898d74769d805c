// emscripten's Module: the program's script, which follows the page's in
// the one file, finds it as a global and calls back once its runtime is up.

/** @type {(value?: unknown) => void} */
let markRuntime = () => {};
export const runtimeUp = new Promise((resolve) => { markRuntime = resolve; });

export const Module = /** @type {StudioModule} */ (/** @type {unknown} */ ({
  // The program's script element, which scenario workers start from
  // (web/studio_worker.js sets it).
  programScript: null,
  onRuntimeInitialized() { markRuntime(); },
  /** @param {string} text */
  print(text) { console.log(text); },
  /** @param {string} text */
  printErr(text) { console.warn(text); },
}));
/** @type {{ Module?: StudioModule }} */ (/** @type {unknown} */ (globalThis)).Module = Module;
