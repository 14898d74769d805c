// The kept work read back whatever the storage holds: each damaged part
// is set aside, under its key and in the page's words, and the rest comes
// back; what the page writes reads back as it was.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { lists } from '../../web/page/program/lists.js';
import { texts } from '../../web/page/texts/language.js';
import { backdropKey, base64, iconsKey, iconsRecord, readKept, workKey, workRecord } from '../../web/page/state/kept_work.js';

// A game of two elements, one weapon icon and the star, as the C++ would list them.
lists.entries = [{ section: 'A', key: 'aX', builtIn: 1 }, { section: 'A', key: 'aY', builtIn: 2 },
  { section: 'B', key: 'bX', builtIn: 3 }, { section: 'B', key: 'bY', builtIn: 4 }];
lists.elements = [{ key: 'a', x: 0, y: 1 }, { key: 'b', x: 2, y: 3 }];
lists.weapons = new Map([[0, 'fist.png']]);
lists.starIcon = 'star.png';

// A picture the game refuses starts with a zero byte.
const refusedPicture = 'the game refuses it';
const rules = {
  coordinates: 4, setParsers: new Map([['money', 'whole'], ['playerName', 'text']]), screenSide: 8192, settingsBytes: 16,
  iconNames: new Set(['fist.png', 'star.png']),
  iconRefusal: (name, bytes) => (bytes[0] === 0 ? refusedPicture : ''),
  backdropRefusal: (bytes) => (bytes[0] === 0 ? refusedPicture : ''),
};

const png = base64(Uint8Array.of(1, 2, 3));
const zero = base64(Uint8Array.of(0, 1));
const step = { layout: [1, 2, 3, 4], showTime: true, game: { money: '5' }, locked: ['money'] };
const goodWork = () => ({ version: 2, screen: [1280, 720], settings: base64(Uint8Array.of(65)), game: { money: '5' },
  showTime: true, layout: [1, 2, 3, 4], saved: [1, 2, 3, 4], locked: ['money'], history: [step], future: [],
  view: { zoom: 'hud', snap: false, pairs: true, selection: [1] } });
const kept = (edit) => {
  const stored = { work: goodWork(), icons: { 'fist.png': png }, backdrop: { name: 'shot.png', bytes: png } };
  edit(stored);
  const text = (v) => (v === undefined ? null : typeof v === 'string' ? v : JSON.stringify(v));
  return readKept({ work: text(stored.work), icons: text(stored.icons), backdrop: text(stored.backdrop) }, rules);
};

test('each damaged part is set aside in its words, and the rest comes back', () => {
  const cases = [
    ['settings not base64', (k) => { k.work.settings = '!!!'; }, workKey, texts.asideSettings(texts.damagedBytes), 'settings'],
    ['settings past their limit', (k) => { k.work.settings = base64(new Uint8Array(17)); }, workKey,
      texts.asideSettings(texts.tooLarge(17, 16, texts.settingsKind)), 'settings'],
    ['a screen too large', (k) => { k.work.screen = [100000, 1]; }, workKey, texts.asideScreen('100000 × 1', 8192), 'screen'],
    ['no screen', (k) => { delete k.work.screen; }, workKey, texts.asideScreen('', 8192), 'screen'],
    ['a value of no such name', (k) => { k.work.game.speed = '1'; }, workKey,
      texts.asideGameValue('speed', '"1"', texts.noSuchValue), null],
    ['a value not as words', (k) => { k.work.game.money = 5; }, workKey, texts.asideGameValue('money', '5', texts.notWords), null],
    ['a game state that is no record', (k) => { k.work.game = ['money']; }, workKey, texts.asideGame, 'game'],
    ['a layout too short', (k) => { k.work.layout.pop(); }, workKey, texts.asideLayout(), 'layout'],
    ['a clock flag not a flag', (k) => { k.work.showTime = 'yes'; }, workKey, texts.asideLayout(), 'layout'],
    ['a step that is no step', (k) => { k.work.history.push({ layout: [1], showTime: true, game: {} }); }, workKey,
      texts.asideHistory(), 'history'],
    ['a step of a layout alone in a record of version 2', (k) => { k.work.history.push([1, 2, 3, 4]); }, workKey,
      texts.asideHistory(), 'history'],
    ['a saved layout that is none', (k) => { k.work.saved = 'x'; }, workKey, texts.asideSaved(), 'saved'],
    ['locks that are no list of names', (k) => { k.work.locked = 'money'; }, workKey, texts.asideLocks('"money"'), 'locked'],
    ['a step whose locks are no list of names', (k) => { k.work.history.push({ ...step, locked: [7] }); }, workKey,
      texts.asideHistory(), 'history'],
    ['a view of another kind', (k) => { k.work.view.zoom = 'huge'; }, workKey, texts.asideView, 'view'],
    ['a selection past the elements', (k) => { k.work.view.selection = [2]; }, workKey, texts.asideView, 'view'],
    ['work of another version', (k) => { k.work.version = 3; }, workKey, texts.asideWork(texts.notRecord), 'work'],
    ['work that is not JSON', (k) => { k.work = '{"version":'; }, workKey, texts.asideWork(texts.notRecord), 'work'],
    ['an icon of no icon name', (k) => { k.icons['m4.png'] = png; }, iconsKey, texts.asideIcon('m4.png', texts.notIconName()), null],
    ['an icon not base64', (k) => { k.icons['star.png'] = '!!!'; }, iconsKey, texts.asideIcon('star.png', texts.damagedBytes), null],
    ['an icon the game refuses', (k) => { k.icons['fist.png'] = zero; }, iconsKey, texts.asideIcon('fist.png', refusedPicture),
      'icons'],
    ['icons that are no record', (k) => { k.icons = '[1]'; }, iconsKey, texts.asideIcons(texts.notRecord), 'icons'],
    ['a background the game refuses', (k) => { k.backdrop.bytes = zero; }, backdropKey,
      texts.asideBackdrop('shot.png', refusedPicture), 'backdrop'],
    ['a background that is not JSON', (k) => { k.backdrop = '{'; }, backdropKey, texts.asideBackdrop('', texts.notRecord),
      'backdrop'],
  ];
  const whole = kept(() => {});
  assert.deepEqual(whole.asides, []);
  for (const [what, edit, key, said, lost] of cases) {
    const read = kept(edit);
    assert.deepEqual(read.asides, [{ key, text: said }], what);
    // Everything but the part set aside comes back as it was kept.
    const parts = {
      work: read.work !== null, icons: read.icons.has('fist.png'), backdrop: read.backdrop !== null,
      settings: read.work?.settings !== undefined, screen: read.work?.screen !== undefined,
      game: read.work?.game !== undefined, layout: read.work?.layout !== undefined,
      history: read.work?.history !== undefined, saved: read.work?.saved !== undefined, view: read.work?.view !== undefined,
      locked: read.work?.locked !== undefined,
    };
    const workParts = ['settings', 'screen', 'game', 'layout', 'history', 'saved', 'view', 'locked'];
    for (const [part, there] of Object.entries(parts)) {
      const gone = part === lost || (lost === 'work' && workParts.includes(part));
      assert.equal(there, !gone, `${what}: ${part}`);
    }
  }
});

