// Kelvo Studio: every word the page says, one table per language. A text
// is one entry in each table; a key the Russian table lacks is said in
// English. What the plugin and the host say (chat, the trace) comes from
// the simulated game as it is; the C++'s refusals come as a reason's code
// and its values, which the tables word; counts and sizes come from the
// C++ (program/lists.js): a text that names one is a function of them.
import { iconNames, lists } from '../program/lists.js';

const coordinateRange = 'a coordinate is a whole number from −2147483648 to 2147483647';
const coordinateRangeRu = 'координата — целое число от −2147483648 до 2147483647';

// A character's code point as Unicode writes it: U+20AC.
/** @type {(point: number) => string} */
const codePointName = (point) => `U+${point.toString(16).toUpperCase().padStart(4, '0')}`;
// A screen's name ("1920x1080") as the page shows it: 1920 × 1080.
/** @type {(name: string) => string} */
export const shownScreen = (name) => name.replace('x', ' × ');
// A finding's edges in the order the checker words them.
const edgeKeys = ['left', 'top', 'right', 'bottom'];
// The checker's names of elements and states in a table's words; a name
// the table lacks is the checker's own.
/** @type {(names: Record<string, string> | undefined, key: string) => string} */
const named = (names, key) => (names && Object.hasOwn(names, key) ? names[key] : key);
// A game value as the set step names it ("money", "cursor x") in a table's words.
/** @type {(labels: Record<string, string> | undefined, what: string) => string} */
const valueName = (labels, what) => {
  const [name, ...axis] = what.split(' ');
  return [named(labels, name), ...axis].join(' ');
};
/** @type {(key: string) => string} */
const elementNameEn = (key) => named(textsEn.elementNames, key);
/** @type {(key: string) => string} */
const elementNameRu = (key) => named(textsRu.elementNames, key);
/** @type {(state: string) => string} */
const stateNameEn = (state) => named(textsEn.stateNames, state);
/** @type {(state: string) => string} */
const stateNameRu = (state) => named(textsRu.stateNames, state);

