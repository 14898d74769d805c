// node assemble_page.mjs ZOPFLI PAGE STYLE PAGE_SCRIPT ZIP_SCRIPT PROGRAM_SCRIPT PROGRAM_WASM GALLERY OUTPUT
// Kelvo Studio's one file: the style sheet, the page's script and the
// gallery's settings files (every *.ini of the GALLERY folder, by name, as
// a JSON block the script reads) in the page, the zip library deflated and
// in base64, which the page loads on its first pack (web/page/edit/pack.js),
// then the program's script, which the page starts once it has painted
// (web/page/program/module.js), with its WebAssembly deflated in it
// (web/program_wasm.js). Zopfli's deflate is some 5% smaller than
// zlib's best, and a web server's gzip cannot shrink it further.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [zopfli, page, style, pageScript, zipScript, programScript, programWasm, gallery, output] = process.argv.slice(2);
const read = (file) => fs.readFileSync(file, 'utf8');
const deflated = (file) => execFileSync(zopfli, ['--deflate', '-c', file], { maxBuffer: 1 << 26 }).toString('base64');
const wasm = deflated(programWasm);
const program = read(programScript);
const placeholder = 'KELVO_PROGRAM_WASM';
if (program.split(placeholder).length !== 2) throw new Error(`${programScript}: no single ${placeholder} to fill`);
for (const [file, text] of [[pageScript, read(pageScript)], [programScript, program]]) {
  if (/<\/script/i.test(text)) throw new Error(`${file} holds </script, which would end it in the page`);
}
const galleryFiles = fs.readdirSync(gallery).filter((name) => name.endsWith('.ini')).sort()
  .map((name) => ({ name, text: read(path.join(gallery, name)) }));
// < escaped, so that no text ends the script element early.
const galleryJson = JSON.stringify(galleryFiles, null, 1).replace(/</g, '\\u003c');
const parts = {
  '<!-- gallery -->': `<script type="application/json" id="gallery-files">${galleryJson}</script>`,
  '<!-- style -->': `<style>\n${read(style)}</style>`,
  '<!-- script -->': `<script>\n${read(pageScript)}</script>`,
  '<!-- zip library -->': `<script type="text/plain" id="zip-library">${deflated(zipScript)}</script>`,
  '<!-- program -->': `<script type="text/plain" id="program">\n${program.replace(placeholder, wasm)}</script>`,
};
let html = read(page);
for (const [mark, part] of Object.entries(parts)) {
  if (html.split(mark).length !== 2) throw new Error(`${page}: no single ${mark}`);
  html = html.replace(mark, () => part);
}
fs.writeFileSync(output, html);
