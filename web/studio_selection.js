// Kelvo Studio: several elements at once. Shift-click on the picture or on
// the layout table adds an element to the selection or takes it out; the
// chosen element (studio.selected) is always one of the selection. With
// "Bars with their values" on, a bar and its value move as a pair. Drags
// and nudges move everything that moves by the same layout units.

// The selected elements' indexes.
let selection = [];

// The value of a bar and the bar of a value, by their settings names
// (healthBarX and healthLabelX); -1 for the other elements.
function partnerOf(index) {
  const key = studio.tables.entries[elements[index].entry].key;
  const other = key.endsWith('BarX') ? key.replace(/BarX$/, 'LabelX') : key.replace(/LabelX$/, 'BarX');
  if (other === key) return -1;
  return elements.findIndex((e) => studio.tables.entries[e.entry].key === other);
}

// What a drag or a nudge moves: the selection, with the partners of its
// bars and values when pairs move together.
function movingElements() {
  const moving = new Set(selection);
  if ($('move-pairs').checked) {
    for (const index of selection) {
      const partner = partnerOf(index);
      if (partner >= 0) moving.add(partner);
    }
  }
  return [...moving].sort((a, b) => a - b);
}

// The chosen element's name, and how many more move with it.
function movingName(index) {
  const others = movingElements().length - 1;
  return others > 0 ? texts.movingWithOthers(elements[index].name, others) : elements[index].name;
}

function showSelection() {
  showLayout();
  showOutline();
  showChosen();
}

// Shift-click: the element joins the selection and is the chosen one, or
// leaves it, and the last one still in it is the chosen one.
function toggleSelected(index) {
  if (selection.includes(index)) {
    selection = selection.filter((i) => i !== index);
    studio.selected = selection.length ? selection[selection.length - 1] : -1;
  } else {
    selection.push(index);
    studio.selected = index;
  }
  showSelection();
}

// A press on the picture: a plain press on an element outside the
// selection chooses it alone, one inside keeps the selection for a drag;
// Shift adds or takes out. A press beside every element chooses none.
function pressOnPicture(event, index, px, py) {
  showGuides([null, null]);
  if (event.shiftKey && index >= 0) {
    toggleSelected(index);
    if (!selection.includes(index)) return;
  } else if (selection.includes(index)) {
    studio.selected = index;
    showSelection();
  } else {
    select(index);
  }
  if (index >= 0) startDrag(index, px, py, event.shiftKey);
}

// Every moving element but the one #outline shows gets an outline of its own.
function showSelectionOutlines() {
  hideStaleGuides();
  const box = $('selection-outlines');
  const shown = studio.hovered >= 0 ? studio.hovered : studio.selected;
  const moving = movingElements();
  const hidden = studio.layout.length < 26 || studio.moveMode || !studio.hudDrawn || moving.length < 2;
  const canvas = $('screen');
  const scale = canvas.getBoundingClientRect().width / canvas.width;
  const outlines = [];
  for (const index of hidden ? [] : moving) {
    const b = elementBox(index);
    if (index === shown || !b) continue;
    const outline = document.createElement('div');
    outline.className = 'outline selected';
    Object.assign(outline.style, { left: `${b.x * scale - 1}px`, top: `${b.y * scale - 1}px`,
      width: `${b.w * scale + 2}px`, height: `${b.h * scale + 2}px` });
    outlines.push(outline);
  }
  box.replaceChildren(...outlines);
  const rows = $('layout-table').tBodies[0].rows;
  elements.forEach((e, index) => rows[index]?.classList.toggle('moving', moving.length > 1 && moving.includes(index)));
}

function wireSelection() {
  $('move-pairs').addEventListener('change', showOutline);
}
