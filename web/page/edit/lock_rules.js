// What a lock means, apart from the page: the locked elements are named
// as the checker names them (their settings names without X and Y), and
// what a drag, a nudge, an alignment or a mend would move leaves them.

// The locks with one element's taken or removed, in the elements' order.
/** @param {readonly string[]} locked @param {string} key @param {boolean} lock @param {readonly { key: string }[]} elements */
export function withLock(locked, key, lock, elements) {
  const now = new Set(locked);
  if (lock) now.add(key);
  else now.delete(key);
  return elements.map((e) => e.key).filter((name) => now.has(name));
}

// The elements (by index) that may move: those not locked.
/** @param {readonly number[]} indices @param {readonly string[]} locked @param {readonly { key: string }[]} elements */
export function unlockedOf(indices, locked, elements) {
  return indices.filter((index) => !locked.includes(elements[index].key));
}

// The elements (by index) of a list that are locked.
/** @param {readonly number[]} indices @param {readonly string[]} locked @param {readonly { key: string }[]} elements */
export function lockedOf(indices, locked, elements) {
  return indices.filter((index) => locked.includes(elements[index].key));
}
