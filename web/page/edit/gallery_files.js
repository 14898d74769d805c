// The gallery's layouts: the settings files of layouts/, which the build
// puts into the page as they are (web/assemble_page.mjs). Each starts with
// comment lines `; KEY: VALUE` saying what it is: `name` and `for` (what
// it is for) in English, `name.ru` and `for.ru` in Russian, and `clean at`,
// the listed screens at which the checker finds it clean, which a test
// holds it to (tests/gallery_test.cpp); the page runs the checker itself.

/** @typedef {{ file: string, said: Map<string, string>, settings: string }} GalleryLayout */

// A file by its name and text: what its comment lines say, and its
// settings without them, so that a layout taken from the gallery and then
// edited never carries a comment that no longer holds.
/** @param {string} file @param {string} text @returns {GalleryLayout} */
export function readGalleryFile(file, text) {
  const said = new Map();
  for (const line of text.split(/\r?\n/)) {
    if (!line.startsWith(';')) break;
    const found = /^;\s*([a-z]+(?:\.[a-z]+| at)?):\s*(.*)$/.exec(line);
    if (found) said.set(found[1], found[2].trim());
  }
  return { file, said, settings: text.replace(/^;.*(\r?\n|$)/gm, '') };
}

// What the file says under a key in the page's language, else in English.
/** @param {GalleryLayout} layout @param {string} key @param {string} language */
export function saidIn(layout, key, language) {
  return layout.said.get(`${key}.${language}`) ?? layout.said.get(key) ?? '';
}
