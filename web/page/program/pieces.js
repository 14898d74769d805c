// The start-up's work in pieces, each in a task of its own, so that the
// page goes on painting and answering while the program starts: no piece
// holds the main thread for long.

// Resolves in a new task: the browser's scheduler where it has one, else
// a message to the page itself (a timer would wait 4 ms after a few).
/** @returns {Promise<void>} */
export function nextTask() {
  const { scheduler } = /** @type {{ scheduler?: { yield?: () => Promise<void> } }} */ (globalThis);
  if (scheduler?.yield) return scheduler.yield();
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

// Calls `more` until it answers false, starting a new task whenever one has
// taken `budget` milliseconds.
/** @param {() => boolean} more @param {number} budget */
export async function untilDone(more, budget) {
  let until = performance.now() + budget;
  while (more()) {
    if (performance.now() >= until) {
      await nextTask();
      until = performance.now() + budget;
    }
  }
}
