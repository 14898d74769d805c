// The gallery's files as the page reads them: every file of layouts/ says
// in both languages what it is and what it is for, and its settings reach
// the game without the comment lines, every entry as the file has it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { readGalleryFile, saidIn } from '../../web/page/edit/gallery_files.js';
import { textTables } from '../../web/page/texts/texts.js';

const folder = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'layouts');
const files = fs.readdirSync(folder).filter((name) => name.endsWith('.ini'));

test('each gallery file names itself and its purpose in every language of the page', () => {
  for (const file of files) {
    const layout = readGalleryFile(file, fs.readFileSync(path.join(folder, file), 'utf8'));
    for (const language of Object.keys(textTables)) {
      for (const key of ['name', 'for']) {
        assert.ok(layout.said.has(language === 'en' ? key : `${key}.${language}`), `${file}: ${key} in ${language}`);
      }
    }
    assert.notEqual(saidIn(layout, 'name', 'ru'), saidIn(layout, 'name', 'en'), file);
  }
});

test('a gallery file reaches the game as its entries, without its comment lines', () => {
  for (const file of files) {
    const text = fs.readFileSync(path.join(folder, file), 'utf8');
    const { settings } = readGalleryFile(file, text);
    const lines = (t) => t.split(/\r?\n/).filter(Boolean);
    assert.deepEqual(lines(settings), lines(text).filter((line) => !line.startsWith(';')), file);
    assert.ok(lines(settings).every((line) => /^(\[\w+\]|\w+=-?\d+)$/.test(line)), file);
  }
});
