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

function announce(text) {
  $('announce').textContent = text;
}

function positionText(index) {
  const e = elements[index];
  return texts.position(studio.layout[e.entry], studio.layout[e.entry + 1]);
}

function showHint() {
  $('move-note').hidden = !studio.moveMode;
  // At most two lines in a narrow window, so that the picture stays put.
  let hint = texts.hintMouse;
  if (studio.moveMode) hint = texts.hintMove;
  else if (carried) hint = texts.hintCarried;
  else if (document.activeElement === $('screen')) hint = texts.hintList;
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
  announce(texts.announceChosen(elements[index].name, positionText(index)));
}

function pickUp() {
  if (studio.layout.length < 26) return;
  if (studio.selected < 0) choose(0);
  const index = studio.selected;
  carried = { index, layout: studio.layout.slice() };
  announce(texts.announcePickedUp(movingName(index), positionText(index)));
  showOutline();
  showHint();
}

function moveCarried(dx, dy) {
  attempt(() => moveSelection(dx, dy, false));
  announce(texts.announceMoved(movingName(carried.index), positionText(carried.index)));
}

// The move as one step of the history.
function drop() {
  const { index } = carried;
  carried = null;
  rememberLayout();
  announce(texts.announceDropped(movingName(index), positionText(index)));
  showOutline();
  showHint();
}

function putBackCarried() {
  const { index, layout } = carried;
  carried = null;
  attempt(() => applyLayout(layout, false));
  announce(texts.announcePutBack(elements[index].name, positionText(index)));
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
    announce(texts.announceMoved(elements[0].name, positionText(0)));
  } else if (event.key === 'Enter') {
    attempt(() => saveMovePosition(scaleX(studio.layout[0]), scaleY(studio.layout[1])));
    announce(texts.announceSaved(positionText(0)));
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

// The list's options, for assistive technology: the canvas's fallback content.
function showElementOptions() {
  $('screen').replaceChildren(...elements.map((e, index) => {
    const option = document.createElement('div');
    option.id = `element-${index}`;
    option.setAttribute('role', 'option');
    option.textContent = e.name;
    return option;
  }));
}

function wireKeyboard() {
  const canvas = $('screen');
  showElementOptions();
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
      announce(texts.announceMoved(movingName(index), positionText(index)));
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
