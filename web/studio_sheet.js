// Kelvo Studio's sheet: the live layout at every listed screen side by
// side, each picture presented by the plugin in the live session (its
// screen switched for one frame and back), with the checker's faults at
// that screen marked. Choosing one makes the page edit at that screen.

// Each picture is this wide on the sheet, its height as the screen's.
const sheetCellWidth = 280;

// The frame at its full size passes through one canvas, kept between cells.
const sheetState = { next: 0, timer: 0, full: document.createElement('canvas') };

// One listed screen's picture: the screen switched, a frame presented,
// its pixels scaled into the cell, and the live screen given back.
function drawSheetCell(canvas, screen) {
  const live = studio.screen;
  step('screen', String(screen.width), String(screen.height));
  try {
    step('frame');
    const width = Module._studioFrameWidth();
    const height = Module._studioFrameHeight();
    const full = sheetState.full;
    full.width = width;
    full.height = height;
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, Module._studioFramePixels(), width * height * 4);
    full.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    const context = canvas.getContext('2d');
    context.imageSmoothingQuality = 'high';
    context.drawImage(full, 0, 0, canvas.width, canvas.height);
  } finally {
    step('screen', String(live[0]), String(live[1]));
  }
}

// The faults at a screen, drawn over its picture: an overlap's common
// part, or the box of an element that leaves the screen.
function markSheetCell(canvas, screen, findings) {
  const context = canvas.getContext('2d');
  const scale = canvas.width / screen.width;
  context.strokeStyle = '#ff4040';
  context.lineWidth = 1;
  const seen = new Set();
  for (const f of findings) {
    const b = f.area || f.boxes[0];
    const key = `${b.x} ${b.y} ${b.width} ${b.height}`;
    if (seen.has(key)) continue;
    seen.add(key);
    context.strokeRect(Math.floor(b.x * scale) + 0.5, Math.floor(b.y * scale) + 0.5,
      Math.max(Math.ceil(b.width * scale), 1), Math.max(Math.ceil(b.height * scale), 1));
  }
}

// The cells are drawn one at a time, so that the page answers between.
function drawSheet() {
  const report = findingsState.report;
  const cells = $('sheet-cells');
  clearTimeout(sheetState.timer);
  if (!report) {
    cells.replaceChildren();
    $('sheet-summary').textContent = $('findings-summary').textContent;
    return;
  }
  $('sheet-summary').textContent = texts.findingsSummary(report);
  cells.replaceChildren(...report.screens.map((screen) => {
    const faults = report.findings.filter((f) => f.fault && f.screen.name === screen.name);
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'sheet-cell';
    button.dataset.screen = screen.name;
    const here = screen.width === studio.screen[0] && screen.height === studio.screen[1];
    button.classList.toggle('here', here);
    button.classList.toggle('faulty', faults.length > 0);
    const canvas = document.createElement('canvas');
    canvas.width = sheetCellWidth;
    canvas.height = Math.max(1, Math.round((sheetCellWidth * screen.height) / screen.width));
    const caption = document.createElement('span');
    caption.textContent = texts.sheetCaption(screen.name, faults.length, here);
    button.append(canvas, caption);
    button.addEventListener('click', () => {
      $('sheet').close();
      setScreen(screen.width, screen.height);
    });
    return button;
  }));
  sheetState.next = 0;
  const drawNext = () => attempt(() => {
    const button = /** @type {HTMLButtonElement | undefined} */ (cells.children[sheetState.next]);
    if (!button) {
      // The live frame again, so that the page shows and traces what the game shows.
      redraw();
      return;
    }
    const screen = report.screens[sheetState.next++];
    const canvas = button.querySelector('canvas');
    drawSheetCell(canvas, screen);
    markSheetCell(canvas, screen, report.findings.filter((f) => f.fault && f.screen.name === screen.name));
    button.dataset.drawn = '1';
    sheetState.timer = setTimeout(drawNext, 0);
  });
  sheetState.timer = setTimeout(drawNext, 0);
}

function openSheet() {
  // The sheet shows the latest layout: a check still waiting runs now.
  showFindings();
  $('sheet').showModal();
  drawSheet();
}

function wireSheet() {
  $('open-sheet').addEventListener('click', () => attempt(openSheet));
  // Closed while drawing: the live frame again.
  $('sheet').addEventListener('close', () => {
    clearTimeout(sheetState.timer);
    attempt(redraw);
  });
}
