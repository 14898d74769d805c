// Kelvo Studio's page: the plugin running in the simulated game
// (WebAssembly), and around it the designer's work in one store, the
// page's parts drawing what it holds, window.kelvo and the start-up.
// Everything the page does to the game is a step of the scenario
// language, carried out by the same code as kelvo-sim.
import { runtimeUp } from './program/module.js';
import { gameBytes, readGameFile, resultText, resultTextOf, step, withBytes } from './program/calls.js';
import { clockValue, iconNames, lists } from './program/lists.js';
import { readLists } from './program/read_lists.js';
import { runScenario } from './program/scenario_runs.js';
import { elementBox } from './game/element_boxes.js';
import { forgetShownFrame, present } from './game/frame.js';
import { headRefusal, iconRefusal, iconSizeRefusal, pictureHeadBytes, refusalOf, sizeRefusal } from './game/pictures.js';
import { giveLayout, shippedSettings, startGame } from './game/session.js';
import { checkAgain, checkLayout, chooseFinding, findingsKey, mendableElement, mendElement, watchFindings } from './edit/findings.js';
import { startMoveModeAtMouse } from './edit/move_mode.js';
import { whenViewChanges } from './edit/screen.js';
import { recordStep } from './edit/work_edits.js';
import { takeBackdrop } from './edit/backdrop.js';
import { addIcons } from './edit/icons.js';
import { openSettingsFile, settingsBytes } from './edit/settings_file.js';
import { openLinked, shareCode, shareLink } from './edit/shared_layout.js';
import { announce, whenFieldHistory, wireKeys } from './keys/keyboard.js';
import { chosenLanguage, isLanguage, keepLanguage, texts, useLanguage } from './texts/language.js';
import { textTables } from './texts/texts.js';
import { startHistory } from './work/history.js';
import { startKeeping, stopKeeping } from './work/keeping.js';
import { backdropKey, iconsKey, readKept, workKey } from './work/kept_work.js';
import { attempt, dismiss } from './work/messages.js';
import { saySetAside } from './work/set_aside.js';
import { stepOf, sameStep } from './work/steps.js';
import { commit, getState } from './work/store.js';
import { workChanged } from './work/unsaved.js';
import { ask } from './view/ask.js';
import { $ } from './view/dom.js';
import { drawAll, drawNow, drawWhenChanged, refit } from './view/draw.js';
import { forgetFindings } from './view/findings_panel.js';
import { buildControls } from './view/game_controls.js';
import { forgetIcons } from './view/icons_panel.js';
import { buildLayoutTable, showCoordinate } from './view/layout_table.js';
import { showMarkupTexts } from './view/markup_texts.js';
import { showElementOptions, showHud } from './view/picture.js';
import { wirePicture } from './view/picture_input.js';
import { showScreenChoiceTexts, wireScreenChoice } from './view/screen_choice.js';
import { wireSheet } from './view/sheet.js';
import { wireShare } from './view/share_dialogs.js';
import { panelsOpen, wireToolbar } from './view/toolbar.js';
import { fillTracePanel } from './view/trace_panel.js';
import { snapshotPng, wireFiles } from './view/files.js';

// The screen a first visit opens on.
const firstScreen = [1920, 1080];

/** @type {(value?: unknown) => void} */
let markReady = () => {};
const ready = new Promise((resolve) => { markReady = resolve; });

/**
 * @param {string | Uint8Array} scenario
 * @param {{ signal?: AbortSignal, onProgress?: (progress: object) => void }} [options]
 */
const runScenarioWhenReady = (scenario, options = {}) => ready.then(() => runScenario(scenario, options));

window.kelvo = {
  ready,
  runScenario: runScenarioWhenReady,
  settings: () => settingsBytes(),
  snapshotPng: () => snapshotPng(),
  // For the benchmark and tests: one redraw of the live frame, drawn, and the layout.
  redraw: () => {
    present();
    drawNow();
  },
  layout() {
    return Object.fromEntries(lists.entries.map((e, i) => [e.key, getState().work.layout[i]]));
  },
  shareLink: () => shareLink(),
  shareCode: () => shareCode(),
  check: () => ready.then(() => checkLayout()),
  startupMs: null,
};

