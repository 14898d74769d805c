// The page's keys in one table: which keys do what where the focus is.
// The places: the picture (the canvas, the list of the elements), a field
// (a coordinate, a game value, the screen, the chat line, any text), an
// open dialog, and the rest of the page (buttons, the sheet's beside the
// editing among them, checkboxes, links, the page itself). No key typed in
// a field or a dialog reaches the HUD: there Ctrl+Z undoes the typing.

/** @typedef {'picture' | 'field' | 'dialog' | 'page'} KeyPlace */

const arrows = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'];
/** @param {string[]} keys */
const shifted = (keys) => keys.map((key) => `Shift+${key}`);

/** @type {{ keys: string[], where: KeyPlace[], does: string }[]} */
const keyTable = [
  { keys: ['Ctrl+Z'], where: ['picture', 'page'], does: 'undo' },
  { keys: ['Ctrl+Y', 'Ctrl+Shift+Z'], where: ['picture', 'page'], does: 'redo' },
  // Elsewhere they are the typing's, but only the focused text's own.
  { keys: ['Ctrl+Z'], where: ['field', 'dialog'], does: 'undoTyping' },
  { keys: ['Ctrl+Y', 'Ctrl+Shift+Z'], where: ['field', 'dialog'], does: 'redoTyping' },
  // Off the picture the arrows nudge the chosen element; on it they choose
  // (with Shift walk the list, keeping the selection), or move what is
  // picked up, or the HUD in move mode.
  { keys: [...arrows, ...shifted(arrows)], where: ['page'], does: 'nudge' },
  { keys: [...arrows, ...shifted(arrows)], where: ['picture'], does: 'arrow' },
  { keys: ['Home'], where: ['picture'], does: 'first' },
  { keys: ['End'], where: ['picture'], does: 'last' },
  { keys: ['Enter', 'Space', 'Shift+Enter'], where: ['picture'], does: 'pick' },
  // As Shift+click: the element the list is on joins the selection or leaves it.
  { keys: ['Shift+Space'], where: ['picture'], does: 'toggleSelected' },
  { keys: ['Escape'], where: ['picture'], does: 'putBack' },
  { keys: ['?'], where: ['picture', 'page'], does: 'showKeys' },
];

// Keys that are not acts of the designer's: a message stays through them.
export const quietKeys = new Set(['Tab', 'Shift', 'Control', 'Alt', 'Meta', 'CapsLock']);

// A key as the table names it: Ctrl (or the Mac's Command), Alt, Shift
// where it is not part of the character itself (a letter's or the space's
// Shift is not), then the key.
/** @param {{ key: string, ctrlKey: boolean, metaKey: boolean, altKey: boolean, shiftKey: boolean }} event */
export function keyName(event) {
  const parts = [];
  if (event.ctrlKey || event.metaKey) parts.push('Ctrl');
  if (event.altKey) parts.push('Alt');
  const character = event.key.length === 1;
  if (event.shiftKey && (!character || /^[a-z ]$/i.test(event.key))) parts.push('Shift');
  parts.push(event.key === ' ' ? 'Space' : character ? event.key.toUpperCase() : event.key);
  return parts.join('+');
}

// Inputs that take no typing and whose keys the browser leaves alone: a
// checkbox is pressed, not typed in (a radio or a slider takes the arrows).
const pressedInputs = new Set(['checkbox', 'button', 'submit', 'reset', 'image', 'file', 'color']);

// Whether the designer is typing: in an input, a list box, a text area or
// editable text, or in an open dialog.
/** @param {EventTarget | null} target @param {boolean} dialogOpen */
export function isTyping(target, dialogOpen) {
  if (dialogOpen) return true;
  const element = /** @type {{ tagName?: string, type?: string, role?: string | null, isContentEditable?: boolean } | null} */ (target);
  const tag = String(element?.tagName ?? '').toUpperCase();
  if (tag === 'INPUT') return !pressedInputs.has(String(element?.type ?? 'text').toLowerCase());
  return tag === 'SELECT' || element?.role === 'listbox' || tag === 'TEXTAREA' || element?.isContentEditable === true;
}

// Where a key lands: the picture is the element that has the keys.
/**
 * @param {EventTarget | null} target
 * @param {{ picture: EventTarget | null, dialogOpen: boolean }} around
 * @returns {KeyPlace}
 */
export function keyPlace(target, { picture, dialogOpen }) {
  if (dialogOpen) return 'dialog';
  if (target !== null && target === picture) return 'picture';
  return isTyping(target, false) ? 'field' : 'page';
}

// What a key does in a place, or null: the key is the browser's or the field's.
/** @param {string} name @param {KeyPlace} place */
export function keyAction(name, place) {
  const row = keyTable.find((r) => r.keys.includes(name) && r.where.includes(place));
  return row ? row.does : null;
}
