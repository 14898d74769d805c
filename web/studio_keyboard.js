// Kelvo Studio without a mouse and without dragging. The picture is the
// list of the 13 elements: Tab to it, the arrow keys choose one, Enter or
// Space picks it up, the arrow keys move it, Enter or Space drops it,
// Escape puts it back; each position is said through a live region. In
// move mode the arrow keys move the game's cursor there and Enter saves.
// Buttons move the chosen element by a click and add icon files without
// dropping them, and ? shows the keys.

const arrowSteps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

// The element picked up from the keyboard, and the layout from before.
let carried = null;

// At most two lines in a narrow window, so that the picture stays put.
const hints = {
  mouse: 'Drag an element, or click it and use the arrow buttons; arrow keys nudge by 1, Shift+arrow by 10. ? shows the keys.',
  list: 'Arrow keys choose an element, Enter or Space picks it up. ? shows the keys.',
  carried: 'Arrow keys move it (Shift: by 10), Enter drops it, Escape puts it back.',
  move: 'Move mode: move the mouse, or the arrow keys on the picture; a right click or Enter saves.',
};

function announce(text) {
  $('announce').textContent = text;
}

function positionText(index) {
  const e = elements[index];
  return `X ${studio.layout[e.entry]}, Y ${studio.layout[e.entry + 1]}`;
}

function showHint() {
  $('move-note').hidden = !studio.moveMode;
  let hint = hints.mouse;
  if (studio.moveMode) hint = hints.move;
  else if (carried) hint = hints.carried;
  else if (document.activeElement === $('screen')) hint = hints.list;
  $('hint').textContent = hint;
}

// The chosen element as the list and the move buttons show it.
function showChosen() {
  const canvas = $('screen');
  if (studio.selected >= 0) canvas.setAttribute('aria-activedescendant', `element-${studio.selected}`);
  else canvas.removeAttribute('aria-activedescendant');
  elements.forEach((e, index) => {
    $(`element-${index}`).setAttribute('aria-selected', String(index === studio.selected));
  });
  for (const button of document.querySelectorAll('#nudges button')) {
    /** @type {HTMLButtonElement} */ (button).disabled = studio.selected < 0 || studio.moveMode;
  }
  showHint();
}

function choose(index) {
  select(index);
  announce(`${elements[index].name}, ${positionText(index)}`);
}

function pickUp() {
  if (studio.layout.length < 26) return;
  if (studio.selected < 0) choose(0);
  const index = studio.selected;
  carried = { index, layout: studio.layout.slice() };
  announce(`${movingName(index)} picked up at ${positionText(index)}. `
    + 'Arrow keys move it, Enter drops it, Escape puts it back.');
  showOutline();
  showHint();
}

function moveCarried(dx, dy) {
  attempt(() => moveSelection(dx, dy, false));
  announce(`${movingName(carried.index)}: ${positionText(carried.index)}`);
}

// The move as one step of the history.
function drop() {
  const { index } = carried;
  carried = null;
  rememberLayout();
  announce(`${movingName(index)} dropped at ${positionText(index)}`);
  showOutline();
  showHint();
}

function putBackCarried() {
  const { index, layout } = carried;
  carried = null;
  attempt(() => applyLayout(layout, false));
  announce(`${elements[index].name} put back at ${positionText(index)}`);
  showOutline();
  showHint();
}

// Move mode from the keyboard: the cursor goes to the panel's position plus
// the step, in layout units, and Enter is the right click that saves.
function moveModeKey(event, size) {
  if (event.key in arrowSteps) {
    const [dx, dy] = arrowSteps[event.key];
    attempt(() => {
      followCursor(scaleX(studio.layout[0] + dx * size), scaleY(studio.layout[1] + dy * size));
      redraw();
    });
    announce(`${elements[0].name}: ${positionText(0)}`);
  } else if (event.key === 'Enter') {
    attempt(() => saveMovePosition(scaleX(studio.layout[0]), scaleY(studio.layout[1])));
    announce(`Saved at ${positionText(0)}`);
  } else {
    return false;
  }
  return true;
}

function pictureKey(event) {
  if (event.ctrlKey || event.metaKey || event.altKey) {
    // Undo while an element is picked up takes back only its move.
    if (carried && event.key.toLowerCase() === 'z') {
      putBackCarried();
      event.preventDefault();
    }
    return;
  }
  const size = event.shiftKey ? 10 : 1;
  const pick = event.key === 'Enter' || event.key === ' ';
  if (studio.moveMode) {
    if (moveModeKey(event, size)) event.preventDefault();
    return;
  }
  const last = elements.length - 1;
  if (carried) {
    if (event.key in arrowSteps) moveCarried(arrowSteps[event.key][0] * size, arrowSteps[event.key][1] * size);
    else if (pick) drop();
    else if (event.key === 'Escape') putBackCarried();
    else return;
  } else if (event.key === 'ArrowDown' || event.key === 'ArrowRight') {
    choose(Math.min(studio.selected + 1, last));
  } else if (event.key === 'ArrowUp' || event.key === 'ArrowLeft') {
    choose(Math.max(studio.selected - 1, 0));
  } else if (event.key === 'Home') {
    choose(0);
  } else if (event.key === 'End') {
    choose(last);
  } else if (pick) {
    pickUp();
  } else {
    return;
  }
  event.preventDefault();
}

function wireKeyboard() {
  const canvas = $('screen');
  // The list's options, for assistive technology: the canvas's fallback content.
  canvas.replaceChildren(...elements.map((e, index) => {
    const option = document.createElement('div');
    option.id = `element-${index}`;
    option.setAttribute('role', 'option');
    option.textContent = e.name;
    return option;
  }));
  canvas.addEventListener('keydown', pictureKey);
  canvas.addEventListener('focus', () => {
    if (studio.selected < 0 && !studio.moveMode && studio.layout.length >= 26) choose(0);
    showHint();
  });
  // Leaving the list drops what was picked up, where it is.
  canvas.addEventListener('blur', () => {
    if (carried) drop();
    showHint();
  });
  for (const button of document.querySelectorAll('#nudges button')) {
    const { dx, dy } = /** @type {HTMLButtonElement} */ (button).dataset;
    button.addEventListener('click', (event) => {
      if (studio.selected < 0 || studio.moveMode) return;
      const size = /** @type {MouseEvent} */ (event).shiftKey ? 10 : 1;
      const index = studio.selected;
      attempt(() => moveSelection(Number(dx) * size, Number(dy) * size, true));
      announce(`${movingName(index)}: ${positionText(index)}`);
    });
  }
  const help = $('keys-help');
  $('show-keys').addEventListener('click', () => help.showModal());
  window.addEventListener('keydown', (event) => {
    const target = event.target;
    const typing = target instanceof HTMLInputElement || target instanceof HTMLSelectElement
      || target instanceof HTMLTextAreaElement;
    if (event.key !== '?' || typing || help.open) return;
    help.showModal();
    event.preventDefault();
  });
  showChosen();
}
