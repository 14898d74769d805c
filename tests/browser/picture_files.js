// Picture files for the tests, bombs among them: PNG files of one colour,
// PNG files of any declared size whose pixel data is zeros compressed as
// tightly as deflate allows, and JPEG files with their frame changed (as
// tests/picture_fixtures.cpp makes them).
// scripts/wasm-leg.sh makes its files with it too:
//   node tests/browser/picture_files.js grey WIDTH HEIGHT FILE
//   node tests/browser/picture_files.js grey-pixels PIXELS FILE
'use strict';
const fs = require('node:fs');
const zlib = require('node:zlib');

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xEDB88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// A PNG of 8-bit samples (colour type 6 RGBA, 0 grey) whose one IDAT
// chunk is that zlib stream.
function pngOf(width, height, colourType, zlibData) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, colourType, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlibData), chunk('IEND', Buffer.alloc(0))]);
}

// RGBA pixels (a Buffer of width * height * 4 bytes) as a PNG file's bytes.
function rgbaPng(width, height, pixels) {
  const raw = Buffer.alloc(height * (1 + width * 4));
  for (let y = 0; y < height; ++y) pixels.copy(raw, y * (1 + width * 4) + 1, y * width * 4, (y + 1) * width * 4);
  return pngOf(width, height, 6, zlib.deflateSync(raw));
}

// An RGBA picture of one colour (0xRRGGBBAA), as a PNG file's bytes.
function solidPng(width, height, rgba) {
  const row = Buffer.alloc(1 + width * 4);
  for (let x = 0; x < width; ++x) row.writeUInt32BE(rgba >>> 0, 1 + x * 4);
  return pngOf(width, height, 6, zlib.deflateSync(Buffer.concat(Array(height).fill(row))));
}

// A grey picture of one level, as a PNG file's bytes: a few kilobytes for
// tens of millions of pixels.
function greyPng(width, height, level) {
  const raw = Buffer.alloc(height * (1 + width), level);
  for (let y = 0; y < height; ++y) raw[y * (1 + width)] = 0;
  return pngOf(width, height, 0, zlib.deflateSync(raw, { level: 9 }));
}

// A grey picture of exactly that many pixels, of any shape: as high as
// the largest divisor of the count up to 1024, and as wide as the rest.
function greyPngOfPixels(pixels, level) {
  let height = Math.min(pixels, 1024);
  while (pixels % height !== 0) height -= 1;
  return { width: pixels / height, height, bytes: greyPng(pixels / height, height, level) };
}

// A PNG's signature and header alone, declaring width x height RGBA pixels.
function pngHeader(width, height) {
  return pngOf(width, height, 6, Buffer.alloc(0)).subarray(0, 33);
}

// A zlib stream of count zero bytes, two bits for every 258 of them: one
// dynamic block whose codes for a match of 258 at distance 1, a literal
// zero and the block's end are 0, 10 and 11.
function zerosZlib(count) {
  const out = [0x78, 0x01];
  let pending = 0;
  let filled = 0;
  const put = (value, length) => {
    for (let i = 0; i < length; ++i) {
      pending |= ((value >>> i) & 1) << filled;
      if (++filled === 8) {
        out.push(pending);
        pending = 0;
        filled = 0;
      }
    }
  };
  // Huffman codes go most significant bit first.
  const code = (value, length) => {
    for (let i = length - 1; i >= 0; --i) put(value >>> i, 1);
  };
  put(1, 1);
  put(2, 2);
  put(285 - 256, 5);
  put(0, 5);
  const order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1];
  put(order.length - 4, 4);
  for (const symbol of order) put(symbol <= 2 || symbol === 18 ? 2 : 0, 3);
  const zeroRun = (run) => {
    code(3, 2);
    put(run - 11, 7);
  };
  code(2, 2);
  zeroRun(138);
  zeroRun(117);
  code(2, 2);
  zeroRun(28);
  code(1, 2);
  code(1, 2);
  if (count > 0) code(0b10, 2);
  let left = count > 0 ? count - 1 : 0;
  for (; left >= 258; left -= 258) code(0b00, 2);
  for (; left > 0; --left) code(0b10, 2);
  code(0b11, 2);
  if (filled > 0) out.push(pending);
  // Adler-32 of zeros: A stays 1, B counts them.
  const adler = Buffer.alloc(4);
  adler.writeUInt32BE((((count % 65521) << 16) | 1) >>> 0);
  return Buffer.concat([Buffer.from(out), adler]);
}

// A PNG declaring width x height (RGBA, or grey for colour type 0) whose
// data inflates to zeros bytes.
function zerosPng(width, height, zeros, colourType = 6) {
  return pngOf(width, height, colourType, zerosZlib(zeros));
}

// Where a baseline JPEG's frame (SOF0) begins: its marker's FF.
function framePlace(jpeg) {
  for (let at = 2; at + 4 <= jpeg.length; at += 2 + jpeg.readUInt16BE(at + 2)) {
    if (jpeg[at + 1] === 0xC0) return at;
  }
  throw new Error('the JPEG has no baseline frame');
}

// A copy of the JPEG with its frame declaring another size.
function withFrameSize(jpeg, width, height) {
  const copy = Buffer.from(jpeg);
  const at = framePlace(copy);
  copy.writeUInt16BE(height, at + 5);
  copy.writeUInt16BE(width, at + 7);
  return copy;
}

// A copy of the JPEG with another start-of-frame marker (0xC9 arithmetic...).
function withFrameMarker(jpeg, marker) {
  const copy = Buffer.from(jpeg);
  copy[framePlace(copy) + 1] = marker;
  return copy;
}

if (require.main === module) {
  const words = process.argv.slice(2);
  if (words[0] === 'grey' && words.length === 4) {
    fs.writeFileSync(words[3], greyPng(Number(words[1]), Number(words[2]), 0x80));
  } else if (words[0] === 'grey-pixels' && words.length === 3) {
    fs.writeFileSync(words[2], greyPngOfPixels(Number(words[1]), 0x80).bytes);
  } else {
    console.error('usage: node picture_files.js grey WIDTH HEIGHT FILE | grey-pixels PIXELS FILE');
    process.exit(2);
  }
}

module.exports = { rgbaPng, solidPng, greyPng, greyPngOfPixels, zerosPng, pngHeader, withFrameSize, withFrameMarker };
