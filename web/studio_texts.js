// Kelvo Studio: the page's own words about keeping the work, fields,
// icons and the view, in one table so that another language replaces
// them in one place.

const coordinateRange = 'a coordinate is a whole number from −2147483648 to 2147483647';

const texts = {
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
    + 'first visit, and the undo history is emptied. This cannot be undone.',
  askDiscardOk: 'Discard',
  restored: 'Your work from the last visit is back (Kept work, on the right, discards it).',
  storageFull: (what) => `The browser's storage is full: ${what} will not be there on the next visit.`,
  storageWork: 'the latest changes',
  storageIcons: 'your icons',
  coordinateEmpty: (field) => `${field}: the field is empty; ${coordinateRange}.`,
  coordinateNotNumber: (field, text) => `${field}: "${text}" is not a number; ${coordinateRange}.`,
  coordinateNotWhole: (field, text) => `${field}: ${text} is not a whole number; ${coordinateRange}.`,
  coordinateOutOfRange: (field, text) => `${field}: ${text} is out of range; ${coordinateRange}.`,
  // A reason from the simulated host, as a sentence that names the field.
  refused: (field, reason) => `${field}: ${reason.replace(/\.?$/, '.')}`,
  iconNotPng: (name) => `${name}: not a PNG file; the game's icons are PNG files named like m4icon.png.`,
  iconUnknownName: (name) => `${name}: not one of the game's ${iconNames().size} icon file names (m4icon.png, `
    + 'star.png, …, listed under Own icons).',
  iconUndecodable: (name) => `${name}: the game could not load it: its picture loader cannot read these bytes `
    + 'as a PNG picture.',
  iconUnchecked: (name) => `${name}: not taken, because the game could not try it: the plugin is not running `
    + '(Start over starts it).',
  iconsTaken: (names) => `The game loaded ${names.join(', ')}.`,
  iconRemoved: (name) => `${name}: the placeholder is back.`,
  iconOwn: 'yours',
  iconPlaceholder: 'placeholder',
  iconRemove: 'Remove',
  iconRemoveLabel: (name) => `Remove ${name}, back to the placeholder`,
  iconListLabel: 'The game\'s icon files',
  oneSettingsFile: (names) => `${names.join(', ')}: one kelvo.ini at a time; the first was opened.`,
  shutDown: 'The game is shut down: the plugin draws nothing and nothing can be moved; Start over starts a new game.',
  notDrawn: 'The plugin drew nothing in the last frame: nothing can be moved.',
  dismiss: 'Dismiss the message',
  addIcons: 'Add icons…',
  hudZoom: 'HUD zoom',
  hudZoomTitle: 'The HUD\'s region enlarged, for fine work',
  workSummary: 'Kept work',
  workNote: 'This browser keeps the layout with its undo history, the game state, your icons and the screen, and '
    + 'brings them back when the page is opened again.',
  discardWork: 'Discard kept work…',
  frameFile: (width, height) => `kelvo-${width}x${height}.png`,
  snap: 'Snap',
  snapTitle: 'Drags and nudges snap to the other elements\' edges and anchors and to the screen\'s centre '
    + '(Alt+drag: freely)',
  movePairs: 'Bars with their values',
  movePairsTitle: 'A bar and its value move together: a drag, a nudge or an arrow button moves both',
  keysShiftClick: 'Shift+click',
  keysShiftClickText: 'on the picture or a row of the layout: add the element to the selection, or take it out; '
    + 'everything selected moves together',
  keysAltDrag: 'Alt+drag',
  keysAltDragText: 'drag without snapping to the guides',
  movingWithOthers: (name, others) => `${name} and ${others} more`,
};
