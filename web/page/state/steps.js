// What one Undo step of the work holds: the layout, the clock's flag, the
// game state (the fixed clock among it), the designer's icons, the
// background and the locks. The screen, the settings file and the note of what was saved
// are the work too, but a choice of them is no edit to take back.

/** @param {Work} work @returns {WorkStep} */
export function stepOf(work) {
  return { layout: work.layout, showTime: work.showTime, game: work.game, icons: work.icons, backdrop: work.backdrop,
    locked: work.locked };
}

/** @param {readonly number[]} a @param {readonly number[]} b */
export function sameLayout(a, b) {
  return a.length === b.length && a.every((v, i) => v === b[i]);
}

/** @param {GameRecord} a @param {GameRecord} b */
export function sameGame(a, b) {
  const names = Object.keys(a);
  return names.length === Object.keys(b).length && names.every((name) => Object.hasOwn(b, name) && a[name] === b[name]);
}

/** @param {WorkStep} a @param {WorkStep} b */
export function sameStep(a, b) {
  return sameLayout(a.layout, b.layout) && a.showTime === b.showTime && sameGame(a.game, b.game)
    && a.icons === b.icons && a.backdrop === b.backdrop && a.locked.join() === b.locked.join();
}
