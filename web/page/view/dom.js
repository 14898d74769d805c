// The page's elements by id, of their kind where types.d.ts names it.
export const $ = /** @type {ElementById} */ ((/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id)));

// A file handed out of the page as a download.
/** @param {BlobPart} bytes @param {string} name @param {string} type */
export function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}
