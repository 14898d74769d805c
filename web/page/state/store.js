// The page's state in one place: the work (what is kept and what Undo
// takes back), its history, the view and the session. It changes only
// through commit: each change has a label and says whether it is a step of
// the history; changes that are not (the moves of a drag) join the next
// one that is. Whoever draws subscribes and reads.
import { recordStep, startHistory } from './history.js';
import { sameStep, stepOf } from './steps.js';

/** @returns {State} */
function emptyState() {
  /** @type {Work} */
  const work = { layout: [], showTime: true, game: {}, screen: [1920, 1080], icons: new Map(), backdrop: null,
    settings: new Uint8Array(0), saved: [], locked: [] };
  return {
    work,
    history: startHistory(stepOf(work)),
    view: { zoom: 'fit', snap: true, pairs: false, selection: [], chosen: -1, cursor: -1, hovered: -1, carried: null, drag: null,
      guides: [null, null], guidesLayout: [], pictureKeys: 'list', pictureFocused: false, language: 'en', panels: {}, finding: -1,
      sheet: { open: false, state: '', chosen: '' }, announcement: '', fitScope: 'listed', galleryScreen: null },
    session: { started: false, moveMode: false, hudDrawn: true, shutDown: false, textureLoads: new Map(),
      chatAnswers: [], message: null, setAside: [], keeping: false, storageRefused: false, backdropKept: false,
      placeholders: new Map(), lastPointer: null, report: null, reportKey: '', reportFailed: '',
      editedReport: null, listedKey: '', gamesStarted: 0,
      trace: { pieces: [], bytes: 0 }, fit: null, galleryPictures: new Map(), galleryChecks: new Map() },
  };
}

let state = emptyState();

/** @type {((now: State, before: State, label: string) => void)[]} */
const listeners = [];

/** @returns {State} */
export function getState() {
  return state;
}

/**
 * @typedef {{ work?: Partial<Work>, view?: Partial<View>, session?: Partial<Session>, history?: UndoHistory<WorkStep> }} Change
 */

// One change of the state: the parts given replace those of the state.
// With step, the work as it now is becomes a step of the history (none when
// it is the last step again).
/** @param {string} label @param {Change | ((now: State) => Change)} change @param {{ step?: boolean }} [options] */
export function commit(label, change, { step = false } = {}) {
  const before = state;
  const parts = typeof change === 'function' ? change(state) : change;
  const next = {
    work: parts.work ? { ...state.work, ...parts.work } : state.work,
    history: parts.history ?? state.history,
    view: parts.view ? { ...state.view, ...parts.view } : state.view,
    session: parts.session ? { ...state.session, ...parts.session } : state.session,
  };
  if (step) next.history = recordStep(next.history, stepOf(next.work), sameStep);
  state = next;
  for (const listener of listeners) listener(state, before, label);
}

/** @param {(now: State, before: State, label: string) => void} listener */
export function subscribe(listener) {
  listeners.push(listener);
}
