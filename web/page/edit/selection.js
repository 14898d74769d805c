// The chosen elements. Shift-click on the picture or on the layout table
// adds an element to the selection or takes it out; the chosen element is
// always one of the selection. From the keyboard, Shift+arrows move the
// picture's list off the chosen element (the cursor) and Shift+Space adds
// the element it is on or takes it out. With "Bars with their values" on,
// a bar and its value move as a pair.
import { lists } from '../program/lists.js';
import { texts } from '../texts/language.js';
import { commit, getState } from '../state/store.js';

/** @param {number} index */
export const elementName = (index) => texts.elementNames[/** @type {keyof typeof texts.elementNames} */ (lists.elements[index].key)]
  ?? lists.elements[index].key;

// The value of a bar and the bar of a value, by their settings names
// (healthBar and healthLabel); -1 for the other elements.
/** @param {number} index */
function partnerOf(index) {
  const key = lists.elements[index].key;
  const other = key.endsWith('Bar') ? key.replace(/Bar$/, 'Label') : key.replace(/Label$/, 'Bar');
  return other === key ? -1 : lists.elements.findIndex((e) => e.key === other);
}

// What a drag or a nudge moves: the selection, with the partners of its
// bars and values when pairs move together.
/** @param {View} view */
export function movingElements(view) {
  const moving = new Set(view.selection);
  if (view.pairs) {
    for (const index of view.selection) {
      const partner = partnerOf(index);
      if (partner >= 0) moving.add(partner);
    }
  }
  return [...moving].sort((a, b) => a - b);
}

// The chosen element's name, and how many more move with it.
/** @param {number} index */
export function movingName(index) {
  const others = movingElements(getState().view).length - 1;
  return others > 0 ? texts.movingWithOthers(elementName(index), others) : elementName(index);
}

// One element alone, or none.
/** @param {number} index */
export function select(index) {
  commit('select', { view: { selection: index >= 0 ? [index] : [], chosen: index, cursor: -1 } });
}

// Shift-click: the element joins the selection and is the chosen one, or
// leaves it, and the last one still in it is the chosen one.
/** @param {number} index */
export function toggleSelected(index) {
  const { selection } = getState().view;
  if (selection.includes(index)) {
    const rest = selection.filter((i) => i !== index);
    commit('select', { view: { selection: rest, chosen: rest.length ? rest[rest.length - 1] : -1, cursor: -1 } });
  } else {
    commit('select', { view: { selection: [...selection, index], chosen: index, cursor: -1 } });
  }
}

/** @param {number} index */
export function chooseWithin(index) {
  commit('select', { view: { chosen: index, cursor: -1 } });
}

// The picture's list on an element, the selection as it is.
/** @param {number} index */
export function moveCursor(index) {
  commit('cursor', { view: { cursor: index === getState().view.chosen ? -1 : index } });
}

// The element the picture's list is on.
/** @param {View} view */
export const listedElement = (view) => (view.cursor >= 0 ? view.cursor : view.chosen);

/** @param {number} index */
export function hover(index) {
  if (getState().view.hovered !== index) commit('hover', { view: { hovered: index } });
}

// The position an element's anchor has, as the page says it.
/** @param {number} index */
export function positionText(index) {
  const { layout } = getState().work;
  const e = lists.elements[index];
  return texts.position(layout[e.x], layout[e.y]);
}