// Inside the page, for its own tests: the store, the lists and the parts
// they look at. No interface: window.kelvo is.
/** @type {Window & { kelvoPage?: object }} */ (window).kelvoPage = {
  state: getState, lists, textTables, stopKeeping, attempt, withBytes, resultText, resultTextOf, step, readGameFile,
  pictureHeadBytes, takeBackdrop, addIcons, openSettingsFile,
  elementBox: (/** @type {number} */ index) => elementBox(getState(), index),
  checkPending: () => findingsKey(getState()) !== getState().session.reportKey,
};

// Everything back to the first visit's page: nothing kept, then the page
// loads again. At once, before the program starts and whatever the storage
// holds: the way out of any kept work.
async function discardWork() {
  if (!(await ask(texts.askDiscardTitle, texts.askDiscardText, texts.askDiscardOk))) return;
  stopKeeping();
  try {
    for (const key of [workKey, iconsKey, backdropKey]) localStorage.removeItem(key);
  } catch {
    // Nothing could be kept either.
  }
  location.reload();
}

// The storage's texts under the work's keys; nothing where the browser refuses it.
function storedTexts() {
  /** @param {string} key */
  const read = (key) => {
    try {
      return localStorage.getItem(key);
    } catch {
      return null;
    }
  };
  return { work: read(workKey), icons: read(iconsKey), backdrop: read(backdropKey) };
}

// What an earlier visit kept, each part checked as the game would check it.
function readKeptWork() {
  return readKept(storedTexts(), {
    coordinates: lists.entries.length,
    setParsers: new Map([...lists.set].map(([name, entry]) => [name, entry.parser])),
    screenSide: lists.limits.screenSide,
    settingsBytes: lists.limits.settingsBytes,
    iconNames: iconNames(),
    iconRefusal: (name, bytes, icons) => refusalOf(() => iconSizeRefusal(icons, name, bytes.length, [])
      || headRefusal(bytes, 'icon') || iconRefusal(bytes)),
    backdropRefusal: (bytes) => refusalOf(() => sizeRefusal(bytes.length, 'background') || headRefusal(bytes, 'background')),
  });
}

// The kept layout, clock flag and history after the first game, or a
// history that begins here; in place of a part set aside, the game's own.
/** @param {import('./work/kept_work.js').KeptWork | null} kept */
function resume(kept) {
  const started = getState().work.layout.length === lists.entries.length;
  if (kept && started) {
    const layout = kept.layout ?? getState().work.layout;
    attempt(() => {
      giveLayout(layout, kept.showTime ?? getState().work.showTime);
      present();
    });
    const { work } = getState();
    /** @param {import('./work/kept_work.js').KeptStep} s @returns {WorkStep} */
    const full = (s) => ({ ...s, icons: work.icons, backdrop: work.backdrop });
    // The icons and the background are the visit's in every kept step:
    // steps left alike by that are one.
    const past = (kept.history ?? []).map(full).filter((s, i, all) => i === 0 || !sameStep(all[i - 1], s));
    // The work as it started is the last step, whatever its game refused.
    if (!past.length || !sameStep(past[past.length - 1], stepOf(work))) past.splice(Math.max(past.length - 1, 0), 1, stepOf(work));
    commit('resumed', { work: { saved: kept.saved ?? work.layout.slice() },
      history: { past, future: (kept.future ?? []).map(full) } });
  } else {
    const { work } = getState();
    commit('first visit', { work: { saved: work.layout.slice() }, history: startHistory(stepOf(work)) });
  }
  commit('started', { session: { started } });
}

function wireMessageDismissal() {
  for (const type of ['change', 'submit']) document.addEventListener(type, dismiss, true);
  document.addEventListener('click', (event) => {
    if (event.target instanceof Element && event.target.closest('button')) dismiss();
  }, true);
  $('message-close').addEventListener('click', dismiss);
}

function wireChat() {
  const input = /** @type {HTMLInputElement} */ ($('chat-input'));
  $('chat-form').addEventListener('submit', (event) => {
    event.preventDefault();
    attempt(() => {
      step('chat', gameBytes(input.value));
      if (startMoveModeAtMouse(/** @type {HTMLCanvasElement} */ ($('screen')))) {
        announce(String($('move-note').textContent).replace(/\s+/g, ' ').trim());
      }
      present();
      // What the command changed (the clock's switch) is a step; a move
      // mode it started is one when it ends.
      if (!getState().session.moveMode) recordStep('chat');
    });
    input.value = '';
  });
}

