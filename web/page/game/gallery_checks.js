// Where each gallery layout is clean, from the checker run on its settings
// in a worker of its own at the listed screens, as `kelvo-sim check
// --settings` runs it: once a visit for each file.
import { checkInWorker } from '../program/scenario_runs.js';
import { commit, getState } from '../state/store.js';

// The checks on their way, by file.
const running = new Map();

// The listed screens at which the report finds no fault.
/** @param {CheckReport} report */
function cleanScreens(report) {
  const faulty = new Set(report.findings.filter((f) => f.fault).map((f) => f.screen.name));
  return report.screens.map((s) => s.name).filter((name) => !faulty.has(name));
}

/** @param {import('../edit/gallery_files.js').GalleryLayout[]} layouts */
export function checkGalleryLayouts(layouts) {
  for (const layout of layouts) {
    if (running.has(layout.file) || getState().session.galleryChecks.has(layout.file)) continue;
    const control = new AbortController();
    running.set(layout.file, control);
    checkInWorker(new TextEncoder().encode(layout.settings), control.signal).then(({ report, error }) => {
      /** @type {GalleryCheck} */
      const check = report ? { clean: cleanScreens(report), all: report.screens.length, error: '' }
        : { clean: [], all: 0, error };
      commit('gallery check', (now) => ({ session: { galleryChecks: new Map(now.session.galleryChecks).set(layout.file, check) } }));
    }, () => {}).finally(() => {
      if (running.get(layout.file) === control) running.delete(layout.file);
    });
  }
}

export function stopGalleryChecks() {
  for (const control of running.values()) control.abort();
  running.clear();
}
