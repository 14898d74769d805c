// The undo history and the store's steps: a step recorded once, the
// changes between steps joining the next one (a drag of many moves is one
// step), Undo back to the last step when something moved since, Redo cut
// by a new edit, and the last steps alone kept.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { canUndo, keptSteps, recordStep, redoStep, startHistory, undoStep } from '../../web/page/state/history.js';
import { commit, getState } from '../../web/page/state/store.js';

const same = (a, b) => a === b;

// The history after recording each of steps in turn.
const recorded = (steps, limit) => steps.reduce((h, s) => recordStep(h, s, same, limit), startHistory('start'));

test('each kind of move through the history', () => {
  const cases = [
    { what: 'a new step', steps: ['a'], undo: 0, redo: 0, past: ['start', 'a'], future: [] },
    { what: 'the same step twice is one', steps: ['a', 'a'], undo: 0, redo: 0, past: ['start', 'a'], future: [] },
    { what: 'undo twice', steps: ['a', 'b'], undo: 2, redo: 0, past: ['start'], future: ['b', 'a'] },
    { what: 'undo past the start does nothing more', steps: ['a'], undo: 3, redo: 0, past: ['start'], future: ['a'] },
    { what: 'redo what was undone', steps: ['a', 'b'], undo: 2, redo: 1, past: ['start', 'a'], future: ['b'] },
    { what: 'redo past the newest does nothing more', steps: ['a'], undo: 1, redo: 4, past: ['start', 'a'], future: [] },
  ];
  for (const c of cases) {
    let history = recorded(c.steps);
    for (let i = 0; i < c.undo; ++i) history = undoStep(history, history.past.at(-1), same)?.history ?? history;
    for (let i = 0; i < c.redo; ++i) history = redoStep(history)?.history ?? history;
    assert.deepEqual(history, { past: c.past, future: c.future }, c.what);
  }
});

test('a new edit after an undo cuts Redo off', () => {
  const undone = undoStep(recorded(['a', 'b']), 'b', same).history;
  assert.deepEqual(undone.future, ['b']);
  const edited = recordStep(undone, 'c', same);
  assert.deepEqual(edited, { past: ['start', 'a', 'c'], future: [] });
  assert.equal(redoStep(edited), null);
});

test('Undo with a change since the last step goes back to that step and keeps the history', () => {
  const history = recorded(['a']);
  assert.equal(canUndo(startHistory('start'), 'moved', same), true);
  assert.equal(canUndo(startHistory('start'), 'start', same), false);
  const back = undoStep(history, 'moved', same);
  assert.equal(back.step, 'a');
  assert.equal(back.history, history);
});

test('only the last steps are kept', () => {
  const steps = Array.from({ length: keptSteps + 5 }, (_, i) => `step ${i}`);
  const history = recorded(steps);
  assert.equal(history.past.length, keptSteps);
  assert.equal(history.past.at(-1), steps.at(-1));
  assert.equal(history.past[0], steps[steps.length - keptSteps]);
  assert.equal(recorded(['a', 'b', 'c'], 2).past.join(), 'b,c');
});

test('the store: a drag of many moves committed without a step and ended with one is one step of the history', () => {
  const before = getState().history.past.length;
  const start = getState().work.layout;
  for (let x = 1; x <= 30; ++x) commit('moving', { work: { layout: [x, x] } });
  assert.equal(getState().history.past.length, before);
  commit('drag', {}, { step: true });
  assert.equal(getState().history.past.length, before + 1);
  assert.deepEqual(getState().history.past.at(-1).layout, [30, 30]);
  // The same work again is no step.
  commit('drag', {}, { step: true });
  assert.equal(getState().history.past.length, before + 1);
  // An edit of another kind is a step of its own, the layout with it.
  commit('set money', (now) => ({ work: { game: { ...now.work.game, money: '1' } } }), { step: true });
  assert.equal(getState().history.past.length, before + 2);
  assert.equal(getState().history.past.at(-1).game.money, '1');
  assert.notDeepEqual(start, [30, 30]);
});
