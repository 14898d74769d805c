// The fit: the layout nearest to the live one that the checker finds clean
// at the fit's screens in all three states, as `kelvo-sim fit` makes it,
// made in a worker of its own (program/fit_runs.js). The page shows it
// beside the live one; taken, it is one step of the history.
import { fitInWorker } from '../program/fit_runs.js';
import { lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { shownScreen } from '../texts/texts.js';
import { attempt } from '../state/messages.js';
import { sameLayout } from '../state/steps.js';
import { commit, getState } from '../state/store.js';
import { settingsBytes } from './settings_file.js';
import { edit } from './work_edits.js';

/** @param {string} key */
const nameOf = (key) => /** @type {Record<string, string>} */ (texts.elementNames)[key] ?? key;

// Why no layout was fitted, in the page's language, from the refusal's
// reason and values; the elements by the layout table's names, each with
// its state where the members' states differ.
/** @param {FitRefusal} r */
export function refusalWords(r) {
  const members = r.members ?? [];
  const screens = Array.isArray(r.screens) ? r.screens : [];
  const shared = members.every((m) => m.state === members[0].state) ? members[0]?.state ?? null : null;
  const listed = texts.fitAnd(members.map((m) => texts.fitMember(nameOf(m.element), m.kept, shared ? null : m.state)));
  const where = screens.length ? texts.fitWhere(screens[0].name, shared) : '';
  const x = r.axis === 'x';
  const first = members[0];
  const last = members[members.length - 1];
  /** @type {Record<string, () => string>} */
  const reasons = {
    'no-room': () => texts.fitNoRoom(texts.fitNeeds(listed, members.length, x, Number(r.needed), where),
      first.kept || last.kept
        ? texts.fitKeptRoom(x, first.kept ? nameOf(first.element) : null, last.kept ? nameOf(last.element) : null, Number(r.room))
        : texts.fitScreenRoom(x, Number(r.room))),
    'no-room-together': () => texts.fitNoRoomTogether(listed, members.length, x, texts.fitAnd(screens.map((s) => shownScreen(s.name)))),
    'kept-off-screen': () => texts.fitKeptOff(nameOf(first.element), Number(r.pixels), String(r.edge), where),
    'no-layout-entries': () => texts.fitNoEntries(Number(r.entries)),
    'bad-screens': () => texts.fitBadScreens(),
    'too-many-screens': () => texts.fitTooManyScreens(Number(r.screens)),
    'unknown-element': () => texts.fitUnknownElement(String(r.name)),
    'too-many-bytes': () => texts.tooLarge(Number(r.bytes), lists.limits.settingsBytes, texts.settingsKind),
  };
  return texts.fitRefused(Object.hasOwn(reasons, r.reason) ? reasons[r.reason]() : texts.fitFailed(String(r.text)));
}

// A fit that found no layout, or could not be made: the refusal worded in
// the page's language, its reason code and its values (docs/check.md).
export class FitRefused extends Error {
  /** @param {FitRefusal} refusal */
  constructor(refusal) {
    super(refusalWords(refusal));
    this.reason = refusal.reason;
    this.refusal = refusal;
  }
}

/** @param {{ width: number, height: number }} screen */
const screenName = (screen) => `${screen.width}x${screen.height}`;

// What the worker is sent: the live layout's settings file as Save writes
// it, the screens (none: the listed ones) and the kept elements.
/** @param {string[]} screens @param {string[]} keep */
function fitRequest(screens, keep) {
  if (getState().session.shutDown) throw new Error(texts.fitNoPlugin);
  return { settings: settingsBytes(), screens: screens.join(' '), keep: keep.join(' ') };
}

// window.kelvo.fit: the fitted file's bytes, or a rejection with the refusal.
/** @param {{ screens?: string[], keep?: string[] }} [options] */
export async function fitBytes(options = {}) {
  const { screens = [], keep = [] } = options;
  const words = (/** @type {unknown} */ list) => Array.isArray(list) && list.every((w) => typeof w === 'string');
  if (!words(screens) || !words(keep)) throw new TypeError('fit takes { screens: [\'WxH\', ...], keep: [name, ...] }');
  const result = await fitInWorker(fitRequest(screens, keep), undefined, undefined);
  if ('refusal' in result) throw new FitRefused(result.refusal);
  return result.fitted;
}

// The page's own fit, while it runs: ending it ends its worker.
/** @type {AbortController | null} */
let running = null;

/** @param {Partial<FitRun>} change */
function updateFit(change) {
  commit('fit', (now) => (now.session.fit ? { session: { fit: { ...now.session.fit, ...change } } } : {}));
}

// The fit of the live layout at every listed screen, or at the one being
// edited alone; the kept elements (the checker's names) do not move.
/** @param {{ scope: FitScope, keep: string[] }} options */
export function startFit({ scope, keep }) {
  cancelFit();
  const { work } = getState();
  const screens = scope === 'here' ? [screenName({ width: work.screen[0], height: work.screen[1] })] : [];
  const request = fitRequest(screens, keep);
  const controller = new AbortController();
  running = controller;
  commit('fit', { session: { fit: { from: work.layout.slice(), showTime: work.showTime,
    screens: screens.length ? screens : lists.screens.map(screenName), progress: null, layout: null, refusal: null } } });
  fitInWorker(request, controller.signal, (progress) => updateFit({ progress })).then((result) => {
    if (running !== controller) return;
    running = null;
    attempt(() => updateFit('refusal' in result ? { refusal: result.refusal } : { layout: result.layout }));
  }, () => {
    // Cancelled: cancelFit has put everything back.
  });
}

/** @param {FitRun | null} fit */
export const fitRunning = (fit) => fit !== null && !fit.layout && !fit.refusal;

// Cancel: the worker ends and nothing changes.
export function cancelFit() {
  if (!running) return;
  running.abort();
  running = null;
  commit('fit cancelled', { session: { fit: null } });
}

// Whether the work moved on since the fit started from it.
/** @param {State} state */
export function fitStale({ work, session }) {
  const { fit } = session;
  return fit !== null && (!sameLayout(fit.from, work.layout) || fit.showTime !== work.showTime);
}

// Each coordinate the fit moves: its element, its axis, from and to.
/** @param {FitRun} fit */
export function fitMoves(fit) {
  const to = fit.layout ?? fit.from;
  return lists.elements.flatMap((e, element) => [{ axis: 'X', entry: e.x }, { axis: 'Y', entry: e.y }]
    .filter(({ entry }) => fit.from[entry] !== to[entry])
    .map(({ axis, entry }) => ({ element, axis, from: fit.from[entry], to: to[entry] })));
}

// Take: the fitted layout, one step of the history.
export function takeFit() {
  const state = getState();
  const { fit } = state.session;
  if (!fit || !fit.layout || fitStale(state)) return;
  edit('fit', { layout: fit.layout });
  commit('fit taken', { session: { fit: null } });
}

// Discard: the result goes, the work as it is.
export function discardFit() {
  if (getState().session.fit && !running) commit('fit discarded', { session: { fit: null } });
}
