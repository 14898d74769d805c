// The live game: started from the designer's work, every value through the
// scenario language's own steps, as kelvo-sim would; started again when
// the work asks for it; shut down.
import { Module } from '../program/module.js';
import { readGameFile, resultText, step, gameBytes } from '../program/calls.js';
import { iconNames, lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { commit, getState } from '../state/store.js';
import { reasonOf } from '../state/messages.js';
import { setAside } from '../state/set_aside.js';
import { workKey, backdropKey, shownValue } from '../state/kept_work.js';
import { refusalOf, sendBackdrop } from './pictures.js';
import { pluginLayout, present } from './frame.js';
import { untilDone } from '../program/pieces.js';

/** @param {string} name @param {string | null} value */
export function setGameValue(name, value) {
  const entry = lists.set.get(name);
  if (entry && entry.parser === 'text') step('set', name, value === null ? 'null' : gameBytes(value));
  else step('set', name, ...String(value).trim().split(/\s+/));
}

// The value a game-state control stands for: the designer's, else the
// scenario language's built-in one.
/** @param {GameRecord} game @param {SetEntry} entry */
export function gameValue(game, entry) {
  return Object.hasOwn(game, entry.name) ? game[entry.name] : entry.builtIn;
}

// The settings file a player installs, as the release ships it: every entry
// at its built-in value and the clock on.
export function shippedSettings() {
  const { clock } = lists;
  let text = `[${clock.section}]\r\n${clock.key}=${clock.builtIn ? 1 : 0}\r\n`;
  let section = '';
  for (const e of lists.entries) {
    if (e.section !== section) {
      section = e.section;
      text += `\r\n[${section}]\r\n`;
    }
    text += `${e.key}=${e.builtIn}\r\n`;
  }
  return /** @type {Bytes} */ (new TextEncoder().encode(text));
}

// The settings file the game folder holds now, or the work's when it has none.
export function settingsNow() {
  return readGameFile(lists.settingsPath) ?? getState().work.settings;
}

/** @param {string} name */
export const iconPath = (name) => lists.iconFolder + name;

// The designer's icon of that name if there is one, else the placeholder.
/** @param {Map<string, Bytes>} icons @param {string} name */
export function putIcon(icons, name) {
  const bytes = icons.get(name) ?? getState().session.placeholders.get(name);
  if (bytes) step('write', iconPath(name), bytes);
  else step('remove', iconPath(name));
}

// The plugin loads its icons again; then whether each of these loaded.
/** @param {string[]} names */
export function reloadIcons(names) {
  const loads = new Map(getState().session.textureLoads);
  for (const name of names) loads.delete(name);
  commit('icons reloading', { session: { textureLoads: loads } });
  step('chat', '/hudreload');
  present();
  const now = getState().session.textureLoads;
  return new Map(names.map((name) => [name, now.get(name)]));
}

// The placeholders as the first game folder holds them, to put back what
// the designer removes.
function keepPlaceholders() {
  const placeholders = new Map();
  for (const name of iconNames()) {
    const bytes = readGameFile(iconPath(name));
    if (bytes) placeholders.set(name, bytes);
  }
  commit('placeholders', { session: { placeholders } });
}

// The placeholder icon set, which every game folder is given a copy of,
// made a few icons a task.
export function makePlaceholderIcons() {
  return untilDone(() => Module._studioMakePlaceholderIcon() === 1, 10);
}

// A fresh game folder and game from the work: its kelvo.ini, icons, screen,
// background and game state, then the plugin's start-up as in the game.
// What the game refuses of a kept work is set aside. The layout is then
// the settings file's. In parts, which the page's start-up runs a task
// apart.
/** @param {Work} work @returns {(() => void)[]} */
export function gameStartParts(work) {
  return [() => prepareGame(work), () => step('load'), () => step('mainloop'), present];
}

/** @param {Work} work */
export function startGame(work) {
  for (const part of gameStartParts(work)) part();
}

/** @param {Work} work */
function prepareGame(work) {
  if (!Module._studioBegin() || !Module._studioLayIcons()) throw new Error(resultText());
  commit('game started', (now) => ({ session: { chatAnswers: [], shutDown: false, gamesStarted: now.session.gamesStarted + 1 } }));
  if (!getState().session.placeholders.size) keepPlaceholders();
  step('write', lists.settingsPath, work.settings);
  for (const [name, bytes] of work.icons) step('write', iconPath(name), bytes);
  step('screen', String(work.screen[0]), String(work.screen[1]));
  if (work.backdrop) {
    const { name, bytes } = work.backdrop;
    const refusal = refusalOf(() => sendBackdrop(bytes));
    if (refusal) {
      commit('background set aside', { work: { backdrop: null } });
      setAside(backdropKey, texts.asideBackdrop(name, refusal));
    }
  }
  // The game judges every value; only a kept one can be refused (the
  // controls keep what the game took).
  const game = { ...work.game };
  for (const [name, value] of Object.entries(work.game)) {
    try {
      setGameValue(name, value);
    } catch (e) {
      delete game[name];
      setAside(workKey, texts.asideGameValue(name, shownValue(value), reasonOf(e)));
    }
  }
  commit('game values', { work: { game } });
}

// The plugin takes a layout and clock flag as a memory editor would set
// them, and its own switch for the clock (which it keeps in its kelvo.ini).
/** @param {number[]} layout @param {boolean} showTime */
export function giveLayout(layout, showTime) {
  const plugin = pluginLayout();
  if (!plugin) return;
  layout.forEach((v, i) => {
    if (plugin.layout[i] !== v) Module._studioSetLayoutEntry(i, v);
  });
  if (plugin.showTime !== showTime) step('chat', '/hudtime');
}

// The game starts again with the work (the clock given back to the real
// time): the layout being edited stays.
/** @param {Work} work */
export function restartGame(work) {
  const settings = settingsNow();
  commit('settings kept', { work: { settings } });
  startGame({ ...work, settings });
  giveLayout(work.layout, work.showTime);
  present();
}

export function shutDown() {
  step('shutdown');
  commit('shut down', { session: { shutDown: true }, view: { hovered: -1, selection: [], chosen: -1 } });
  present();
}
