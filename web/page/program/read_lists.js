// The lists of program/lists.js, read from the program's exports.
import { Module } from './module.js';
import { cp1251, resultTextOf } from './calls.js';
import { clockValue, lists } from './lists.js';

// A text value's bytes, which the C++ gives as characters of their numbers,
// as the page shows them.
/** @param {string} text */
export function textOfBytes(text) {
  return cp1251.decode(Uint8Array.from(text, (c) => c.charCodeAt(0)));
}

export function readLists() {
  for (const line of resultTextOf(() => Module._studioTables()).split('\n')) {
    const f = line.split('\t');
    if (f[0] === 'set') {
      lists.set.set(f[1], { name: f[1], parser: f[2], low: Number(f[3]), high: Number(f[4]), builtIn: f[5], meaning: f[6] });
    } else if (f[0] === 'entry') {
      lists.entries.push({ section: f[1], key: f[2], builtIn: Number(f[3]) });
    } else if (f[0] === 'weapon') {
      lists.weapons.set(Number(f[1]), f[2]);
    }
  }
  const model = JSON.parse(resultTextOf(() => Module._studioLayoutModel()));
  lists.elements = model.elements.map((/** @type {{ name: string, x: number, y: number }} */ e) => ({ key: e.name, x: e.x, y: e.y }));
  lists.canvas = model.canvas;
  lists.scale = model.scale;
  lists.settingsPath = model.settingsPath;
  lists.iconFolder = model.iconFolder;
  lists.starIcon = model.starIcon;
  lists.pack = model.pack;
  lists.clock = model.clock;
  lists.screens = model.screens;
  const values = JSON.parse(resultTextOf(() => Module._studioGameValues()));
  const typical = values.states.typical;
  lists.startingGame = Object.fromEntries(values.values.filter((/** @type {{ name: string }} */ v) => v.name !== clockValue)
    .map((/** @type {{ name: string, kind: string }} */ v) => [v.name, v.kind === 'text' ? textOfBytes(typical[v.name]) : typical[v.name]]));
  lists.typicalClock = Number(typical[clockValue]);
  lists.states = Object.keys(values.states);
  lists.limits = JSON.parse(resultTextOf(() => Module._studioLimits()));
}