// Every text shown again in another language, the work as it is.
function showAllTexts() {
  showMarkupTexts();
  showScreenChoiceTexts();
  buildControls();
  showElementOptions();
  buildLayoutTable();
  forgetIcons();
  forgetFindings();
  $('work-state').dataset.unsaved = '';
  // The findings' summary and the mend are the page's words: checked again.
  checkAgain();
  drawAll(getState());
}

function wireLanguage() {
  const select = /** @type {HTMLSelectElement} */ ($('language'));
  for (const [code, table] of Object.entries(textTables)) {
    const option = new Option(table.languageName, code);
    option.lang = code;
    select.add(option);
  }
  select.value = getState().view.language;
  select.addEventListener('change', () => {
    if (!isLanguage(select.value)) return;
    keepLanguage(select.value);
    useLanguage(select.value);
    commit('language', { view: { language: select.value } });
    showAllTexts();
  });
}

function wireFindingsList() {
  const list = /** @type {HTMLSelectElement} */ ($('findings-list'));
  list.addEventListener('change', () => attempt(() => {
    const said = chooseFinding(list.selectedIndex);
    if (said) announce(said);
  }));
  $('mend').addEventListener('click', () => attempt(() => {
    const index = mendableElement(getState());
    if (index >= 0) {
      const said = mendElement(index);
      if (said) announce(said);
    }
  }));
  $('findings-summary').textContent = texts.findingsWaiting;
  // The marks and the outline lie in the picture's displayed pixels: laid
  // again whenever its size on the page changes.
  new ResizeObserver(() => drawAll(getState())).observe($('screen'));
}

function startStudio() {
  readLists();
  const kept = readKeptWork();
  const view = kept.work?.view;
  commit('kept work', {
    work: { settings: kept.work?.settings ?? shippedSettings(), screen: kept.work?.screen ?? firstScreen,
      game: kept.work?.game ?? { ...lists.startingGame }, icons: kept.icons, backdrop: kept.backdrop },
    view: { panels: panelsOpen(), ...(view ? { zoom: view.zoom, snap: view.snap, pairs: view.pairs,
      selection: view.selection, chosen: view.selection.length ? view.selection[view.selection.length - 1] : -1 } : {}) },
    session: { setAside: kept.asides },
  });
  wireScreenChoice();
  wireLanguage();
  buildControls();
  buildLayoutTable();
  showElementOptions();
  showMarkupTexts();
  wirePicture();
  wireKeys();
  wireFiles();
  wireToolbar();
  wireMessageDismissal();
  wireShare();
  wireSheet();
  wireChat();
  wireFindingsList();
  whenFieldHistory(showCoordinate);
  whenViewChanges(() => {
    refit();
    drawAll(getState());
    showHud(getState());
  });
  $('screen').addEventListener('contextrestored', () => {
    forgetShownFrame();
    attempt(present);
  });
  $('trace-panel').addEventListener('toggle', () => fillTracePanel(getState()));
  window.addEventListener('resize', () => {
    refit();
    drawAll(getState());
  });
  drawWhenChanged();
  attempt(() => startGame(getState().work));
  resume(kept.work);
  startKeeping(new Set(getState().session.setAside.map((a) => a.key)));
  saySetAside(workChanged(getState(), shippedSettings(), firstScreen) ? texts.restored : '');
  watchFindings();
  openLinked();
  refit();
  drawAll(getState());
  // The real clock ticks on while no fixed time is set.
  setInterval(() => {
    const { work, view } = getState();
    if (work.game[clockValue] === undefined && !view.drag) attempt(present);
  }, 1000);
  // From the start of the page's navigation to its first picture.
  window.kelvo.startupMs = performance.now();
  markReady();
}

// The page speaks its language from its first paint on.
const language = chosenLanguage();
useLanguage(language);
commit('language', { view: { language } });
showMarkupTexts();
$('discard-work').addEventListener('click', discardWork);
// The program's script, after this one, finds Module as a global (program/module.js).
runtimeUp.then(startStudio);
