// emscripten's Module: the program's script finds it as a global and calls
// back once its runtime is up. The page holds that script as text
// (#program) and starts it only once the page has painted, so the page is
// seen before the program is compiled.

/** @type {(value?: unknown) => void} */
let markRuntime = () => {};
export const runtimeUp = new Promise((resolve) => { markRuntime = resolve; });

export const Module = /** @type {StudioModule} */ (/** @type {unknown} */ ({
  // The program's script as a URL of its own, which scenario workers start
  // from too (web/studio_worker.js).
  programUrl: '',
  onRuntimeInitialized() { markRuntime(); },
  /** @param {string} text */
  print(text) { console.log(text); },
  /** @param {string} text */
  printErr(text) { console.warn(text); },
}));
/** @type {{ Module?: StudioModule }} */ (/** @type {unknown} */ (globalThis)).Module = Module;

function startProgram() {
  const text = document.getElementById('program')?.textContent ?? '';
  Module.programUrl = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
  const script = document.createElement('script');
  script.src = Module.programUrl;
  document.body.append(script);
}

// After the first frame the page paints (at once in a hidden tab, which paints none).
export function startProgramAfterPaint() {
  const soon = () => {
    if (document.hidden) setTimeout(startProgram);
    else requestAnimationFrame(() => { setTimeout(startProgram); });
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', soon, { once: true });
  else soon();
}
