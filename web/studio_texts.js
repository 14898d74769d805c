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
  copyTitle: (what) => (what === 'link' ? 'The link to this layout' : 'The code of this layout'),
  copyNote: 'The browser does not let the page use the clipboard: the text is selected, copy it with Ctrl+C.',
  shareCopied: (what) => (what === 'link' ? 'The link is on the clipboard.' : 'The code is on the clipboard.'),
  shareRefused: (what, reason) => `${what === 'link' ? 'The link' : 'The code'} was not opened: ${reason.replace(/\.?$/, '.')}`,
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
  backdropKept: (name) => `${name}, kept for the next visit.`,
  backdropUnkept: (name) => `${name}, not kept: too large for the browser's storage.`,
  backdropTaken: (name) => `${name} is the background.`,
  backdropNotKept: (name) => `${name} is the background, but it is too large for the browser's storage: `
    + 'it will not be there on the next visit.',
  backdropRefused: (name) => `${name}: not a picture the game can show; the background is a PNG or JPEG file.`,
  backdropRemoved: 'The background picture is removed: the sky and ground are back.',
  oneBackdrop: (names) => `${names.join(', ')}: one background at a time; the first was taken.`,
  dropCover: 'Drop a kelvo.ini, icon PNG files or a screenshot for the background',
  findingsTitle: 'Findings',
  findingsWaiting: 'Checking the layout at every listed screen…',
  findingsNone: 'The plugin is not running: nothing to check.',
  findingsFailed: (reason) => `The layout could not be checked: ${reason}`,
  findingsSummary: (report) => {
    const where = report.cleanFrom === null ? `not clean at the last listed screen, ${report.screens.at(-1).name}`
      : report.cleanFrom.name === report.screens[0].name ? 'clean at every listed screen'
        : `clean from ${report.cleanFrom.name} up`;
    return `${where[0].toUpperCase()}${where.slice(1)}: ${report.faults} faults and ${report.notes} notes over `
      + `${report.screens.length} screens in the ${report.states.join(', ')} states.`;
  },
  findingsHint: 'Choose a finding to see it on its screen.',
  findingState: (state) => `in the ${state} state`,
  mend: (name, screen) => `Bring ${name} inside at ${screen.replace('x', ' × ')}`,
  mendNothing: (name, screen) => `${name} is already inside the screen at ${screen.replace('x', ' × ')}.`,
  mended: (name, screen, position) => `${name} brought inside at ${screen.replace('x', ' × ')}: ${position}`,
  sheetOpen: 'Sheet',
  sheetOpenTitle: 'The layout at every listed screen, side by side',
  sheetTitle: 'The layout at every listed screen',
  sheetClose: 'Close',
  sheetCaption: (screen, faults, here) => `${screen.replace('x', ' × ')}: `
    + `${faults ? `${faults} fault${faults === 1 ? '' : 's'}` : 'clean'}${here ? ' (editing here)' : ''}`,
};
