// Kelvo Studio's page: the plugin running in the simulated game
// (WebAssembly), and around it the designer's work in one store, the
// page's parts drawing what it holds, window.kelvo and the start-up.
// Everything the page does to the game is a step of the scenario
// language, carried out by the same code as kelvo-sim.
import { runtimeUp, startProgramAfterPaint } from './program/module.js';
import { nextTask } from './program/pieces.js';
import { readGameFile, resultBytes, resultText, resultTextOf, step, withBytes } from './program/calls.js';
import { clockValue, lists } from './program/lists.js';
import { readLists } from './program/read_lists.js';
import { runScenario } from './program/scenario_runs.js';
import { elementBox } from './game/element_boxes.js';
import { forgetShownFrame, present } from './game/frame.js';
import { pictureHeadBytes } from './game/pictures.js';
import { gameStartParts, makePlaceholderIcons, shippedSettings } from './game/session.js';
import { takeBackdrop } from './edit/backdrop.js';
import { checkLayout, checkNow, findingsKey, watchFindings } from './game/checker.js';
import { fitBytes } from './edit/fit.js';
import { addIcons } from './edit/icons.js';
import { lockedElements } from './edit/locks.js';
import { whenViewChanges } from './edit/view_choices.js';
import { openSettingsFile, settingsBytes } from './edit/settings_file.js';
import { openLinked, shareCode, shareLink } from './edit/shared_layout.js';
import { wireKeys } from './keys/keyboard.js';
import { chosenLanguage, texts, useLanguage } from './texts/language.js';
import { textTables } from './texts/texts.js';
import { startKeeping, stopKeeping } from './state/keeping.js';
import { attempt } from './state/messages.js';
import { discardWork, readKeptWork, resume } from './state/resume.js';
import { saySetAside } from './state/set_aside.js';
import { commit, getState } from './state/store.js';
import { workChanged } from './state/unsaved.js';
import { wireArrange } from './view/arrange_panel.js';
import { wireChat } from './view/chat.js';
import { $ } from './view/dom.js';
import { drawAll, drawNow, drawWhenChanged, refit } from './view/draw.js';
import { snapshotPng, wireFiles } from './view/files.js';
import { wireFindings } from './view/findings_panel.js';
import { wireFit } from './view/fit_panel.js';
import { wireGallery } from './view/gallery_panel.js';
import { buildControls } from './view/game_controls.js';
import { wireLanguage } from './view/language_choice.js';
import { buildLayoutTable } from './view/layout_table.js';
import { showMarkupTexts } from './view/markup_texts.js';
import { fitView, showElementOptions, showHud } from './view/picture.js';
import { wirePicture } from './view/picture_input.js';
import { wireScreenChoice } from './view/screen_choice.js';
import { wireShare } from './view/share_dialogs.js';
import { wireSheet } from './view/sheet.js';
import { wireMessage } from './view/status.js';
import { panelsOpen, wireToolbar } from './view/toolbar.js';
import { fillTracePanel } from './view/trace_panel.js';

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
  /** @param {{ screens?: string[], keep?: string[] }} [options] */
  fit: (options) => ready.then(() => fitBytes(options)),
  startupMs: null,
};

// Inside the page, for its own tests: the store, the lists and the parts
// they look at. No interface: window.kelvo is.
/** @type {Window & { kelvoPage?: object }} */ (window).kelvoPage = {
  state: getState, lists, textTables, stopKeeping, attempt, withBytes, resultBytes, resultText, resultTextOf, step, readGameFile,
  pictureHeadBytes, takeBackdrop, addIcons, openSettingsFile,
  elementBox: (/** @type {number} */ index) => elementBox(getState(), index),
  checkPending: () => findingsKey(getState()) !== getState().session.reportKey,
  lockedElements,
};

// The start-up, a piece a task (program/pieces.js): the icons, the game's
// parts and its first picture shown, then the page wired and drawn, the
// check, the panel shown.
async function startStudio() {
  await makePlaceholderIcons();
  readLists();
  const kept = readKeptWork();
  const view = kept.work?.view;
  commit('kept work', {
    work: { settings: kept.work?.settings ?? shippedSettings(), screen: kept.work?.screen ?? firstScreen,
      game: kept.work?.game ?? { ...lists.startingGame }, icons: kept.icons, backdrop: kept.backdrop,
      locked: kept.work?.locked ?? [] },
    view: { panels: panelsOpen(), ...(view ? { zoom: view.zoom, snap: view.snap, pairs: view.pairs,
      selection: view.selection, chosen: view.selection.length ? view.selection[view.selection.length - 1] : -1 } : {}) },
    session: { setAside: kept.asides },
  });
  let going = true;
  for (const part of gameStartParts(getState().work)) {
    await nextTask();
    if (!going) break;
    going = false;
    attempt(() => {
      part();
      going = true;
    });
  }
  // The first picture, fitted to its room, before the rest is drawn.
  fitView(getState());
  document.body.classList.remove('starting');
  // From the start of the page's navigation to its first picture.
  window.kelvo.startupMs = performance.now();
  await nextTask();
  wireScreenChoice();
  wireLanguage();
  buildControls();
  buildLayoutTable();
  wireArrange();
  showElementOptions();
  showMarkupTexts();
  wirePicture();
  wireKeys();
  wireFiles();
  wireToolbar();
  wireMessage();
  wireShare();
  wireSheet();
  wireGallery();
  wireChat();
  wireFindings(() => drawAll(getState()));
  wireFit();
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
  resume(kept.work);
  startKeeping(new Set(getState().session.setAside.map((a) => a.key)));
  saySetAside(workChanged(getState(), shippedSettings(), firstScreen) ? texts.restored : '');
  watchFindings();
  openLinked();
  await nextTask();
  drawWhenChanged();
  refit();
  drawAll(getState());
  // The real clock ticks on while no fixed time is set.
  setInterval(() => {
    const { work, view } = getState();
    if (work.game[clockValue] === undefined && !view.drag) attempt(present);
  }, 1000);
  await nextTask();
  attempt(checkNow);
  await nextTask();
  document.body.classList.remove('checking');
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
startProgramAfterPaint();
