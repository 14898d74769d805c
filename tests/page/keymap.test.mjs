// The table of keys against every place the focus can be: what a key does
// on the picture, in a field, in an open dialog and on the rest of the page. Nothing
// typed in a dialog or a field reaches the HUD.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { isTyping, keyAction, keyName, keyPlace } from '../../web/page/keys/keymap.js';

// Stand-ins for the page's elements, as the checks read them.
const element = (tagName, more = {}) => ({ tagName, ...more });
const picture = element('CANVAS');
const places = {
  picture: { target: picture, dialogOpen: false },
  'a coordinate field': { target: element('INPUT'), dialogOpen: false },
  'the Screen choice': { target: element('SELECT'), dialogOpen: false },
  'the Findings list': { target: element('UL', { role: 'listbox' }), dialogOpen: false },
  'a checkbox': { target: element('INPUT', { type: 'checkbox' }), dialogOpen: false },
  'the chat line': { target: element('INPUT'), dialogOpen: false },
  'the Paste code text area': { target: element('TEXTAREA'), dialogOpen: true },
  'a button in a dialog': { target: element('BUTTON'), dialogOpen: true },
  'editable text': { target: element('DIV', { isContentEditable: true }), dialogOpen: false },
  'a toolbar button': { target: element('BUTTON'), dialogOpen: false },
  'the page': { target: element('BODY'), dialogOpen: false },
};

// Where the designer types: there Ctrl+Z and Ctrl+Y are the typing's.
const typingPlaces = (does) => Object.fromEntries(['a coordinate field', 'the Screen choice', 'the Findings list', 'the chat line',
  'the Paste code text area', 'a button in a dialog', 'editable text'].map((name) => [name, does]));

const press = (key, mods = {}) => ({ key, ctrlKey: false, metaKey: false, altKey: false, shiftKey: false, ...mods });

// Each key, and what it does in each place (null: the key is the browser's or the field's).
const keys = [
  [press('ArrowRight'), { picture: 'arrow', 'a checkbox': 'nudge', 'a toolbar button': 'nudge', 'the page': 'nudge' }],
  [press('ArrowUp', { shiftKey: true }), { picture: 'arrow', 'a checkbox': 'nudge', 'a toolbar button': 'nudge',
    'the page': 'nudge' }],
  [press('ArrowLeft', { altKey: true }), {}],
  [press('z', { ctrlKey: true }), { picture: 'undo', 'a checkbox': 'undo', 'a toolbar button': 'undo', 'the page': 'undo',
    ...typingPlaces('undoTyping') }],
  [press('z', { metaKey: true }), { picture: 'undo', 'a checkbox': 'undo', 'a toolbar button': 'undo', 'the page': 'undo',
    ...typingPlaces('undoTyping') }],
  [press('Z', { ctrlKey: true, shiftKey: true }), { picture: 'redo', 'a checkbox': 'redo', 'a toolbar button': 'redo',
    'the page': 'redo', ...typingPlaces('redoTyping') }],
  [press('y', { ctrlKey: true }), { picture: 'redo', 'a checkbox': 'redo', 'a toolbar button': 'redo', 'the page': 'redo',
    ...typingPlaces('redoTyping') }],
  [press('Home'), { picture: 'first' }],
  [press('End'), { picture: 'last' }],
  [press('Enter'), { picture: 'pick' }],
  [press(' '), { picture: 'pick' }],
  [press('Enter', { shiftKey: true }), { picture: 'pick' }],
  [press(' ', { shiftKey: true }), { picture: 'toggleSelected' }],
  [press('Escape'), { picture: 'putBack' }],
  [press('?', { shiftKey: true }), { picture: 'showKeys', 'a checkbox': 'showKeys', 'a toolbar button': 'showKeys',
    'the page': 'showKeys' }],
  [press('a'), {}],
];

test('every key in every place does what the table says, and nothing typed in a dialog or text reaches the HUD', () => {
  for (const [event, does] of keys) {
    for (const [name, { target, dialogOpen }] of Object.entries(places)) {
      const place = keyPlace(target, { picture, dialogOpen });
      assert.equal(keyAction(keyName(event), place), does[name] ?? null, `${keyName(event)} in ${name}`);
    }
  }
});

test('typing is an input, a list box, a text area, editable text or an open dialog', () => {
  const typing = Object.entries(places).filter(([, p]) => isTyping(p.target, p.dialogOpen)).map(([name]) => name);
  assert.deepEqual(typing, ['a coordinate field', 'the Screen choice', 'the Findings list', 'the chat line',
    'the Paste code text area', 'a button in a dialog', 'editable text']);
});

test('keys are named with Ctrl for Command too, Shift only where the character does not carry it', () => {
  const cases = [
    [press('z', { metaKey: true }), 'Ctrl+Z'], [press('Z', { ctrlKey: true, shiftKey: true }), 'Ctrl+Shift+Z'],
    [press('?', { shiftKey: true }), '?'], [press(' '), 'Space'], [press(' ', { shiftKey: true }), 'Shift+Space'], [press('ArrowDown', { shiftKey: true }), 'Shift+ArrowDown'],
    [press('ArrowDown', { altKey: true }), 'Alt+ArrowDown'],
  ];
  for (const [event, name] of cases) assert.equal(keyName(event), name);
});
