// Layouts shared as a link or a short code. A link is the page's own
// address with the share code in its fragment (#code=KH1....), so it works
// from disk and from a web server alike; the code is the one `kelvo-sim
// code` gives (docs/check.md). The C++ reads and writes it: the page only
// carries the text.
import { Module } from '../program/module.js';
import { resultText, withBytes } from '../program/calls.js';
import { lists } from '../program/lists.js';
import { textOfBytes } from '../program/read_lists.js';
import { settingsNow, startGame } from '../game/session.js';
import { texts } from '../texts/language.js';
import { attempt, reasonOf, say } from '../state/messages.js';
import { commit, getState } from '../state/store.js';
import { goOnOverUnsaved } from './settings_file.js';
import { edit } from './work_edits.js';

// The code of the live layout and game state; throws the reason there is none.
export function shareCode() {
  if (!Module._studioShareCode()) throw new Error(resultText());
  return resultText();
}

export function shareLink() {
  return `${location.href.split('#')[0]}#code=${shareCode()}`;
}

// The code a fragment carries, or null when it carries none: other
// fragments are the page's to ignore.
/** @param {string} hash */
function linkedCode(hash) {
  const part = hash.replace(/^#/, '').split('&').find((p) => p.startsWith('code='));
  if (part === undefined) return null;
  try {
    return decodeURIComponent(part.slice('code='.length));
  } catch {
    // A broken escape: the code the C++ refuses as damaged.
    return part.slice('code='.length);
  }
}

// The code in what was pasted: a code as it is (the C++ drops its blanks
// and says what is wrong with it), else the one a link's fragment carries,
// else the first code within the text (a link, a forum post), else the
// text, for the C++ to refuse.
/** @param {string} text */
export function pastedCode(text) {
  if (/^\s*KH/.test(text)) return text;
  const hash = text.indexOf('#');
  const linked = hash < 0 ? null : linkedCode(text.slice(hash).split(/\s/)[0]);
  if (linked !== null) return linked;
  const within = /KH\d+\.[A-Za-z0-9_-]*/.exec(text);
  return within ? within[0] : text;
}

// What a code holds, as the C++ reads it: the coordinates, the clock flag
// and the game state's values; throws the reason it is refused, in the
// page's words.
/** @param {string} text */
export function readShareCode(text) {
  const bytes = new TextEncoder().encode(text);
  if (!withBytes(bytes, (at, size) => Module._studioReadShareCode(at, size))) {
    throw new Error(texts.shareCodeRefusal(JSON.parse(resultText())));
  }
  const read = JSON.parse(resultText());
  /** @type {GameRecord} */
  const game = {};
  for (const [name, value] of Object.entries(read.state)) {
    game[name] = lists.set.get(name)?.parser === 'text' ? textOfBytes(String(value)) : String(value);
  }
  return { layout: lists.entries.map((e) => Number(read.layout[e.key])), showTime: Boolean(read.showTime), game };
}

// A shared layout opened: the game takes its state and clock, and the
// layout, all as one step of the history. Unsaved changes are asked
// about, as for a kelvo.ini opened; the history keeps them either way.
/** @param {string} text @param {'link' | 'code'} from */
export async function openShared(text, from) {
  let shared;
  try {
    shared = readShareCode(text);
  } catch (e) {
    say(texts.shareRefused(from, reasonOf(e)), true);
    return false;
  }
  if (!(await goOnOverUnsaved(texts.askShareTitle, texts.askShareText, texts.askShareOk))) return false;
  let opened = false;
  attempt(() => {
    if (getState().session.shutDown) {
      commit('settings', { work: { settings: settingsNow() } });
      startGame(getState().work);
    }
    const { game } = getState().work;
    edit('shared layout', { game: { ...game, ...shared.game }, showTime: shared.showTime, layout: shared.layout });
    opened = true;
  });
  if (opened) say(texts.shareOpened(from));
  return opened;
}

// The page's address names a shared layout: it opens once, and the
// address goes back to the page's own so that a reload keeps the work.
export async function openLinked() {
  const code = linkedCode(location.hash);
  if (code === null) return;
  await openShared(code, 'link');
  try {
    history.replaceState(history.state, '', location.href.split('#')[0]);
  } catch {
    // A browser that keeps the address as it is: the link opens again on a reload.
  }
}
