// node assemble_page.mjs PAGE STYLE PAGE_SCRIPT PROGRAM_SCRIPT PROGRAM_WASM OUTPUT
// Kelvo Studio's one file: the style sheet and the page's script in the
// page, then the program's script, which the page starts once it has
// painted (web/page/program/module.js), with its WebAssembly deflated in
// it (web/program_wasm.js).
import fs from 'node:fs';
import zlib from 'node:zlib';

const [page, style, pageScript, programScript, programWasm, output] = process.argv.slice(2);
const read = (file) => fs.readFileSync(file, 'utf8');
const wasm = zlib.deflateRawSync(fs.readFileSync(programWasm), { level: 9, memLevel: 9 }).toString('base64');
const program = read(programScript);
const placeholder = 'KELVO_PROGRAM_WASM';
if (program.split(placeholder).length !== 2) throw new Error(`${programScript}: no single ${placeholder} to fill`);
for (const [file, text] of [[pageScript, read(pageScript)], [programScript, program]]) {
  if (/<\/script/i.test(text)) throw new Error(`${file} holds </script, which would end it in the page`);
}
const parts = {
  '<!-- style -->': `<style>\n${read(style)}</style>`,
  '<!-- script -->': `<script>\n${read(pageScript)}</script>`,
  '<!-- program -->': `<script type="text/plain" id="program">\n${program.replace(placeholder, wasm)}</script>`,
};
let html = read(page);
for (const [mark, part] of Object.entries(parts)) {
  if (html.split(mark).length !== 2) throw new Error(`${page}: no single ${mark}`);
  html = html.replace(mark, () => part);
}
fs.writeFileSync(output, html);