export const textsEn = {
  languageName: 'English',
  language: 'Language',
  languageTitle: 'The language of the page; the plugin\'s own chat texts stay as the plugin writes them',
  screen: 'Screen',
  screenTitle: 'The resolution the game reports',
  customScreen: 'Custom…',
  customWidth: 'Width',
  customHeight: 'Height',
  actualSizeTitle: 'One canvas pixel per screen pixel',
  openSettings: 'Open kelvo.ini…',
  openSettingsTitle: 'Open a kelvo.ini: the plugin reads it at start-up',
  saveSettings: 'Save kelvo.ini',
  saveSettingsTitle: 'The settings file as the plugin\'s own save writes it',
  packName: 'Pack',
  packNameTitle: 'The pack\'s name: its file is NAME.zip, and its note names the layout so',
  exportPack: 'Export for players',
  exportPackTitle: 'A zip to extract into the game folder: this kelvo.ini, your own icons (no placeholders) and '
    + 'a note with the share code and the screens where the layout is clean',
  downloadPng: 'Download PNG',
  downloadPngTitle: 'The current frame as a PNG file',
  undo: 'Undo',
  undoTitle: 'Undo (Ctrl+Z)',
  redo: 'Redo',
  redoTitle: 'Redo (Ctrl+Y or Ctrl+Shift+Z)',
  resetLayout: 'Built-in layout',
  resetLayoutTitle: 'Back to the built-in layout',
  nudges: 'Move the chosen element by 1 layout unit (Shift+click: 10)',
  nudgeLeft: 'Left',
  nudgeUp: 'Up',
  nudgeDown: 'Down',
  nudgeRight: 'Right',
  nudgeLeftTitle: 'Left by 1 (Shift+click: 10)',
  nudgeUpTitle: 'Up by 1 (Shift+click: 10)',
  nudgeDownTitle: 'Down by 1 (Shift+click: 10)',
  nudgeRightTitle: 'Right by 1 (Shift+click: 10)',
  showKeys: 'Keys',
  showKeysTitle: 'The keyboard keys (?)',
  moveNote: () => `Move mode lays all ${lists.elements.length} elements out afresh at the plugin\'s own spacing from the shadow panel; a right '
    + 'click saves; one Undo brings back the layout from before.`,
  hudElements: 'The HUD\'s elements',
  starting: 'Starting…',
  chat: 'Chat',
  chatPlaceholder: 'Type a chat command: /hudhelp, /hudmove, /hudreload, /hudtime',
  send: 'Send',
  layoutSummary: 'Layout',
  layoutUnits: () => `(layout units, ${lists.canvas.width} × ${lists.canvas.height})`,
  elementColumn: 'Element',
  gameState: 'Game state',
  windowedGame: 'Windowed game',
  windowNote: 'The game\'s client area on the desktop. In move mode the cursor is the canvas position plus this '
    + 'offset, as a windowed game sees it.',
  ownIcons: 'Own icons',
  iconsNote: () => 'Drop PNG files named like the game\'s icon files (<code>m4icon.png</code>, <code>star.png</code>, …) '
    + `anywhere on the page; they go to <code>${lists.iconFolder}</code> and <code>/hudreload</code> loads them.`,
  host: 'Host',
  restart: 'Start over',
  restartTitle: 'Unload, then a fresh game folder and start-up',
  mainLoop: 'Main loop',
  mainLoopTitle: 'The host calls the plugin\'s main loop once',
  shutdown: 'Shut down game',
  shutdownTitle: 'The game is destroyed',
  trace: 'Trace',
  traceNote: '(host calls, for developers)',
  keysTitle: 'Keys',
  // The ? help, a row a line: the keys, then what they do.
  keyRows: () => [
    ['<kbd>Tab</kbd>', `to the picture: it is the list of the HUD's ${lists.elements.length} elements`],
    ['<kbd>↑</kbd> <kbd>↓</kbd> <kbd>←</kbd> <kbd>→</kbd>',
      'on the picture reached by Tab: choose an element (<kbd>Home</kbd>, <kbd>End</kbd>: the first, the last)'],
    ['<kbd>Enter</kbd> or <kbd>Space</kbd>', 'pick the chosen element up'],
    ['<kbd>Shift</kbd>+<kbd>↑</kbd> <kbd>↓</kbd> <kbd>←</kbd> <kbd>→</kbd>, <kbd>Shift</kbd>+<kbd>Space</kbd>',
      'on the picture reached by Tab: go to another element keeping the selection; add the element to the '
        + 'selection, or take it out. Then Tab to <em>Align</em>, <em>Equal gaps</em> and the locks by the layout'],
    ['<kbd>↑</kbd> <kbd>↓</kbd> <kbd>←</kbd> <kbd>→</kbd>',
      'while it is picked up: move it by 1 layout unit, with <kbd>Shift</kbd> by 10'],
    ['<kbd>Enter</kbd> or <kbd>Space</kbd>', 'drop it there (one step to undo)'],
    ['<kbd>Escape</kbd>', 'put it back where it was'],
    ['<kbd>↑</kbd> <kbd>↓</kbd> <kbd>←</kbd> <kbd>→</kbd>',
      'after a click on the picture, or anywhere but the fields and dialogs: nudge the chosen element by 1, with '
        + '<kbd>Shift</kbd> by 10'],
    ['<kbd>Shift</kbd>+click', 'on the picture or a row of the layout: add the element to the selection, or take '
      + 'it out; everything selected moves together'],
    ['<kbd>Alt</kbd>+drag', 'drag without snapping to the guides'],
    ['<kbd>Ctrl</kbd>+<kbd>Z</kbd>, <kbd>Ctrl</kbd>+<kbd>Y</kbd>',
      'undo, redo any edit: the layout, the game state, the clock, icons, the background (also '
        + '<kbd>Ctrl</kbd>+<kbd>Shift</kbd>+<kbd>Z</kbd>); in the chat line and in dialogs, the typing\'s own'],
    ['<kbd>↑</kbd> <kbd>↓</kbd> <kbd>←</kbd> <kbd>→</kbd>, <kbd>Enter</kbd>',
      'in move mode (<code>/hudmove</code>), on the picture: move the HUD (<kbd>Shift</kbd>: by 10), save it'],
    ['<kbd>?</kbd>', 'this list; <kbd>Escape</kbd> closes it'],
  ],
  // The elements by their settings names without X and Y.
  elementNames: {
    shadowPanel: 'Shadow panel', oxygenBar: 'Oxygen bar', oxygenLabel: 'Oxygen value', healthBar: 'Health bar',
    healthLabel: 'Health value', armourBar: 'Armour bar', armourLabel: 'Armour value', money: 'Money',
    star: 'Wanted stars', playername: 'Name and id', time: 'Clock', fist: 'Weapon icon', ammo: 'Ammo',
  },
  /** @type {(x: number, y: number) => string} */
  position: (x, y) => `X ${x}, Y ${y}`,
  /** @type {(name: string, x: number, y: number) => string} */
  outlineLabel: (name, x, y) => `${name}  X ${x}  Y ${y}`,
  /** @type {(section: string, key: string, builtIn: number) => string} */
  entryTitle: (section, key, builtIn) => `[${section}] ${key}, built-in ${builtIn}`,
  statusMoveMode: 'Move mode: move the mouse over the game, right-click saves',
  /** @type {(name: string, x: number, y: number) => string} */
  statusElement: (name, x, y) => `${name}: X ${x}, Y ${y} (layout units)`,
  clockOff: 'clock off',
  hintMouse: 'Drag an element, or click it and use the arrow buttons; arrow keys nudge by 1, Shift+arrow by 10. '
    + '? shows the keys.',
  hintList: 'Arrow keys choose an element, Enter or Space picks it up, Shift+Space selects more. ? shows the keys.',
  hintCarried: 'Arrow keys move it (Shift: by 10), Enter drops it, Escape puts it back.',
  hintMove: 'Move mode: move the mouse, or the arrow keys on the picture; a right click or Enter saves.',
  /** @type {(name: string, position: string) => string} */
  announceChosen: (name, position) => `${name}, ${position}`,
  /** @type {(name: string, position: string) => string} */
  announcePickedUp: (name, position) => `${name} picked up at ${position}. Arrow keys move it, Enter drops it, `
    + 'Escape puts it back.',
  /** @type {(name: string, position: string) => string} */
  announceMoved: (name, position) => `${name}: ${position}`,
  /** @type {(name: string, position: string) => string} */
  announceDropped: (name, position) => `${name} dropped at ${position}`,
  /** @type {(name: string, position: string) => string} */
  announcePutBack: (name, position) => `${name} put back at ${position}`,
  /** @type {(position: string) => string} */
  announceSaved: (position) => `Saved at ${position}`,
  /** @type {(name: string, selected: boolean, position: string, count: number) => string} */
  announceListed: (name, selected, position, count) => `${name}, ${selected ? 'selected' : 'not selected'}, `
    + `${position}; ${count} selected`,
  /** @type {(name: string, added: boolean, count: number) => string} */
  announceSelection: (name, added, count) => `${name} ${added ? 'added to' : 'taken out of'} the selection; `
    + `${count} selected`,
  // The game-state groups and the values the scenario language sets.
  groupPlayer: 'Player',
  groupWeapon: 'Weapon',
  groupClock: 'Clock',
  groupGame: 'Game and client',
  groupMouse: 'Mouse',
  setLabels: {
    health: 'Health', armour: 'Armour', oxygen: 'Oxygen', money: 'Money', wanted: 'Wanted level',
    playerName: 'Player name', playerId: 'Player id', weapon: 'Weapon', slot: 'Weapon slot', clip: 'Clip',
    total: 'Ammo in all', time: 'Clock', menu: 'Menu open', playerState: 'Player state', systemState: 'System state',
    sampInitialized: 'Client initialised', game: 'Game', pool: 'Player pool', localPlayer: 'Local player',
    beginRender: 'BeginRender status', cursor: 'Cursor', rightButton: 'Right button', window: 'Window position',
  },
  // What a value means: the scenario language's own words unless a table
  // gives them.
  setMeanings: /** @type {Record<string, string>} */ ({}),
  /** @type {(low: number, high: number) => string} */
  range: (low, high) => `${low} to ${high}`,
  none: 'none',
  noWindowTitle: 'No game window: the cursor is taken on the screen',
  noNameTitle: 'The client has no name for the player',
  numberPlaceholder: 'a number, nan or inf',
  otherWeapon: 'other id…',
  weaponId: 'weapon id',
  fixedTimeTitle: 'A fixed time of day, read in UTC; off: the real time',
  timeOfDay: 'time of day',
  fixedTime: 'fixed',
  unsaved: 'Unsaved changes',
  saved: 'No unsaved changes',
  unsavedTitle: 'The layout differs from the last kelvo.ini opened or saved',
  savedTitle: 'The layout is the one of the last kelvo.ini opened or saved',
  cancel: 'Cancel',
  askOpenTitle: 'Open this kelvo.ini?',
  askOpenText: 'The layout has changes that no saved kelvo.ini holds. The game starts again from the file you '
    + 'open and takes its layout; Undo brings your changes back.',
  askOpenOk: 'Open',
  askStartOverTitle: 'Start over?',
  askStartOverText: 'The layout has changes that no saved kelvo.ini holds. The game starts again from its '
    + 'kelvo.ini and takes its layout; Undo brings your changes back.',
  askStartOverOk: 'Start over',
  askDiscardTitle: 'Discard the kept work?',
  askDiscardText: 'The layout, the game state, your icons and the screen go back to what the page shows on its '
    + 'first visit, the background picture goes, and the undo history is emptied. This cannot be undone.',
  askDiscardOk: 'Discard',
  restored: 'Your work from the last visit is back (Kept work, on the right, discards it).',
  /** @type {(what: string) => string} */
  storageFull: (what) => `The browser's storage is full: ${what} will not be there on the next visit.`,
  storageWork: 'the latest changes',
  storageIcons: 'your icons',
  // Kept work the page could not use, set aside, and why.
  /** @type {(reason: string) => string} */
  asideWork: (reason) => `The kept work was set aside: ${reason}.`,
  /** @type {(shown: string, side: number) => string} */
  asideScreen: (shown, side) => `The kept screen${shown ? ` ${shown}` : ''} was set aside: a side is 1 to ${side} pixels.`,
  /** @type {(reason: string) => string} */
  asideSettings: (reason) => `The kept kelvo.ini was set aside: ${reason}; the game starts from the shipped one.`,
  asideLayout: () => `The kept layout was set aside: a layout is ${lists.entries.length} coordinates, and ${coordinateRange}; the layout is `
    + 'the kelvo.ini\'s.',
  asideHistory: () => `The kept undo history was set aside: one of its steps is not a layout of ${lists.entries.length} coordinates; the `
    + 'history begins here.',
  asideSaved: () => `The kept note of the last saved layout was set aside: it is not a layout of ${lists.entries.length} coordinates; the `
    + 'kelvo.ini\'s layout counts as saved.',
  /** @type {(value: string) => string} */
  asideLocks: (value) => `The kept locks were set aside: ${value} is not a list of element names; no element is locked.`,
  asideView: 'The kept view (the zoom, snapping, pairs and selection) was set aside: it is not a view this page '
    + 'writes; the page shows its own.',
  asideGame: 'The kept game state was set aside: it is not a list of values; the game starts from the page\'s own.',
  /** @type {(name: string, shown: string, reason: string) => string} */
  asideGameValue: (name, shown, reason) => `The kept game value ${name} ${shown} was set aside: ${reason.replace(/\.?$/, '.')}`,
  // A game value refused by the game's set step, from its reason and values
  // (scenario/values.h), as kelvo-sim says it: the value by the name
  // scenarios give it, a point's two values its x and y.
  /** @type {(refusal: StepRefusal) => string} */
  valueRefusal: (refusal) => {
    const what = String(refusal.what);
    const words = /** @type {Record<string, () => string>} */ ({
      'not-whole': () => `${what} must be a whole number, not "${refusal.word}"`,
      'out-of-range': () => `${what} must be from ${refusal.low} to ${refusal.high}, not ${refusal.value}`,
      'not-number': () => `${what} must be a number, not "${refusal.word}"`,
      'not-flag': () => `${what} must be 0 or 1, not "${refusal.word}"`,
    });
    return words[refusal.reason]();
  },
  noSuchValue: 'the game has no value of that name',
  notWords: 'it is not a value as the game\'s set step takes it',
  /** @type {(reason: string) => string} */
  asideIcons: (reason) => `Your kept icons were set aside: ${reason}.`,
  /** @type {(name: string, reason: string) => string} */
  asideIcon: (name, reason) => `Your kept icon ${name} was set aside: ${reason.replace(/\.?$/, '.')}`,
  notIconName: () => `it is not one of the game's ${iconNames().size} icon file names`,
  /** @type {(name: string, reason: string) => string} */
  asideBackdrop: (name, reason) => `The background picture${name ? ` ${name}` : ''} was set aside: `
    + `${reason.replace(/\.?$/, '.')}`,
  notRecord: 'what the storage holds is no record this version of the page writes',
  damagedBytes: 'its bytes are damaged (they are not base64)',
  programFailed: 'the simulated game failed inside its own program (a C++ exception or a WebAssembly fault), and '
    + 'this was not done',
  // A file past the limit kelvo-sim holds it to, refused before it is read.
  /** @type {(size: number, limit: number, kind: string) => string} */
  tooLarge: (size, limit, kind) => `it is ${size} bytes, more than the ${limit} bytes ${kind} may have`,
  settingsKind: 'a settings file',
  /** @type {(name: string, reason: string) => string} */
  settingsNotOpened: (name, reason) => `${name} was not opened: ${reason}.`,
  // Packs (pack/pack_rules.cpp): a refusal in the words kelvo-sim prints
  // after the pack's name, the entry first where there is one.
  askOpenPackTitle: 'Open this pack?',
  packNameBad: 'The pack was not made: its name is 1 to 64 characters, none of \\ / : * ? " < > |, and it neither '
    + 'starts nor ends with a dot.',
  /** @type {(reason: string) => string} */
  packNotExported: (reason) => `The pack was not made: ${reason.replace(/\.?$/, '.')}`,
  /** @type {(file: string, icons: string[]) => string} */
  packExported: (file, icons) => `${file}: kelvo.ini, the note${icons.length ? ` and ${icons.join(', ')}` : ''}, to `
    + 'extract into the game folder.',
  /** @type {(file: string, icons: string[]) => string} */
  packOpened: (file, icons) => `${file} was opened: its layout${icons.length ? ` and ${icons.join(', ')}` : ''}.`,
  /** @type {(file: string, entry: string, reason: string) => string} */
  packNotOpened: (file, entry, reason) => `${file}: ${entry ? `${entry}: ` : ''}not taken: ${reason.replace(/\.?$/, '.')}`,
  /** @type {(refusal: { reason: string, bytes: number, limit: number, compressed: number }, pack: PackEntries) => string} */
  packRefusal: ({ reason, bytes, limit, compressed }, pack) => /** @type {Record<string, () => string>} */ ({
    'too-many-bytes': () => `it is ${bytes} bytes, more than the ${limit} a pack may have`,
    'not-a-zip': () => 'it is not a zip file, or a damaged one',
    'too-many-entries': () => `it holds ${bytes} entries, more than the ${limit} a pack may have`,
    outside: () => `a pack holds only ${pack.settings}, ${pack.note} and the icon files in ${pack.icons}`,
    link: () => 'it is a link, and a pack holds files alone',
    duplicate: () => 'the pack holds it twice',
    unreadable: () => 'it is encrypted or not compressed with deflate',
    'entry-too-large': () => `it says it is ${bytes} bytes, more than the ${limit} it may have`,
    'icons-past-folder': () => `the icons would be ${bytes} bytes together, more than the ${limit} the icons of one `
      + 'folder may have',
    bomb: () => `it says it inflates from ${compressed} to ${bytes} bytes, more than ${limit} times over: a zip bomb's`,
    'inflates-past': () => `its data inflates past the ${limit} bytes it says it has`,
    damaged: () => 'it is damaged: cut short or changed since it was packed',
    'no-settings': () => `it holds no ${pack.settings}`,
  })[reason](),
  /** @type {(names: string[]) => string} */
  onePack: (names) => `${names.join(', ')}: a pack comes alone; the pack was opened and these were not.`,
  // A picture refused for its use ('icon' or 'background'), from the JSON of
  // the picture exports: the words kelvo-sim prints after the file's name
  // (picture/picture_refusal.cpp), said of "it".
  /** @type {(refusal: PictureRefusalJson, use: string) => string} */
  pictureRefusal: (refusal, use) => {
    const { limits } = lists;
    const icon = use === 'icon';
    const mayHave = icon ? 'an icon may have' : 'a background may have';
    const kinds = /** @type {Record<string, string>} */ ({ arithmetic: 'an arithmetic-coded JPEG', lossless: 'a lossless JPEG',
      hierarchical: 'a hierarchical JPEG' });
    const words = /** @type {Record<string, () => string>} */ ({
      'not-a-picture': () => 'not a PNG or JPEG picture',
      'too-many-bytes': () => `${refusal.bytes} bytes, more than the `
        + `${icon ? limits.iconBytes : limits.backgroundBytes} ${mayHave}`,
      'too-large': () => `${refusal.width} x ${refusal.height} pixels, ${icon
        ? `wider or higher than the ${limits.iconSide} x ${limits.iconSide}`
        : `more than the ${limits.backgroundPixels} (${limits.screenSide} x ${limits.screenSide})`} ${mayHave}`,
      'unsupported-jpeg': () => `${kinds[String(refusal.kind)]}, a kind the decoder does not read (save it as a baseline or `
        + 'progressive JPEG, or as PNG)',
      'cut-short': () => 'cut short: the file ends before its picture does',
      'inflates-past-size': () => 'a PNG whose data inflates past its declared size',
      'not-png': () => 'not a PNG picture, and icons are PNG alone',
      damaged: () => 'damaged: its picture data cannot be decoded',
    });
    return `it is ${words[refusal.reason]()}`;
  },
  /** @type {(total: number, limit: number) => string} */
  iconsPastFolder: (total, limit) => `your icons would be ${total} bytes together, more than the ${limit} the icons `
    + 'of one folder may have',
  /** @type {(size: number) => string} */
  noMemory: (size) => `the game has no memory left for ${size} bytes`,
  fileUnreadable: 'the browser could not read the file (it may have been moved or removed since it was chosen)',
  /** @type {(name: string, reason: string) => string} */
  iconRefused: (name, reason) => `${name}: not taken: ${reason.replace(/\.?$/, '.')}`,
  /** @type {(name: string, reason: string) => string} */
  backdropRefused: (name, reason) => `${name}: not taken as the background: ${reason.replace(/\.?$/, '.')}`,
  /** @type {(field: string) => string} */
  coordinateEmpty: (field) => `${field}: the field is empty; ${coordinateRange}.`,
  /** @type {(field: string, text: string) => string} */
  coordinateNotNumber: (field, text) => `${field}: "${text}" is not a number; ${coordinateRange}.`,
  /** @type {(field: string, text: string) => string} */
  coordinateNotWhole: (field, text) => `${field}: ${text} is not a whole number; ${coordinateRange}.`,
  /** @type {(field: string, text: string) => string} */
  coordinateOutOfRange: (field, text) => `${field}: ${text} is out of range; ${coordinateRange}.`,
  /** @type {(name: string) => string} */
  iconNotPng: (name) => `${name}: not a PNG file; the game's icons are PNG files named like m4icon.png.`,
  /** @type {(name: string) => string} */
  iconUnknownName: (name) => `${name}: not one of the game's ${iconNames().size} icon file names (m4icon.png, `
    + 'star.png, …, listed under Own icons).',
  /** @type {(name: string) => string} */
  iconUndecodable: (name) => `${name}: not taken: the game could not load it.`,
  /** @type {(name: string) => string} */
  iconUnchecked: (name) => `${name}: not taken, because the game could not try it: the plugin is not running `
    + '(Start over starts it).',
  /** @type {(names: string[]) => string} */
  iconsTaken: (names) => `The game loaded ${names.join(', ')}.`,
  /** @type {(name: string) => string} */
  iconRemoved: (name) => `${name}: the placeholder is back.`,
  iconOwn: 'yours',
  iconPlaceholder: 'placeholder',
  iconRemove: 'Remove',
  /** @type {(name: string) => string} */
  iconRemoveLabel: (name) => `Remove ${name}, back to the placeholder`,
  iconListLabel: 'The game\'s icon files',
  /** @type {(names: string[]) => string} */
  oneSettingsFile: (names) => `${names.join(', ')}: one kelvo.ini at a time; the first was opened.`,
  shutDown: 'The game is shut down: the plugin draws nothing and nothing can be moved; Start over starts a new game.',
  notDrawn: 'The plugin drew nothing in the last frame: nothing can be moved.',
  dismiss: 'Dismiss the message',
  addIcons: 'Add icons…',
  hudZoom: 'HUD zoom',
  hudZoomTitle: 'The HUD\'s region enlarged, for fine work',
  workSummary: 'Kept work',
  workNote: 'This browser keeps the layout with its undo history, the game state, your icons, the background '
    + 'picture and the screen, and brings them back when the page is opened again.',
  discardWork: 'Discard kept work…',
  /** @type {(width: number, height: number) => string} */
  frameFile: (width, height) => `kelvo-${width}x${height}.png`,
  close: 'Close',
  copyLink: 'Copy link',
  copyLinkTitle: 'A link to this page that opens on this layout and game state',
  copyCode: 'Copy code',
  copyCodeTitle: 'The layout and game state as a short text for chat and forums',
  pasteCodeButton: 'Paste code…',
  pasteCodeTitle: 'Open a layout someone shared as a code',
  pasteTitle: 'Open a shared layout',
  pasteLabel: 'The code (it starts with KH1.)',
  pasteOk: 'Open',
  shareLinkLabel: 'The link',
  shareCodeLabel: 'The code',
  /** @type {(what: string) => string} */
  copyTitle: (what) => (what === 'link' ? 'The link to this layout' : 'The code of this layout'),
  copyNote: 'The browser does not let the page use the clipboard: the text is selected, copy it with Ctrl+C.',
  /** @type {(what: string) => string} */
  shareCopied: (what) => (what === 'link' ? 'The link is on the clipboard.' : 'The code is on the clipboard.'),
  /** @type {(what: string, reason: string) => string} */
  shareRefused: (what, reason) => `${what === 'link' ? 'The link' : 'The code'} was not opened: ${reason.replace(/\.?$/, '.')}`,
  // A share code refused, from the C++'s reason and its values (check/share_code.h).
  /** @type {(refusal: ShareCodeRefusal) => string} */
  shareCodeRefusal: (refusal) => {
    const letter = () => (refusal.byte !== undefined ? `the byte 0x${refusal.byte.toString(16).toUpperCase().padStart(2, '0')}`
      : `"${String.fromCodePoint(Number(refusal.codePoint))}" (${codePointName(Number(refusal.codePoint))})`);
    const words = /** @type {Record<string, () => string>} */ ({
      'not-a-code': () => `not a Kelvo HUD layout code: a code starts with ${refusal.prefix}`,
      'other-format': () => `the code is of format "${refusal.format}"; this version of Kelvo HUD reads format `
        + `${refusal.reads} (a newer one may read it)`,
      'strange-letter': () => `the code is damaged: ${letter()} is not one of its letters (A-Z, a-z, 0-9, - and _)`,
      damaged: () => 'the code is damaged: part of it is missing or changed (copy it again, whole)',
    });
    return words[refusal.reason]();
  },
  /** @type {(what: string) => string} */
  shareOpened: (what) => `The shared layout and game state from the ${what} are open; one Undo brings back the `
    + 'layout before it.',
  askShareTitle: 'Open the shared layout?',
  askShareText: 'The layout has changes that no saved kelvo.ini holds. The shared layout and game state take '
    + 'their place; Undo brings your layout back.',
  askShareOk: 'Open',
  backdropSummary: 'Background',
  backdropNote: 'Your own screenshot (PNG or JPEG) behind the HUD, scaled to cover the screen. Drop it on the '
    + 'page or choose it here; a PNG named like one of the game\'s icon files is taken as that icon.',
  chooseBackdrop: 'Background picture…',
  removeBackdrop: 'Remove background',
  backdropNone: 'No background picture: the sky and ground.',
  /** @type {(name: string) => string} */
  backdropKept: (name) => `${name}, kept for the next visit.`,
  /** @type {(name: string) => string} */
  backdropUnkept: (name) => `${name}, not kept: too large for the browser's storage.`,
  /** @type {(name: string) => string} */
  backdropTaken: (name) => `${name} is the background.`,
  /** @type {(name: string) => string} */
  backdropNotKept: (name) => `${name} is the background, but it is too large for the browser's storage: `
    + 'it will not be there on the next visit.',
  backdropRemoved: 'The background picture is removed: the sky and ground are back.',
  /** @type {(names: string[]) => string} */
  oneBackdrop: (names) => `${names.join(', ')}: one background at a time; the first was taken.`,
  dropCover: 'Drop a kelvo.ini, icon PNG files or a screenshot for the background',
  traceShownNote: 'The last 3,000 lines of the host\'s calls; the download holds the whole trace of the session.',
  downloadTrace: 'Download the whole trace',
  downloadTraceTitle: 'The session\'s whole trace as kelvo-sim prints it',
  findingsTitle: 'Findings',
  findingsWaiting: 'Checking the layout at every listed screen…',
  findingsNone: 'The plugin is not running: nothing to check.',
  /** @type {(reason: string) => string} */
  findingsFailed: (reason) => `The layout could not be checked: ${reason}`,
  /** @type {(report: CheckReport) => string} */
  findingsSummary: (report) => {
    const where = report.cleanFrom === null ? `not clean at the last listed screen, ${report.screens[report.screens.length - 1].name}`
      : report.cleanFrom.name === report.screens[0].name ? 'clean at every listed screen'
        : `clean from ${report.cleanFrom.name} up`;
    return `${where[0].toUpperCase()}${where.slice(1)}: ${report.faults} faults and ${report.notes} notes over `
      + `${report.screens.length} screens in the ${report.states.map(stateNameEn).join(', ')} states.`;
  },
  /** @type {(listed: number, screen: string, faults: number, notes: number) => string} */
  findingsEdited: (listed, screen, faults, notes) => `Checked at the ${listed} listed screens and `
    + `${shownScreen(screen)}, the screen you edit: ${faults} fault${faults === 1 ? '' : 's'} and `
    + `${notes} note${notes === 1 ? '' : 's'} there.`,
  findingsHint: 'Choose a finding to see it on its screen.',
  // The checker's game states, by the names it gives them.
  stateNames: { typical: 'typical', widest: 'widest', bare: 'bare' },
  /** @type {(state: string) => string} */
  findingState: (state) => `in the ${stateNameEn(state)} state`,
  // A finding from the checker's fields in the words `kelvo-sim check`
  // prints, the elements named as the layout table names them.
  /** @type {(finding: Finding) => string} */
  findingText: (f) => {
    const box = (/** @type {CheckBox} */ b) => `${b.width}x${b.height} at (${b.x}, ${b.y})`;
    const past = (/** @type {Record<string, number>} */ p, /** @type {string} */ whose) => edgeKeys
      .filter((edge) => p[edge] > 0).map((edge) => `${p[edge]} px past ${whose} ${edge} edge`).join(' and ');
    const [first, second] = f.elements.map(elementNameEn);
    const where = `${f.screen.name} ${stateNameEn(f.state)}: `;
    if (f.kind === 'off-screen') return `${where}${first} is off the screen: ${box(f.boxes[0])}`;
    if (f.kind === 'partly-off-screen') return `${where}${first} is partly off the screen, ${past(f.past, 'the')}: ${box(f.boxes[0])}`;
    if (f.kind === 'overlap') return `${where}${first} and ${second} overlap: ${box(/** @type {CheckBox} */ (f.area))}`;
    return `${where}note: ${first} reaches outside ${second}, ${past(f.past, 'its')}: ${box(f.boxes[0])}`;
  },
  findingsGroupsTitle: 'Problems, worst first',
  findingsEveryTitle: 'Every finding',
  // A problem from the checker's fields in the words `kelvo-sim check
  // --summary` prints, the elements named as the layout table names them.
  /** @type {(group: FindingGroup) => string} */
  findingGroupText: (g) => {
    const [first, second] = g.elements.map(elementNameEn);
    const edges = g.edges.length === 1 ? `${g.edges[0]} edge` : `${g.edges.join(' and ')} edges`;
    const what = g.kind === 'off-screen' ? `${first} is off the screen`
      : g.kind === 'partly-off-screen' ? `${first} is partly off the screen, past the ${edges}`
        : g.kind === 'overlap' ? `${first} and ${second} overlap`
          : `note: ${first} reaches outside ${second}, past its ${edges}`;
    const runs = g.runs.map((run) => run.join(' to ')).join(', ');
    return `${what}, at ${runs} (${g.states.map(stateNameEn).join(', ')})`;
  },
  /** @type {(count: number) => string} */
  findingGroupCount: (count) => `${count} finding${count === 1 ? '' : 's'}`,
  /** @type {(name: string, screen: string) => string} */
  mend: (name, screen) => `Bring ${name} inside at ${shownScreen(screen)}`,
  /** @type {(name: string, screen: string) => string} */
  mendNothing: (name, screen) => `${name} is already inside the screen at ${shownScreen(screen)}.`,
  /** @type {(name: string, screen: string, position: string) => string} */
  mended: (name, screen, position) => `${name} brought inside at ${shownScreen(screen)}: ${position}`,
  // Align, equal gaps, Mend all and locks (edit/arrange.js, edit/locks.js).
  alignGroup: 'Align the selected elements:',
  alignLeft: 'Left edges',
  alignLeftTitle: 'Their left edges on the leftmost one\'s, as the picture draws them',
  alignRight: 'Right edges',
  alignRightTitle: 'Their right edges on the rightmost one\'s, as the picture draws them',
  alignTop: 'Top edges',
  alignTopTitle: 'Their top edges on the highest one\'s, as the picture draws them',
  alignBottom: 'Bottom edges',
  alignBottomTitle: 'Their bottom edges on the lowest one\'s, as the picture draws them',
  alignAcross: 'Horizontal centres',
  alignAcrossTitle: 'Moved across: their middles on one vertical line, the middle of them all',
  alignDown: 'Vertical centres',
  alignDownTitle: 'Moved up or down: their middles on one horizontal line, the middle of them all',
  alignNames: { left: 'left edges', right: 'right edges', top: 'top edges', bottom: 'bottom edges',
    across: 'horizontal centres', down: 'vertical centres' },
  distributeGroup: 'Equal gaps between the selected elements:',
  distributeAcross: 'Across',
  distributeAcrossTitle: 'The leftmost and the rightmost stay; the others moved across for equal gaps',
  distributeDown: 'Down',
  distributeDownTitle: 'The highest and the lowest stay; the others moved up or down for equal gaps',
  /** @type {(screen: string) => string} */
  mendAll: (screen) => `Mend all at ${shownScreen(screen)}`,
  mendAllTitle: 'Every element off or partly off the screen shown, moved just inside it, in one step; locked ones stay',
  arrangeNote: 'Select two or more (Shift+click, or Shift+Space on the picture), three for equal gaps. They line up '
    + 'at this screen: the HUD\'s text keeps its size while the anchors scale, so another screen may differ.',
  /** @type {(least: number, left: string) => string} */
  arrangeTooFew: (least, left) => `Select at least ${least} elements that can move. ${left}`.trim(),
  /** @type {(what: string, names: string) => string} */
  aligned: (what, names) => `Aligned the ${what} of ${names}.`,
  /** @type {(axis: number, names: string) => string} */
  distributed: (axis, names) => `Equal gaps ${axis ? 'down' : 'across'} between ${names}.`,
  /** @type {(names: string) => string} */
  leftLocked: (names) => `Locked, left as they are: ${names}.`,
  /** @type {(names: string) => string} */
  leftUndrawn: (names) => `Drawing nothing here, left as they are: ${names}.`,
  /** @type {(screen: string) => string} */
  mendAllNothing: (screen) => `Every element is inside the screen at ${shownScreen(screen)}.`,
  /** @type {(names: string) => string} */
  mendAllLocked: (names) => `Locked, left off the screen: ${names}.`,
  /** @type {(names: string, screen: string) => string} */
  mendedAll: (names, screen) => `Brought inside at ${shownScreen(screen)}: ${names}.`,
  lockColumn: 'Lock',
  /** @type {(name: string) => string} */
  lockElement: (name) => `Lock ${name}`,
  lockTitle: 'A locked element is not dragged, nudged, aligned or mended, and the fit keeps it where it is',
  /** @type {(name: string) => string} */
  lockedName: (name) => `${name} (locked)`,
  /** @type {(name: string) => string} */
  lockedStays: (name) => `${name} is locked: untick its lock in the layout table to move it.`,
  sheetOpen: 'Sheet',
  sheetOpenTitle: 'The layout at every listed screen, side by side, beside the editing',
  sheetTitle: 'The layout at every listed screen',
  sheetClose: 'Close',
  sheetStates: 'State shown:',
  sheetStateLabels: /** @type {Record<string, string>} */ ({ typical: 'Typical', widest: 'Widest', bare: 'Bare' }),
  /** @type {(state: string) => string} */
  sheetStateTitle: (state) => `The pictures and their red boxes in the checker's ${state} state`,
  /** @type {(screen: string, faults: number, inState: number, state: string, here: boolean) => string} */
  sheetCaption: (screen, faults, inState, state, here) => `${shownScreen(screen)}: `
    + `${faults ? `${faults} fault${faults === 1 ? '' : 's'}, ${inState || 'none'} in the ${state.toLowerCase()} state` : 'clean'}`
    + `${here ? ' (editing here)' : ''}`,
  /** @type {(screen: string, state: string, scale: number, faults: number) => string} */
  sheetZoomCaption: (screen, state, scale, faults) => `${shownScreen(screen)} in the ${state.toLowerCase()} state, `
    + `the HUD's part at ${scale * 100}%: ${faults ? `${faults} fault${faults === 1 ? '' : 's'}` : 'clean'}`,
  fitGroup: 'Fit',
  fitScope: 'Fit at',
  fitListed: 'every listed screen',
  fitHere: 'this screen only',
  fitStart: 'Fit',
  fitStartTitle: 'The layout nearest to this one that the checker finds clean at the chosen screens in every state it checks',
  fitProgress: 'Fit progress',
  /** @type {(screens: number) => string} */
  fitRunning: (screens) => `Fitting the layout at ${screens} screen${screens === 1 ? '' : 's'}…`,
  fitCancelled: 'The fit was cancelled; nothing changed.',
  fitNoPlugin: 'the plugin is not running: there is no layout to fit',
  fitTitle: 'The fit',
  fitAxis: 'Coordinate',
  fitFrom: 'Now',
  fitTo: 'Fitted',
  fitMovesLabel: 'The coordinates the fit moves',
  fitPicturesLabel: 'The layout now and fitted at each screen',
  fitTake: 'Take',
  fitDiscard: 'Discard',
  /** @type {(moved: number, units: number, screens: number) => string} */
  fitSummary: (moved, units, screens) => `${moved} of the ${lists.entries.length} coordinates move, ${units} layout units `
    + `in all; the fitted layout is clean at ${screens} screen${screens === 1 ? '' : 's'} in every checked state. `
    + 'Take makes it the layout, one step for Undo.',
  /** @type {(screens: number) => string} */
  fitNothing: (screens) => `The layout is already clean at ${screens === 1 ? 'this screen' : `these ${screens} screens`}`
    + ' in every checked state: nothing moves.',
  fitStale: 'The layout changed while it was being fitted: fit it again.',
  /** @type {(screen: string) => string} */
  fitCaption: (screen) => `${shownScreen(screen)}: now (left), fitted (right)`,
  /** @type {(screen: string) => string} */
  fitPictureNow: (screen) => `The layout now at ${shownScreen(screen)}`,
  /** @type {(screen: string) => string} */
  fitPictureFitted: (screen) => `The fitted layout at ${shownScreen(screen)}`,
  // A refusal from its reason and values (edit/fit.js puts them together).
  /** @type {(name: string, kept: boolean, state: string | null) => string} */
  fitMember: (name, kept, state) => {
    const notes = [...(kept ? ['kept'] : []), ...(state ? [stateNameEn(state)] : [])];
    return notes.length ? `${name} (${notes.join(', ')})` : name;
  },
  /** @type {(words: string[]) => string} */
  fitAnd: (words) => (words.length < 2 ? words.join('') : `${words.slice(0, -1).join(', ')} and ${words[words.length - 1]}`),
  /** @type {(screen: string, state: string | null) => string} */
  fitWhere: (screen, state) => `at ${shownScreen(screen)}${state ? ` in the ${stateNameEn(state)} state` : ''}`,
  /** @type {(members: string, count: number, x: boolean, needed: number, where: string) => string} */
  fitNeeds: (members, count, x, needed, where) => (count === 1 ? `${members} is ${needed} px ${x ? 'wide' : 'high'} ${where}`
    : `${members} need ${needed} px ${x ? 'side by side' : 'one above another'} ${where}`),
  /** @type {(x: boolean, room: number) => string} */
  fitScreenRoom: (x, room) => `the screen is ${room} px ${x ? 'wide' : 'high'}`,
  /** @type {(x: boolean, from: string | null, to: string | null, room: number) => string} */
  fitKeptRoom: (x, from, to, room) => `from ${from ? `${from}'s ${x ? 'left' : 'top'}` : `the ${x ? 'left' : 'top'}`} edge `
    + `to ${to ? `${to}'s ${x ? 'right' : 'bottom'}` : `the ${x ? 'right' : 'bottom'}`} edge there are ${room} px`,
  /** @type {(needs: string, room: string) => string} */
  fitNoRoom: (needs, room) => `${needs}, and ${room}`,
  /** @type {(members: string, count: number, x: boolean, screens: string) => string} */
  fitNoRoomTogether: (members, count, x, screens) => `${members} cannot be `
    + `${count === 1 ? 'on the screen' : x ? 'side by side' : 'one above another'} at ${screens} at once`,
  /** @type {(name: string, pixels: number, edge: string, where: string) => string} */
  fitKeptOff: (name, pixels, edge, where) => `${name} is kept where it reaches ${pixels} px past the ${edge} edge ${where}`,
  /** @type {(entries: number) => string} */
  fitNoEntries: (entries) => `the settings file holds none of the layout's ${entries} entries`,
  fitBadScreens: () => `a screen is not WIDTHxHEIGHT with each side 1 to ${lists.limits.screenSide} pixels`,
  /** @type {(screens: number) => string} */
  fitTooManyScreens: (screens) => `${screens} screens are more than the ${lists.limits.fitScreens} a fit takes`,
  /** @type {(name: string) => string} */
  fitUnknownElement: (name) => `no element is named ${name}`,
  /** @type {(reason: string) => string} */
  fitFailed: (reason) => `the fit failed: ${reason}`,
  /** @type {(why: string) => string} */
  fitRefused: (why) => `No layout was fitted: ${why}.`,
  galleryOpen: 'Gallery…',
  galleryOpenTitle: 'Layouts made for kinds of screens, each drawn by the plugin: take one to start from',
  galleryTitle: 'Gallery of layouts',
  galleryNote: 'Each layout as the plugin draws it at the screen chosen here, in the typical game state, and '
    + 'where the checker finds it clean. Taking one is one step that Undo takes back.',
  galleryScreen: 'Drawn at',
  galleryCleanEverywhere: 'Clean at every listed screen',
  galleryCleanNowhere: 'Clean at none of the listed screens',
  galleryChecking: 'Checking at every listed screen…',
  /** @type {(reason: string) => string} */
  galleryCheckFailed: (reason) => `The checker could not run: ${reason}`,
  /** @type {(screens: string[]) => string} */
  galleryCleanAt: (screens) => `Clean at ${screens.join(', ')}`,
  /** @type {(screen: string) => string} */
  galleryCleanHere: (screen) => `Clean at ${screen}`,
  /** @type {(screen: string) => string} */
  galleryFaultyHere: (screen) => `Not clean at ${screen}: the checker finds faults there`,
  galleryChoose: 'Take this layout',
  /** @type {(name: string) => string} */
  galleryChooseLabel: (name) => `Take the layout ${name}`,
  /** @type {(name: string, screen: string) => string} */
  galleryPictureAlt: (name, screen) => `The layout ${name} at ${screen}, drawn by the plugin`,
  /** @type {(reason: string) => string} */
  galleryPictureFailed: (reason) => `The picture could not be drawn: ${reason}`,
  galleryDrawing: 'Drawing…',
  askGalleryTitle: 'Take this layout?',
  askGalleryText: 'The layout has changes that no saved kelvo.ini holds. The game starts again from the gallery\'s '
    + 'layout; Undo brings your changes back.',
  askGalleryOk: 'Take it',
  snap: 'Snap',
  snapTitle: 'Drags and nudges snap to the other elements\' edges and anchors and to the screen\'s centre '
    + '(Alt+drag: freely)',
  movePairs: 'Bars with their values',
  movePairsTitle: 'A bar and its value move together: a drag, a nudge or an arrow button moves both',
  /** @type {(name: string, others: number) => string} */
  movingWithOthers: (name, others) => `${name} and ${others} more`,
};

