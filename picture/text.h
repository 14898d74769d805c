// Text on the canvas, in one font on every platform: DejaVu Sans Mono,
// embedded in the program and rasterised by stb_truetype, so that a picture
// is the same byte for byte natively, under Wine and in the browser.
#pragma once

#include <cstdint>
#include <string>

#include "canvas.h"

namespace picture {

// Text whose bytes are Windows-1251. (x, y) is rounded to the nearest pixel
// and is the top-left of the line box: the font's ascender line lies on row y
// and the baseline on row y + ascender (see textAscender). '\n' starts a new
// line one line height lower. pixelSize is the font's em in pixels; pens
// advance by whole pixels (the advance rounded to nearest). Antialiased
// coverage scales the colour's alpha. Control bytes draw nothing and take no
// room; a character the font lacks draws as its empty box. pixelSize <= 0
// draws nothing.
void drawText(Image& dst, const std::string& text, float x, float y,
              uint32_t argb, int pixelSize);

// The rectangle drawText lays the text out in: from the rounded (x, y), as
// wide as its widest line and one line height per line. False, with the
// rectangle untouched, when drawText would draw nothing.
bool textArea(const std::string& text, float x, float y, uint32_t argb, int pixelSize, int& left, int& top,
              int& width, int& height);

// Width in pixels of the widest line of `text` as drawText would lay it out.
int measureTextWidth(const std::string& text, int pixelSize);
// Distance in pixels from the top of the line box to the baseline: the font's
// ascender rounded up.
int textAscender(int pixelSize);
// Distance between the tops of two consecutive lines: the font's ascender,
// descender and line gap, rounded to the nearest pixel.
int textLineHeight(int pixelSize);

// Whether the font has a glyph of its own for the Windows-1251 byte, not
// its empty box: the build keeps the code page's glyphs alone.
bool fontDraws(uint8_t byte);

// Unicode code point of a Windows-1251 byte (0x98, which has none, maps to
// U+FFFD).
uint32_t cp1251ToUnicode(uint8_t byte);

}  // namespace picture
