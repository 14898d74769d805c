// The game's chat: the plugin's lines in their colours and the host's
// answers to lines no command took; the line typed goes to the plugin's
// handlers.
import { Module } from '../program/module.js';
import { cp1251, gameBytes, resultBytesOf, step } from '../program/calls.js';
import { present } from '../game/frame.js';
import { startMoveModeAtMouse } from '../edit/move_mode.js';
import { recordStep } from '../edit/work_edits.js';
import { announce } from '../keys/keyboard.js';
import { attempt } from '../state/messages.js';
import { getState } from '../state/store.js';
import { $ } from './dom.js';

/** @param {string} line */
function colouredLine(line) {
  const div = document.createElement('div');
  let colour = '#ffffff';
  for (const part of line.split(/(\{[0-9a-fA-F]{6}\})/)) {
    if (/^\{[0-9a-fA-F]{6}\}$/.test(part)) {
      colour = '#' + part.slice(1, 7);
    } else if (part) {
      const span = document.createElement('span');
      span.style.color = colour;
      span.textContent = part;
      div.append(span);
    }
  }
  return div;
}

/** @param {string} line */
function answerLine(line) {
  const div = document.createElement('div');
  div.className = 'host-answer';
  div.textContent = line;
  return div;
}

let shown = '';

// The host only ever adds lines, and a new game starts from none.
/** @param {State} state */
export function drawChat({ session }) {
  const count = Module._studioChatCount();
  const now = `${session.gamesStarted} ${count} ${session.chatAnswers.length}`;
  if (now === shown) return;
  shown = now;
  const text = cp1251.decode(resultBytesOf(() => Module._studioChat()));
  const lines = [];
  let next = 0;
  const answers = session.chatAnswers;
  text.split('\n').filter((l) => l !== '').forEach((line, index) => {
    for (; next < answers.length && answers[next].after <= index; ++next) lines.push(answerLine(answers[next].line));
    lines.push(colouredLine(line));
  });
  for (; next < answers.length; ++next) lines.push(answerLine(answers[next].line));
  const box = $('chat-lines');
  box.replaceChildren(...lines);
  box.scrollTop = box.scrollHeight;
}

export function wireChat() {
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