/** @type {Partial<typeof textsEn>} */
const textsRu = {
  languageName: 'Русский',
  language: 'Язык',
  languageTitle: 'Язык страницы; сообщения самого плагина в чате остаются такими, какими их пишет плагин',
  screen: 'Экран',
  screenTitle: 'Разрешение, которое сообщает игра',
  customScreen: 'Своё…',
  customWidth: 'Ширина',
  customHeight: 'Высота',
  actualSizeTitle: 'Один пиксель холста на пиксель экрана',
  openSettings: 'Открыть kelvo.ini…',
  openSettingsTitle: 'Открыть kelvo.ini: плагин читает его при запуске',
  saveSettings: 'Сохранить kelvo.ini',
  saveSettingsTitle: 'Файл настроек в том виде, в каком его сохраняет сам плагин',
  packName: 'Пакет',
  packNameTitle: 'Имя пакета: его файл — ИМЯ.zip, и так раскладка названа в его заметке',
  exportPack: 'Экспорт для игроков',
  exportPackTitle: 'Zip-архив, который распаковывают в папку игры: этот kelvo.ini, ваши собственные иконки (без '
    + 'заглушек) и заметка с кодом раскладки и экранами, на которых она чиста',
  downloadPng: 'Скачать PNG',
  downloadPngTitle: 'Текущий кадр в файле PNG',
  undo: 'Отменить',
  undoTitle: 'Отменить (Ctrl+Z)',
  redo: 'Повторить',
  redoTitle: 'Повторить (Ctrl+Y или Ctrl+Shift+Z)',
  resetLayout: 'Стандартная раскладка',
  resetLayoutTitle: 'Вернуть встроенную раскладку',
  nudges: 'Сдвинуть выбранный элемент на 1 единицу раскладки (Shift+щелчок: на 10)',
  nudgeLeft: 'Влево',
  nudgeUp: 'Вверх',
  nudgeDown: 'Вниз',
  nudgeRight: 'Вправо',
  nudgeLeftTitle: 'Влево на 1 (Shift+щелчок: на 10)',
  nudgeUpTitle: 'Вверх на 1 (Shift+щелчок: на 10)',
  nudgeDownTitle: 'Вниз на 1 (Shift+щелчок: на 10)',
  nudgeRightTitle: 'Вправо на 1 (Shift+щелчок: на 10)',
  showKeys: 'Клавиши',
  showKeysTitle: 'Клавиши управления (?)',
  moveNote: () => `Режим перемещения заново расставляет все ${lists.elements.length} элементов от фоновой панели с отступами самого плагина; '
    + 'правый клик сохраняет; одна отмена возвращает прежнюю раскладку.`,
  hudElements: 'Элементы HUD',
  starting: 'Запуск…',
  chat: 'Чат',
  chatPlaceholder: 'Команда в чат: /hudhelp, /hudmove, /hudreload, /hudtime',
  send: 'Отправить',
  layoutSummary: 'Раскладка',
  layoutUnits: () => `(единицы раскладки, ${lists.canvas.width} × ${lists.canvas.height})`,
  elementColumn: 'Элемент',
  gameState: 'Состояние игры',
  windowedGame: 'Игра в окне',
  windowNote: 'Клиентская область окна игры на рабочем столе. В режиме перемещения курсор — это точка на холсте '
    + 'плюс это смещение, как его видит игра в окне.',
  ownIcons: 'Свои иконки',
  iconsNote: () => 'Перетащите на страницу PNG-файлы с именами иконок игры (<code>m4icon.png</code>, '
    + `<code>star.png</code>, …): они попадут в <code>${lists.iconFolder}</code>, а <code>/hudreload</code> `
    + `загрузит их.`,
  host: 'Хост',
  restart: 'Начать заново',
  restartTitle: 'Выгрузить плагин, затем новая папка игры и запуск',
  mainLoop: 'Главный цикл',
  mainLoopTitle: 'Хост один раз вызывает главный цикл плагина',
  shutdown: 'Закрыть игру',
  shutdownTitle: 'Игра уничтожается',
  trace: 'Трасса',
  traceNote: '(вызовы хоста, для разработчиков)',
  keysTitle: 'Клавиши',
  keyRows: () => [
    ['<kbd>Tab</kbd>', `к картинке: это список из ${lists.elements.length} элементов HUD`],
    ['<kbd>↑</kbd> <kbd>↓</kbd> <kbd>←</kbd> <kbd>→</kbd>',
      'на картинке, открытой клавишей Tab: выбрать элемент (<kbd>Home</kbd>, <kbd>End</kbd>: первый, последний)'],
    ['<kbd>Enter</kbd> или <kbd>Пробел</kbd>', 'взять выбранный элемент'],
    ['<kbd>Shift</kbd>+<kbd>↑</kbd> <kbd>↓</kbd> <kbd>←</kbd> <kbd>→</kbd>, <kbd>Shift</kbd>+<kbd>Пробел</kbd>',
      'на картинке, открытой клавишей Tab: перейти к другому элементу, не меняя выделения; добавить элемент к '
        + 'выделению или убрать из него. Дальше Tab — к кнопкам <em>Выровнять</em>, <em>Равные промежутки</em> и '
        + 'замкам у раскладки'],
    ['<kbd>↑</kbd> <kbd>↓</kbd> <kbd>←</kbd> <kbd>→</kbd>',
      'пока элемент взят: сдвинуть его на 1 единицу раскладки, с <kbd>Shift</kbd> — на 10'],
    ['<kbd>Enter</kbd> или <kbd>Пробел</kbd>', 'положить его здесь (отменяется одним шагом)'],
    ['<kbd>Escape</kbd>', 'вернуть его на прежнее место'],
    ['<kbd>↑</kbd> <kbd>↓</kbd> <kbd>←</kbd> <kbd>→</kbd>',
      'после щелчка по картинке или вне полей и диалогов: сдвинуть выбранный элемент на 1, с <kbd>Shift</kbd> — '
        + 'на 10'],
    ['<kbd>Shift</kbd>+щелчок', 'на картинке или строке раскладки: добавить элемент к выделению или убрать из '
      + 'него; всё выделенное движется вместе'],
    ['<kbd>Alt</kbd>+перетаскивание', 'перетащить без прилипания к направляющим'],
    ['<kbd>Ctrl</kbd>+<kbd>Z</kbd>, <kbd>Ctrl</kbd>+<kbd>Y</kbd>',
      'отменить, повторить любую правку: раскладку, состояние игры, часы, иконки, фон (также '
        + '<kbd>Ctrl</kbd>+<kbd>Shift</kbd>+<kbd>Z</kbd>); в строке чата и в диалогах — правку текста'],
    ['<kbd>↑</kbd> <kbd>↓</kbd> <kbd>←</kbd> <kbd>→</kbd>, <kbd>Enter</kbd>',
      'в режиме перемещения (<code>/hudmove</code>), на картинке: двигать HUD (<kbd>Shift</kbd>: на 10), сохранить'],
    ['<kbd>?</kbd>', 'этот список; <kbd>Escape</kbd> закрывает его'],
  ],
  close: 'Закрыть',
  dropCover: 'Отпустите kelvo.ini, PNG-файлы иконок или скриншот для фона',
  traceShownNote: 'Последние 3000 строк вызовов хоста; в скачанном файле — вся трасса сеанса.',
  downloadTrace: 'Скачать всю трассу',
  downloadTraceTitle: 'Вся трасса сеанса, как её печатает kelvo-sim',
  elementNames: {
    shadowPanel: 'Фоновая панель', oxygenBar: 'Полоса кислорода', oxygenLabel: 'Значение кислорода',
    healthBar: 'Полоса здоровья', healthLabel: 'Значение здоровья', armourBar: 'Полоса брони',
    armourLabel: 'Значение брони', money: 'Деньги', star: 'Звёзды розыска', playername: 'Ник и ID', time: 'Часы',
    fist: 'Иконка оружия', ammo: 'Патроны',
  },
  position: (x, y) => `X ${x}, Y ${y}`,
  outlineLabel: (name, x, y) => `${name}  X ${x}  Y ${y}`,
  entryTitle: (section, key, builtIn) => `[${section}] ${key}, по умолчанию ${builtIn}`,
  statusMoveMode: 'Режим перемещения: водите мышью над игрой, правый клик сохраняет',
  statusElement: (name, x, y) => `${name}: X ${x}, Y ${y} (единицы раскладки)`,
  clockOff: 'часы выключены',
  hintMouse: 'Перетащите элемент или выберите его и жмите кнопки со стрелками; стрелки сдвигают на 1, '
    + 'Shift+стрелка — на 10. ? — список клавиш.',
  hintList: 'Стрелки выбирают элемент, Enter или Пробел берёт его, Shift+Пробел выделяет ещё. ? — список клавиш.',
  hintCarried: 'Стрелки двигают его (Shift: на 10), Enter кладёт, Escape возвращает на место.',
  hintMove: 'Режим перемещения: водите мышью или жмите стрелки на картинке; правый клик или Enter сохраняет.',
  announceChosen: (name, position) => `${name}, ${position}`,
  announcePickedUp: (name, position) => `${name}: взят, ${position}. Стрелки двигают, Enter кладёт, `
    + 'Escape возвращает на место.',
  announceMoved: (name, position) => `${name}: ${position}`,
  announceDropped: (name, position) => `${name}: положен, ${position}`,
  announcePutBack: (name, position) => `${name}: возвращён, ${position}`,
  announceSaved: (position) => `Сохранено: ${position}`,
  announceListed: (name, selected, position, count) => `${name}, ${selected ? 'выделен' : 'не выделен'}, `
    + `${position}; выделено: ${count}`,
  announceSelection: (name, added, count) => `${name} ${added ? 'добавлен к выделению' : 'убран из выделения'}; `
    + `выделено: ${count}`,
  groupPlayer: 'Игрок',
  groupWeapon: 'Оружие',
  groupClock: 'Часы',
  groupGame: 'Игра и клиент',
  groupMouse: 'Мышь',
  setLabels: {
    health: 'Здоровье', armour: 'Броня', oxygen: 'Кислород', money: 'Деньги', wanted: 'Уровень розыска',
    playerName: 'Ник игрока', playerId: 'ID игрока', weapon: 'Оружие', slot: 'Слот оружия', clip: 'В обойме',
    total: 'Патронов всего', time: 'Часы', menu: 'Меню открыто', playerState: 'Состояние игрока',
    systemState: 'Состояние игры', sampInitialized: 'Клиент готов', game: 'Игра', pool: 'Пул игроков',
    localPlayer: 'Локальный игрок', beginRender: 'Статус BeginRender', cursor: 'Курсор', rightButton: 'Правая кнопка',
    window: 'Положение окна',
  },
  setMeanings: {
    systemState: 'состояние игры (9 — идёт игра)',
    sampInitialized: 'клиент сообщает, что он инициализирован',
    menu: 'меню игры открыто',
    game: '0: `GAME` пуст (null)',
    pool: '0: хост не даёт пула игроков',
    localPlayer: '0: в пуле нет записи локального игрока',
    playerState: '`localPlayerState` (1 — игрок заспавнен)',
    health: 'здоровье игрока',
    armour: 'броня игрока',
    oxygen: 'кислород игрока',
    money: 'деньги игрока',
    wanted: 'уровень розыска в памяти игры',
    playerId: 'ID локального игрока',
    playerName: 'ник локального игрока; голое слово `null` убирает его',
    weapon: 'ID оружия у клиента',
    slot: 'текущий слот оружия',
    clip: 'патроны в обойме',
    total: 'патроны всего',
    beginRender: 'статус, который возвращает `BeginRender`',
    cursor: 'курсор в пикселях экрана',
    window: 'клиентская область окна игры на экране; `none`: окна игры нет',
    rightButton: '1: правая кнопка мыши считается нажатой',
    time: 'календарное время, которое видят часы, в секундах с 1970 года, по UTC',
  },
  range: (low, high) => `от ${low} до ${high}`,
  none: 'нет',
  noWindowTitle: 'Окна игры нет: курсор берётся на экране',
  noNameTitle: 'У клиента нет ника игрока',
  numberPlaceholder: 'число, nan или inf',
  otherWeapon: 'другой ID…',
  weaponId: 'ID оружия',
  fixedTimeTitle: 'Заданное время суток, по UTC; выключено: настоящее время',
  timeOfDay: 'время суток',
  fixedTime: 'задано',
  unsaved: 'Есть несохранённые изменения',
  saved: 'Всё сохранено',
  unsavedTitle: 'Раскладка отличается от последнего открытого или сохранённого kelvo.ini',
  savedTitle: 'Раскладка та же, что в последнем открытом или сохранённом kelvo.ini',
  cancel: 'Отмена',
  askOpenTitle: 'Открыть этот kelvo.ini?',
  askOpenText: 'В раскладке есть изменения, которых нет ни в одном сохранённом kelvo.ini. Игра начнётся заново '
    + 'с открытого файла и возьмёт его раскладку; «Отменить» вернёт ваши изменения.',
  askOpenOk: 'Открыть',
  askStartOverTitle: 'Начать заново?',
  askStartOverText: 'В раскладке есть изменения, которых нет ни в одном сохранённом kelvo.ini. Игра начнётся '
    + 'заново со своего kelvo.ini и возьмёт его раскладку; «Отменить» вернёт ваши изменения.',
  askStartOverOk: 'Начать заново',
  askDiscardTitle: 'Удалить сохранённую работу?',
  askDiscardText: 'Раскладка, состояние игры, ваши иконки и экран станут такими, как при первом открытии '
    + 'страницы, картинка фона будет убрана, а история отмен очистится. Это нельзя отменить.',
  askDiscardOk: 'Удалить',
  restored: 'Ваша работа с прошлого раза восстановлена (удалить её можно в разделе «Сохранённая работа» справа).',
  storageFull: (what) => `Хранилище браузера заполнено: ${what} в следующий раз не восстановятся.`,
  storageWork: 'последние изменения',
  storageIcons: 'ваши иконки',
  asideWork: (reason) => `Сохранённая работа не принята: ${reason}.`,
  asideScreen: (shown, side) => `Сохранённый экран${shown ? ` ${shown}` : ''} не принят: сторона экрана — от 1 до `
    + `${side} пикселей.`,
  asideSettings: (reason) => `Сохранённый kelvo.ini не принят: ${reason}; игра начинается с kelvo.ini из поставки.`,
  asideLayout: () => `Сохранённая раскладка не принята: в раскладке ${lists.entries.length} координат, и ${coordinateRangeRu}; раскладка взята `
    + 'из kelvo.ini.',
  asideHistory: () => `Сохранённая история отмен не принята: один из её шагов — не раскладка из ${lists.entries.length} координат; история `
    + 'начинается заново.',
  asideSaved: () => `Сохранённая отметка о последней сохранённой раскладке не принята: это не раскладка из ${lists.entries.length} координат; `
    + 'сохранённой считается раскладка из kelvo.ini.',
  asideLocks: (value) => `Сохранённые замки не приняты: ${value} — не список имён элементов; ни один элемент не заперт.`,
  asideView: 'Сохранённый вид (масштаб, прилипание, пары и выбор) не принят: такой вид эта страница не пишет; '
    + 'страница показывает свой.',
  asideGame: 'Сохранённое состояние игры не принято: это не список значений; игра начинается с состояния страницы.',
  asideGameValue: (name, shown, reason) => `Сохранённое значение ${name} ${shown} не принято: ${reason.replace(/\.?$/, '.')}`,
  valueRefusal: (refusal) => {
    const what = valueName(textsRu.setLabels, String(refusal.what));
    const words = /** @type {Record<string, () => string>} */ ({
      'not-whole': () => `${what}: нужно целое число, а не «${refusal.word}»`,
      'out-of-range': () => `${what}: нужно число от ${refusal.low} до ${refusal.high}, а не ${refusal.value}`,
      'not-number': () => `${what}: нужно число, а не «${refusal.word}»`,
      'not-flag': () => `${what}: нужно 0 или 1, а не «${refusal.word}»`,
    });
    return words[refusal.reason]();
  },
  noSuchValue: 'у игры нет значения с таким именем',
  notWords: 'это не значение, какое принимает шаг set игры',
  asideIcons: (reason) => `Сохранённые иконки не приняты: ${reason}.`,
  asideIcon: (name, reason) => `Сохранённая иконка ${name} не принята: ${reason.replace(/\.?$/, '.')}`,
  notIconName: () => `такого имени нет среди ${iconNames().size} имён файлов иконок игры`,
  asideBackdrop: (name, reason) => `Картинка фона${name ? ` ${name}` : ''} не принята: ${reason.replace(/\.?$/, '.')}`,
  notRecord: 'в хранилище лежит не запись, какую пишет эта версия страницы',
  damagedBytes: 'байты повреждены (это не base64)',
  programFailed: 'симулятор игры сбился внутри своей программы (исключение C++ или сбой WebAssembly), и это не '
    + 'сделано',
  tooLarge: (size, limit, kind) => `размер файла — ${size} байт, больше ${limit} байт, предела для ${kind}`,
  settingsKind: 'файла настроек',
  settingsNotOpened: (name, reason) => `${name} не открыт: ${reason}.`,
  askOpenPackTitle: 'Открыть этот пакет?',
  packNameBad: 'Пакет не создан: в имени от 1 до 64 знаков, ни одного из \\ / : * ? " < > |, и оно не начинается '
    + 'и не кончается точкой.',
  packNotExported: (reason) => `Пакет не создан: ${reason.replace(/\.?$/, '.')}`,
  packExported: (file, icons) => `${file}: kelvo.ini, заметка${icons.length ? ` и ${icons.join(', ')}` : ''} — `
    + 'распакуйте в папку игры.',
  packOpened: (file, icons) => `${file} открыт: его раскладка${icons.length ? ` и ${icons.join(', ')}` : ''}.`,
  packNotOpened: (file, entry, reason) => `${file}: ${entry ? `${entry}: ` : ''}не взят: ${reason.replace(/\.?$/, '.')}`,
  packRefusal: ({ reason, bytes, limit, compressed }, pack) => /** @type {Record<string, () => string>} */ ({
    'too-many-bytes': () => `размер — ${bytes} байт, больше ${limit}, предела для пакета`,
    'not-a-zip': () => 'это не zip-архив или повреждённый архив',
    'too-many-entries': () => `в нём ${bytes} записей, больше ${limit}, предела для пакета`,
    outside: () => `в пакете бывают только ${pack.settings}, ${pack.note} и файлы иконок в ${pack.icons}`,
    link: () => 'это ссылка, а в пакете бывают только файлы',
    duplicate: () => 'в пакете он дважды',
    unreadable: () => 'он зашифрован или сжат не методом deflate',
    'entry-too-large': () => `по его словам, в нём ${bytes} байт, больше ${limit}, его предела`,
    'icons-past-folder': () => `вместе иконки заняли бы ${bytes} байт, больше ${limit} байт, предела для иконок `
      + 'одной папки',
    bomb: () => `по его словам, он разжимается из ${compressed} в ${bytes} байт, больше чем в ${limit} раз: это `
      + 'zip-бомба',
    'inflates-past': () => `его данные разжимаются больше чем в ${limit} байт, заявленных им`,
    damaged: () => 'он повреждён: обрезан или изменён после упаковки',
    'no-settings': () => `в нём нет ${pack.settings}`,
  })[reason](),
  onePack: (names) => `${names.join(', ')}: пакет открывается отдельно; открыт пакет, а эти файлы нет.`,
  pictureRefusal: (refusal, use) => {
    const { limits } = lists;
    const icon = use === 'icon';
    const kinds = /** @type {Record<string, string>} */ ({ arithmetic: 'JPEG с арифметическим кодированием', lossless: 'JPEG без потерь (lossless)',
      hierarchical: 'иерархический JPEG' });
    const words = /** @type {Record<string, () => string>} */ ({
      'not-a-picture': () => 'это не картинка PNG или JPEG',
      'too-many-bytes': () => `размер файла — ${refusal.bytes} байт, больше `
        + `${icon ? limits.iconBytes : limits.backgroundBytes} байт, предела для ${icon ? 'иконки' : 'фона'}`,
      'too-large': () => `размер картинки в пикселях — ${refusal.width} × ${refusal.height}, а ${icon
        ? `иконка бывает не шире и не выше ${limits.iconSide} × ${limits.iconSide}`
        : `у фона их может быть не больше ${limits.backgroundPixels} (${limits.screenSide} × ${limits.screenSide})`}`,
      'unsupported-jpeg': () => `это ${kinds[String(refusal.kind)]}, а такой JPEG декодер не читает (сохраните картинку как `
        + 'обычный (baseline) или прогрессивный JPEG или как PNG)',
      'cut-short': () => 'файл обрывается раньше, чем кончается картинка',
      'inflates-past-size': () => 'это PNG, данные которого при распаковке выходят за объявленный размер картинки',
      'not-png': () => 'это не картинка PNG, а иконки бывают только PNG',
      damaged: () => 'файл повреждён: данные картинки не декодируются',
    });
    return words[refusal.reason]();
  },
  iconsPastFolder: (total, limit) => `вместе ваши иконки заняли бы ${total} байт, больше ${limit} байт, предела для `
    + 'иконок одной папки',
  noMemory: (size) => `у игры не осталось памяти на ${size} байт`,
  fileUnreadable: 'браузер не смог прочитать файл (возможно, его переместили или удалили после выбора)',
  iconRefused: (name, reason) => `${name}: не принят: ${reason.replace(/\.?$/, '.')}`,
  backdropRefused: (name, reason) => `${name}: не взят фоном: ${reason.replace(/\.?$/, '.')}`,
  coordinateEmpty: (field) => `${field}: поле пустое; ${coordinateRangeRu}.`,
  coordinateNotNumber: (field, text) => `${field}: «${text}» — не число; ${coordinateRangeRu}.`,
  coordinateNotWhole: (field, text) => `${field}: ${text} — не целое число; ${coordinateRangeRu}.`,
  coordinateOutOfRange: (field, text) => `${field}: ${text} — вне допустимого диапазона; ${coordinateRangeRu}.`,
  iconNotPng: (name) => `${name}: это не PNG; иконки игры — PNG-файлы с именами вроде m4icon.png.`,
  iconUnknownName: (name) => `${name}: такого имени нет среди ${iconNames().size} имён файлов иконок игры `
    + '(m4icon.png, star.png, … — список в разделе «Свои иконки»).',
  iconUndecodable: (name) => `${name}: не принят: игра не смогла его загрузить.`,
  iconUnchecked: (name) => `${name}: не принят, потому что игра не смогла его проверить: плагин не запущен `
    + '(«Начать заново» запускает его).',
  iconsTaken: (names) => `Игра загрузила ${names.join(', ')}.`,
  iconRemoved: (name) => `${name}: снова заглушка.`,
  iconOwn: 'ваша',
  iconPlaceholder: 'заглушка',
  iconRemove: 'Убрать',
  iconRemoveLabel: (name) => `Убрать ${name}, вернуть заглушку`,
  iconListLabel: 'Файлы иконок игры',
  oneSettingsFile: (names) => `${names.join(', ')}: за раз открывается один kelvo.ini; открыт первый.`,
  shutDown: 'Игра закрыта: плагин ничего не рисует и двигать нечего; «Начать заново» запускает новую игру.',
  notDrawn: 'В последнем кадре плагин ничего не нарисовал: двигать нечего.',
  dismiss: 'Закрыть сообщение',
  addIcons: 'Добавить иконки…',
  hudZoom: 'HUD крупно',
  hudZoomTitle: 'Область HUD крупным планом, для точной работы',
  workSummary: 'Сохранённая работа',
  workNote: 'Этот браузер хранит раскладку с историей отмен, состояние игры, ваши иконки, картинку фона и экран '
    + 'и возвращает их, когда страница открывается снова.',
  discardWork: 'Удалить сохранённую работу…',
  frameFile: (width, height) => `kelvo-${width}x${height}.png`,
  copyLink: 'Копировать ссылку',
  copyLinkTitle: 'Ссылка на эту страницу, которая открывает её с этой раскладкой и состоянием игры',
  copyCode: 'Копировать код',
  copyCodeTitle: 'Раскладка и состояние игры короткой строкой для чата и форумов',
  pasteCodeButton: 'Вставить код…',
  pasteCodeTitle: 'Открыть раскладку, которой поделились кодом',
  pasteTitle: 'Открыть чужую раскладку',
  pasteLabel: 'Код (начинается с KH1.)',
  pasteOk: 'Открыть',
  shareLinkLabel: 'Ссылка',
  shareCodeLabel: 'Код',
  copyTitle: (what) => (what === 'link' ? 'Ссылка на эту раскладку' : 'Код этой раскладки'),
  copyNote: 'Браузер не даёт странице доступ к буферу обмена: текст выделен, скопируйте его сочетанием Ctrl+C.',
  shareCopied: (what) => (what === 'link' ? 'Ссылка в буфере обмена.' : 'Код в буфере обмена.'),
  shareRefused: (what, reason) => `${what === 'link' ? 'Ссылка не открыта' : 'Код не открыт'}: ${reason.replace(/\.?$/, '.')}`,
  shareCodeRefusal: (refusal) => {
    const letter = () => (refusal.byte !== undefined ? `байт 0x${refusal.byte.toString(16).toUpperCase().padStart(2, '0')}`
      : `«${String.fromCodePoint(Number(refusal.codePoint))}» (${codePointName(Number(refusal.codePoint))})`);
    const words = /** @type {Record<string, () => string>} */ ({
      'not-a-code': () => `это не код раскладки Kelvo HUD: код начинается с ${refusal.prefix}`,
      'other-format': () => `код в формате «${refusal.format}», а эта версия Kelvo HUD читает формат ${refusal.reads} `
        + '(более новая, возможно, прочтёт его)',
      'strange-letter': () => `код повреждён: ${letter()} — не из его знаков (A–Z, a–z, 0–9, - и _)`,
      damaged: () => 'код повреждён: часть его пропала или изменилась (скопируйте его ещё раз, целиком)',
    });
    return words[refusal.reason]();
  },
  shareOpened: (what) => `Открыты раскладка и состояние игры из ${what === 'link' ? 'ссылки' : 'кода'}; одна отмена `
    + 'возвращает прежнюю раскладку.',
  askShareTitle: 'Открыть чужую раскладку?',
  askShareText: 'В раскладке есть изменения, которых нет ни в одном сохранённом kelvo.ini. Их место займут '
    + 'раскладка и состояние игры из ссылки; отмена вернёт вашу раскладку.',
  askShareOk: 'Открыть',
  backdropSummary: 'Фон',
  backdropNote: 'Ваш скриншот (PNG или JPEG) за HUD, растянутый так, чтобы закрыть весь экран. Перетащите его на '
    + 'страницу или выберите здесь; PNG с именем одного из файлов иконок игры считается этой иконкой.',
  chooseBackdrop: 'Картинка фона…',
  removeBackdrop: 'Убрать фон',
  backdropNone: 'Картинки фона нет: небо и земля.',
  backdropKept: (name) => `${name}, сохранена до следующего раза.`,
  backdropUnkept: (name) => `${name}, не сохранена: слишком велика для хранилища браузера.`,
  backdropTaken: (name) => `${name} — теперь фон.`,
  backdropNotKept: (name) => `${name} — теперь фон, но для хранилища браузера она слишком велика: `
    + 'в следующий раз её не будет.',
  backdropRemoved: 'Картинка фона убрана: снова небо и земля.',
  oneBackdrop: (names) => `${names.join(', ')}: фон бывает только один; взят первый.`,
  findingsTitle: 'Проверка',
  findingsWaiting: 'Раскладка проверяется на всех экранах списка…',
  findingsNone: 'Плагин не запущен: проверять нечего.',
  findingsFailed: (reason) => `Раскладку не удалось проверить: ${reason}`,
  findingsSummary: (report) => {
    const where = report.cleanFrom === null ? `есть ошибки даже на последнем экране списка, ${report.screens[report.screens.length - 1].name}`
      : report.cleanFrom.name === report.screens[0].name ? 'чисто на всех экранах списка'
        : `чисто начиная с ${report.cleanFrom.name}`;
    return `${where[0].toUpperCase()}${where.slice(1)}: ошибок — ${report.faults}, замечаний — ${report.notes}; `
      + `экранов — ${report.screens.length}, состояния: ${report.states.map(stateNameRu).join(', ')}.`;
  },
  findingsEdited: (listed, screen, faults, notes) => `Проверено на ${listed} экранах списка и на `
    + `${shownScreen(screen)} — экране, который вы правите: там ошибок — ${faults}, замечаний — ${notes}.`,
  findingsHint: 'Выберите находку, чтобы увидеть её на её экране.',
  stateNames: { typical: 'обычное', widest: 'самое широкое', bare: 'без брони и оружия' },
  findingState: (state) => `состояние: ${stateNameRu(state)}`,
  findingText: (f) => {
    const box = (/** @type {CheckBox} */ b) => `${b.width}x${b.height} в (${b.x}, ${b.y})`;
    const edges = /** @type {Record<string, string>} */ ({ left: 'левым', top: 'верхним', right: 'правым', bottom: 'нижним' });
    const past = (/** @type {Record<string, number>} */ p) => edgeKeys.filter((edge) => p[edge] > 0)
      .map((edge) => `${p[edge]} px за ${edges[edge]} краем`).join(' и ');
    const where = `${f.screen.name}, ${stateNameRu(f.state)}: `;
    const [first, second] = f.elements.map((key) => `«${elementNameRu(key)}»`);
    if (f.kind === 'off-screen') return `${where}${first} целиком за экраном: ${box(f.boxes[0])}`;
    if (f.kind === 'partly-off-screen') return `${where}${first} частично за экраном, ${past(f.past)}: ${box(f.boxes[0])}`;
    if (f.kind === 'overlap') return `${where}${first} и ${second} перекрываются: ${box(/** @type {CheckBox} */ (f.area))}`;
    return `${where}замечание: ${first} выходит за пределы элемента ${second}, ${past(f.past)}: ${box(f.boxes[0])}`;
  },
  findingsGroupsTitle: 'Проблемы, сначала самые серьёзные',
  findingsEveryTitle: 'Все находки',
  findingGroupText: (g) => {
    const [first, second] = g.elements.map((key) => `«${elementNameRu(key)}»`);
    const names = /** @type {Record<string, string>} */ ({ left: 'левым', top: 'верхним', right: 'правым', bottom: 'нижним' });
    const edges = `за ${g.edges.map((edge) => names[edge] ?? edge).join(' и ')} ${g.edges.length === 1 ? 'краем' : 'краями'}`;
    const what = g.kind === 'off-screen' ? `${first} целиком за экраном`
      : g.kind === 'partly-off-screen' ? `${first} частично за экраном, ${edges}`
        : g.kind === 'overlap' ? `${first} и ${second} перекрываются`
          : `замечание: ${first} выходит за пределы элемента ${second}, ${edges}`;
    const runs = g.runs.map((run) => run.join('–')).join(', ');
    return `${what}: ${runs} (${g.states.map(stateNameRu).join(', ')})`;
  },
  findingGroupCount: (count) => `находок — ${count}`,
  mend: (name, screen) => `Вернуть «${name}» на экран ${shownScreen(screen)}`,
  mendNothing: (name, screen) => `«${name}» и так целиком на экране ${shownScreen(screen)}.`,
  mended: (name, screen, position) => `«${name}» возвращён на экран ${shownScreen(screen)}: ${position}`,
  alignGroup: 'Выровнять выделенные элементы:',
  alignLeft: 'Левые края',
  alignLeftTitle: 'Левые края — по самому левому, как их рисует картинка',
  alignRight: 'Правые края',
  alignRightTitle: 'Правые края — по самому правому, как их рисует картинка',
  alignTop: 'Верхние края',
  alignTopTitle: 'Верхние края — по самому верхнему, как их рисует картинка',
  alignBottom: 'Нижние края',
  alignBottomTitle: 'Нижние края — по самому нижнему, как их рисует картинка',
  alignAcross: 'Центры по горизонтали',
  alignAcrossTitle: 'Сдвиг вбок: середины на одной вертикали, посередине всех',
  alignDown: 'Центры по вертикали',
  alignDownTitle: 'Сдвиг вверх или вниз: середины на одной горизонтали, посередине всех',
  alignNames: { left: 'левые края', right: 'правые края', top: 'верхние края', bottom: 'нижние края',
    across: 'центры по горизонтали', down: 'центры по вертикали' },
  distributeGroup: 'Равные промежутки между выделенными:',
  distributeAcross: 'По горизонтали',
  distributeAcrossTitle: 'Самый левый и самый правый остаются; остальные сдвигаются вбок до равных промежутков',
  distributeDown: 'По вертикали',
  distributeDownTitle: 'Самый верхний и самый нижний остаются; остальные сдвигаются до равных промежутков',
  mendAll: (screen) => `Вернуть всё на экран ${shownScreen(screen)}`,
  mendAllTitle: 'Каждый элемент, целиком или частично за показанным экраном, сдвигается внутрь одним шагом; '
    + 'запертые остаются',
  arrangeNote: 'Выделите два или больше (Shift+щелчок или Shift+Пробел на картинке), для равных промежутков — три. '
    + 'Выравнивание — на этом экране: текст HUD не меняет размер, а якоря масштабируются, так что на другом экране '
    + 'оно может разойтись.',
  arrangeTooFew: (least, left) => `Выделите хотя бы ${least} элемента, которые можно двигать. ${left}`.trim(),
  aligned: (what, names) => `Выровнены ${what}: ${names}.`,
  distributed: (axis, names) => `Равные промежутки ${axis ? 'по вертикали' : 'по горизонтали'}: ${names}.`,
  leftLocked: (names) => `Заперты и остались на месте: ${names}.`,
  leftUndrawn: (names) => `Здесь не рисуются и остались на месте: ${names}.`,
  mendAllNothing: (screen) => `Все элементы и так на экране ${shownScreen(screen)}.`,
  mendAllLocked: (names) => `Заперты и остались за экраном: ${names}.`,
  mendedAll: (names, screen) => `Возвращены на экран ${shownScreen(screen)}: ${names}.`,
  lockColumn: 'Замок',
  lockElement: (name) => `Запереть: ${name}`,
  lockTitle: 'Запертый элемент не перетаскивается, не сдвигается, не выравнивается и не возвращается на экран, '
    + 'а подгонка оставляет его на месте',
  lockedName: (name) => `${name} (заперт)`,
  lockedStays: (name) => `${name}: элемент заперт; снимите замок в таблице раскладки, чтобы его двигать.`,
  sheetOpen: 'Все экраны',
  sheetOpenTitle: 'Раскладка на всех экранах списка, рядом, сбоку от правки',
  sheetTitle: 'Раскладка на всех экранах списка',
  sheetClose: 'Закрыть',
  sheetStates: 'Показано состояние:',
  sheetStateLabels: { typical: 'Обычное', widest: 'Самое широкое', bare: 'Пустое' },
  sheetStateTitle: (state) => `Картинки и их красные рамки в состоянии проверки ${state}`,
  sheetCaption: (screen, faults, inState, state, here) => `${shownScreen(screen)}: `
    + `${faults ? `ошибок — ${faults}, в состоянии «${state.toLowerCase()}» — ${inState}` : 'чисто'}`
    + `${here ? ' (правка здесь)' : ''}`,
  sheetZoomCaption: (screen, state, scale, faults) => `${shownScreen(screen)} в состоянии «${state.toLowerCase()}», `
    + `часть с HUD в масштабе ${scale * 100}%: ${faults ? `ошибок — ${faults}` : 'чисто'}`,
  fitGroup: 'Подгонка',
  fitScope: 'Подогнать',
  fitListed: 'под все экраны списка',
  fitHere: 'только под этот экран',
  fitStart: 'Подогнать',
  fitStartTitle: 'Ближайшая к этой раскладка, которую проверка находит чистой на выбранных экранах во всех своих состояниях',
  fitProgress: 'Ход подгонки',
  fitRunning: (screens) => `Раскладка подгоняется; экранов — ${screens}…`,
  fitCancelled: 'Подгонка отменена; ничего не изменилось.',
  fitNoPlugin: 'плагин не запущен: подгонять нечего',
  fitTitle: 'Подгонка',
  fitAxis: 'Координата',
  fitFrom: 'Сейчас',
  fitTo: 'После подгонки',
  fitMovesLabel: 'Координаты, которые меняет подгонка',
  fitPicturesLabel: 'Раскладка сейчас и после подгонки на каждом экране',
  fitTake: 'Принять',
  fitDiscard: 'Отбросить',
  fitSummary: (moved, units, screens) => `Меняется координат: ${moved} из ${lists.entries.length}, всего на ${units} `
    + `единиц раскладки; подогнанная раскладка чиста на всех экранах (${screens}) во всех проверяемых состояниях. `
    + '«Принять» делает её раскладкой, одним шагом отмены.',
  fitNothing: (screens) => `Раскладка и так чиста ${screens === 1 ? 'на этом экране' : `на этих экранах (${screens})`}`
    + ' во всех проверяемых состояниях: ничего не меняется.',
  fitStale: 'Раскладка изменилась, пока шла подгонка: подгоните её снова.',
  fitCaption: (screen) => `${shownScreen(screen)}: сейчас (слева), после подгонки (справа)`,
  fitPictureNow: (screen) => `Раскладка сейчас на ${shownScreen(screen)}`,
  fitPictureFitted: (screen) => `Подогнанная раскладка на ${shownScreen(screen)}`,
  fitMember: (name, kept, state) => {
    const notes = [...(kept ? ['закреплён'] : []), ...(state ? [stateNameRu(state)] : [])];
    return notes.length ? `«${name}» (${notes.join(', ')})` : `«${name}»`;
  },
  fitAnd: (words) => (words.length < 2 ? words.join('') : `${words.slice(0, -1).join(', ')} и ${words[words.length - 1]}`),
  fitWhere: (screen, state) => `на ${shownScreen(screen)}${state ? `, состояние: ${stateNameRu(state)}` : ''}`,
  fitNeeds: (members, count, x, needed, where) => (count === 1
    ? `элемент ${members} ${x ? 'шириной' : 'высотой'} ${needed} px ${where}`
    : `${members} ${x ? 'рядом' : 'друг над другом'} нужно ${needed} px ${where}`),
  fitScreenRoom: (x, room) => `экран ${x ? 'шириной' : 'высотой'} ${room} px`,
  fitKeptRoom: (x, from, to, room) => {
    const near = x ? 'левого' : 'верхнего';
    const far = x ? 'правого' : 'нижнего';
    return `от ${from ? `${near} края «${from}»` : `${near} края экрана`} до `
      + `${to ? `${far} края «${to}»` : `${far} края экрана`} есть ${room} px`;
  },
  fitNoRoom: (needs, room) => `${needs}, а ${room}`,
  fitNoRoomTogether: (members, count, x, screens) => `${members} не ${count === 1 ? 'помещается на экран'
    : x ? 'помещаются рядом' : 'помещаются друг над другом'} на ${screens} сразу`,
  fitKeptOff: (name, pixels, edge, where) => `элемент «${name}» закреплён там, где заходит на ${pixels} px за `
    + `${{ left: 'левый', right: 'правый', top: 'верхний', bottom: 'нижний' }[edge] ?? edge} край ${where}`,
  fitNoEntries: (entries) => `в файле настроек нет ни одной из ${entries} записей раскладки`,
  fitBadScreens: () => `экран задан не как ШИРИНАxВЫСОТА со сторонами от 1 до ${lists.limits.screenSide} пикселей`,
  fitTooManyScreens: (screens) => `экранов — ${screens}, больше ${lists.limits.fitScreens}, которые берёт подгонка`,
  fitUnknownElement: (name) => `элемента ${name} нет`,
  fitFailed: (reason) => `подгонка не удалась: ${reason}`,
  fitRefused: (why) => `Раскладка не подогнана: ${why}.`,
  galleryOpen: 'Галерея…',
  galleryOpenTitle: 'Раскладки для разных экранов, каждая нарисована плагином: возьмите одну за основу',
  galleryTitle: 'Галерея раскладок',
  galleryNote: 'Каждая раскладка так, как её рисует плагин на выбранном здесь экране, в типичном состоянии игры, '
    + 'и где проверка находит её чистой. Взять раскладку — один шаг, который отменяет «Отменить».',
  galleryScreen: 'Экран',
  galleryCleanEverywhere: 'Чисто на всех экранах списка',
  galleryCleanNowhere: 'Не чисто ни на одном экране списка',
  galleryChecking: 'Проверка на всех экранах списка…',
  galleryCheckFailed: (reason) => `Проверку не удалось провести: ${reason}`,
  galleryCleanAt: (screens) => `Чисто на ${screens.join(', ')}`,
  galleryCleanHere: (screen) => `Чисто на ${screen}`,
  galleryFaultyHere: (screen) => `Не чисто на ${screen}: проверка находит там ошибки`,
  galleryChoose: 'Взять эту раскладку',
  galleryChooseLabel: (name) => `Взять раскладку «${name}»`,
  galleryPictureAlt: (name, screen) => `Раскладка «${name}» на ${screen}, нарисована плагином`,
  galleryPictureFailed: (reason) => `Картинку не удалось нарисовать: ${reason}`,
  galleryDrawing: 'Рисуется…',
  askGalleryTitle: 'Взять эту раскладку?',
  askGalleryText: 'В раскладке есть изменения, которых нет ни в одном сохранённом kelvo.ini. Игра начнётся заново '
    + 'с раскладки из галереи; «Отменить» вернёт ваши изменения.',
  askGalleryOk: 'Взять',
  snap: 'Прилипание',
  snapTitle: 'Перетаскивание и сдвиг прилипают к краям и якорям других элементов и к центру экрана '
    + '(Alt+перетаскивание — свободно)',
  movePairs: 'Полосы вместе со значениями',
  movePairsTitle: 'Полоса и её значение движутся вместе: перетаскивание, сдвиг или кнопка-стрелка двигает оба',
  movingWithOthers: (name, others) => `${name} и ещё ${others}`,
};

export const textTables = { en: textsEn, ru: textsRu };
