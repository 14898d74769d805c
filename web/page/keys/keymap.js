// The page's keys in one table: which keys do what where the focus is.
// The places: the picture (the canvas, the list of the elements), a field
// of the work (a coordinate, a game value, the screen: the one history's
// Ctrl+Z and Ctrl+Y, what was typed and not taken going), text that keeps
// its own keys (the chat line), an open dialog (its own keys alone), and
// the rest of the page (buttons, links, the page itself).

/** @typedef {'picture' | 'field' | 'text' | 'dialog' | 'page'} KeyPlace */

const arrows = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'];
/** @param {string[]} keys */
const shifted = (keys) => keys.map((key) => `Shift+${key}`);

/** @type {{ keys: string[], where: KeyPlace[], does: string }[]} */
export const keyTable = [
  { keys: ['Ctrl+Z'], where: ['picture', 'field', 'page'], does: 'undo' },
  { keys: ['Ctrl+Y', 'Ctrl+Shift+Z'], where: ['picture', 'field', 'page'], does: 'redo' },
  // Off the picture the arrows nudge the chosen element; on it they choose,
  // or move what is picked up, or the HUD in move mode.
  { keys: [...arrows, ...shifted(arrows)], where: ['page'], does: 'nudge' },
  { keys: [...arrows, ...shifted(arrows)], where: ['picture'], does: 'arrow' },
  { keys: ['Home'], where: ['picture'], does: 'first' },
  { keys: ['End'], where: ['picture'], does: 'last' },
  { keys: ['Enter', 'Space', 'Shift+Enter', 'Shift+Space'], where: ['picture'], does: 'pick' },
  { keys: ['Escape'], where: ['picture'], does: 'putBack' },
  { keys: ['?'], where: ['picture', 'page'], does: 'showKeys' },
];

// Keys that are not acts of the designer's: a message stays through them.
export const quietKeys = new Set(['Tab', 'Shift', 'Control', 'Alt', 'Meta', 'CapsLock']);

// A key as the table names it: Ctrl (or the Mac's Command), Alt, Shift
// where it is not part of the character itself, then the key.
/** @param {{ key: string, ctrlKey: boolean, metaKey: boolean, altKey: boolean, shiftKey: boolean }} event */
export function keyName(event) {
  const parts = [];
  if (event.ctrlKey || event.metaKey) parts.push('Ctrl');
  if (event.altKey) parts.push('Alt');
  const character = event.key.length === 1;
  if (event.shiftKey && (!character || /^[a-z]$/i.test(event.key))) parts.push('Shift');
  parts.push(event.key === ' ' ? 'Space' : character ? event.key.toUpperCase() : event.key);
  return parts.join('+');
}

// Whether the designer is typing: in an input, a list box, a text area or
// editable text, or in an open dialog.
/** @param {EventTarget | null} target @param {boolean} dialogOpen */
export function isTyping(target, dialogOpen) {
  if (dialogOpen) return true;
  const element = /** @type {{ tagName?: string, isContentEditable?: boolean } | null} */ (target);
  const tag = String(element?.tagName ?? '').toUpperCase();
  return tag === 'INPUT' || tag === 'SELECT' || tag === 'TEXTAREA' || element?.isContentEditable === true;
}

// Where a key lands: the picture is the element that has the keys; the
// inputs and list boxes of the work are its fields, but one marked
// data-own-keys, which keeps its Ctrl+Z for its own text as text areas and
// editable text do.
/**
 * @param {EventTarget | null} target
 * @param {{ picture: EventTarget | null, dialogOpen: boolean }} around
 * @returns {KeyPlace}
 */
export function keyPlace(target, { picture, dialogOpen }) {
  if (dialogOpen) return 'dialog';
  if (target !== null && target === picture) return 'picture';
  if (!isTyping(target, false)) return 'page';
  const element = /** @type {{ tagName?: string, closest?: (selector: string) => unknown }} */ (target);
  const tag = String(element.tagName).toUpperCase();
  return (tag === 'INPUT' || tag === 'SELECT') && !element.closest?.('[data-own-keys]') ? 'field' : 'text';
}

// What a key does in a place, or null: the key is the browser's or the field's.
/** @param {string} name @param {KeyPlace} place */
export function keyAction(name, place) {
  const row = keyTable.find((r) => r.keys.includes(name) && r.where.includes(place));
  return row ? row.does : null;
}