test('a record of version 1 reads its undo steps of the layout alone with the kept clock flag and game state', () => {
  const read = kept((k) => {
    k.work = { ...goodWork(), version: 1, history: [[1, 2, 3, 4], [5, 6, 7, 8]], future: [[9, 9, 9, 9]] };
    delete k.work.showTime;
    delete k.work.view;
  });
  assert.deepEqual(read.asides, []);
  assert.deepEqual(read.work?.history, [step, { ...step, layout: [5, 6, 7, 8] }]);
  assert.deepEqual(read.work?.future, [{ ...step, layout: [9, 9, 9, 9] }]);
});

test('a record from before the locks reads with no element locked, now and in every step', () => {
  const read = kept((k) => {
    delete k.work.locked;
    k.work.history = [{ layout: [1, 2, 3, 4], showTime: true, game: {} }];
  });
  assert.deepEqual(read.asides, []);
  assert.deepEqual(read.work?.locked, []);
  assert.deepEqual(read.work?.history, [{ layout: [1, 2, 3, 4], showTime: true, game: {}, locked: [] }]);
});

test('what the page writes reads back as it was, the last steps alone', () => {
  const icons = new Map([['fist.png', Uint8Array.of(7, 8)]]);
  const workStep = (x) => ({ layout: [x, 2, 3, 4], showTime: x % 2 === 0, game: { money: String(x) }, icons, backdrop: null,
    locked: x % 3 ? [] : ['money', 'star'] });
  const state = {
    work: { layout: [9, 2, 3, 4], showTime: false, game: { money: '9', playerName: null }, screen: [800, 600], icons,
      backdrop: null, settings: Uint8Array.of(65, 66), saved: [1, 2, 3, 4], locked: ['star'] },
    history: { past: [1, 2, 3, 4, 5, 6, 7, 8, 9].map(workStep), future: [workStep(10)] },
    view: { zoom: 'actual', snap: true, pairs: false, selection: [0, 1] },
  };
  const read = readKept({ work: workRecord(state, 5), icons: iconsRecord(icons), backdrop: null }, rules);
  assert.deepEqual(read.asides, []);
  const kept = (s) => ({ layout: s.layout, showTime: s.showTime, game: s.game, locked: s.locked });
  assert.deepEqual(read.work, { screen: [800, 600], settings: Uint8Array.of(65, 66), game: state.work.game, layout: [9, 2, 3, 4],
    showTime: false, saved: [1, 2, 3, 4], locked: ['star'], history: state.history.past.slice(-5).map(kept), future: [kept(workStep(10))],
    view: state.view });
  assert.deepEqual(read.icons, icons);
});
