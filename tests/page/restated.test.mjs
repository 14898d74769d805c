// The page takes its lists from the C++ through the program's exports and
// restates none of them: no element's name, no size of the layout canvas,
// no count of its coordinates or elements, no path of the game folder and
// no value of the checker's typical state stands in the page's script; and
// the texts name every element the C++ lays out, and no other.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { textTables } from '../../web/page/texts/texts.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const source = (file) => fs.readFileSync(path.join(root, file), 'utf8');

// The elements as the C++ names them: the layout's X entries without their X.
const entries = [...source('layout/hud_layout.h').matchAll(/\{"\w+", "(\w+)", &HudLayout::/g)].map((m) => m[1]);
const elements = entries.filter((key) => key.endsWith('X')).map((key) => key.slice(0, -1));
// The game's values, whose names the game-state controls use as the scenario language does.
const gameValues = [...source('sim/game_values.cpp').matchAll(/\{"(\w+)", &GameValues::/g)].map((m) => m[1]);
const scale = source('render/scale.h');
const canvas = ['layoutWidth', 'layoutHeight'].map((name) => new RegExp(`${name} = (\\d+);`).exec(scale)[1]);
const checked = source('check/layout_check.cpp');
const typical = /\{"typical", \{([^}]*)\}\}/.exec(checked)[1];
const typicalWords = [...typical.matchAll(/\.(?:money|playerName) = "?([^",}]+)"?/g)].map((m) => m[1]);

// The page's script without its comments, file by file.
function pageSources() {
  const found = [];
  const walk = (folder) => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const file = path.join(folder, entry.name);
      if (entry.isDirectory() && entry.name !== 'node_modules') walk(file);
      else if (entry.name.endsWith('.js')) found.push(file);
    }
  };
  walk(path.join(root, 'web', 'page'));
  return found.map((file) => ({ file: path.relative(root, file),
    text: fs.readFileSync(file, 'utf8').replace(/\/\*[\s\S]*?\*\//g, '').replace(/(^|[^:\\])\/\/.*$/gm, '$1') }));
}

test('the C++ lists what this test reads', () => {
  assert.equal(entries.length, 2 * elements.length);
  assert.ok(elements.length > 1 && canvas.every(Number) && typicalWords.length === 2 && gameValues.length > 1,
    'the C++ sources are read');
});

test('the page\'s script restates none of the C++\'s lists, sizes, paths or typical values', () => {
  const restated = [
    ...elements.filter((name) => !gameValues.includes(name)).map((name) => ({ what: `the element name ${name}`, pattern: new RegExp(`['"\`]${name}['"\`]`) })),
    ...[...canvas, String(entries.length), String(elements.length)].map((number) => ({ what: `the number ${number}`,
      pattern: new RegExp(`(?<![\\w.])${number}(?![\\w.])`) })),
    { what: 'the game folder\'s SAMPFUNCS', pattern: /SAMPFUNCS/ },
    ...typicalWords.map((word) => ({ what: `the typical ${word}`, pattern: new RegExp(word) })),
  ];
  const found = [];
  for (const { file, text } of pageSources()) {
    for (const { what, pattern } of restated) if (pattern.test(text)) found.push(`${file}: ${what}`);
  }
  assert.deepEqual(found, []);
});

test('each language names every element the C++ lays out, and no other', () => {
  for (const [language, table] of Object.entries(textTables)) {
    assert.deepEqual(Object.keys(table.elementNames ?? {}).sort(), [...elements].sort(), language);
  }
});
