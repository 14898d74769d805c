#include "text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#if __has_include(<stb/stb_truetype.h>)
#include <stb/stb_truetype.h>
#else
#include <stb_truetype.h>
#endif

#include "embedded_font.h"
#include "pixels.h"

namespace picture {

namespace {

// Unicode of the Windows-1251 bytes 0x80-0xBF; from 0xC0 the alphabet runs
// in Unicode's order.
const uint16_t cp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

struct Glyph {
    bool drawn = false;  // false for control bytes: no ink, no advance
    int left = 0;        // bitmap offset from the pen
    int top = 0;         // rows above the baseline
    int width = 0;
    int rows = 0;
    int advance = 0;     // whole pixels
    std::vector<uint8_t> coverage;
};

// Everything of one pixel size, rasterised once: the text's bytes are
// Windows-1251, so 256 glyphs cover every string.
struct SizedFont {
    int pixelSize = 0;
    int ascender = 0;
    int lineHeight = 0;
    std::array<bool, 256> ready{};
    std::array<Glyph, 256> glyphs;
};

// The embedded face and its sizes, for the whole process (the simulator
// draws on one thread).
class Font {
public:
    Font() {
        const int offset = stbtt_GetFontOffsetForIndex(embeddedFont, 0);
        valid = offset >= 0 && stbtt_InitFont(&info, embeddedFont, offset) != 0;
        if (!valid) return;
        const unsigned char* head = info.data + info.head;
        unitsPerEm = (head[18] << 8) | head[19];
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        valid = unitsPerEm > 0;
    }

    // Null when the font could not be read or the size is not positive.
    SizedFont* sized(int pixelSize) {
        if (!valid || pixelSize <= 0) return nullptr;
        std::unique_ptr<SizedFont>& entry = sizes[pixelSize];
        if (!entry) {
            entry = std::make_unique<SizedFont>();
            entry->pixelSize = pixelSize;
            // Font units to pixels in integers, so every platform agrees.
            const long long size = pixelSize, em = unitsPerEm;
            entry->ascender = static_cast<int>((ascent * size + em - 1) / em);
            entry->lineHeight =
                static_cast<int>(((ascent - descent + lineGap) * size + em / 2) / em);
        }
        return entry.get();
    }

    const Glyph& glyph(SizedFont& font, uint8_t byte) {
        Glyph& g = font.glyphs[byte];
        if (font.ready[byte]) return g;
        font.ready[byte] = true;
        const uint32_t codepoint = cp1251ToUnicode(byte);
        if (codepoint < 0x20) return g;
        g.drawn = true;
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        int advanceWidth = 0, leftBearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advanceWidth, &leftBearing);
        const long long em = unitsPerEm;
        g.advance = static_cast<int>((advanceWidth * static_cast<long long>(font.pixelSize) + em / 2) / em);
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(font.pixelSize));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
        if (x1 <= x0 || y1 <= y0) return g;
        g.left = x0;
        g.top = -y0;
        g.width = x1 - x0;
        g.rows = y1 - y0;
        g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0);
        stbtt_MakeGlyphBitmap(&info, g.coverage.data(), g.width, g.rows, g.width, scale, scale,
                              index);
        return g;
    }

    bool hasGlyph(uint8_t byte) const {
        return valid && stbtt_FindGlyphIndex(&info, static_cast<int>(cp1251ToUnicode(byte))) != 0;
    }

private:
    stbtt_fontinfo info{};
    bool valid = false;
    int unitsPerEm = 0;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    std::map<int, std::unique_ptr<SizedFont>> sizes;
};

Font& font() {
    static Font instance;
    return instance;
}

// Blends one glyph's coverage with its pen at (penX, baseline), clipped to
// the image.
void blendGlyph(Image& dst, const Glyph& g, int penX, int baseline, uint32_t argb) {
    const int gx = penX + g.left;
    const int gy = baseline - g.top;
    const int c0 = std::max(0, -gx), c1 = std::min(g.width, dst.width - gx);
    const int r0 = std::max(0, -gy), r1 = std::min(g.rows, dst.height - gy);
    dst.drawn = joined(dst.drawn, boxBetween(gx + c0, gy + r0, gx + c1, gy + r1));
    const uint32_t cr = channelR(argb), cg = channelG(argb), cb = channelB(argb), ca = channelA(argb);
    for (int r = r0; r < r1; ++r) {
        const uint8_t* coverage = &g.coverage[static_cast<size_t>(r) * g.width];
        uint8_t* row = &dst.rgba[static_cast<size_t>(gy + r) * dst.width * 4];
        for (int c = c0; c < c1; ++c) {
            if (coverage[c] == 0) continue;
            blendAt(row + static_cast<size_t>(gx + c) * 4, cr, cg, cb, mul255(coverage[c], ca));
        }
    }
}

// Walks the text's glyphs from the anchor's pixel: each inked one with
// its pen position and baseline, a newline back to the anchor's column.
template <typename Visit>
void eachGlyph(Font& f, SizedFont& sized, const std::string& text, int ox, int oy, Visit visit) {
    int penX = ox;
    int baseline = oy + sized.ascender;
    for (char ch : text) {
        if (ch == '\n') {
            penX = ox;
            baseline += sized.lineHeight;
            continue;
        }
        const Glyph& g = f.glyph(sized, static_cast<uint8_t>(ch));
        if (!g.drawn) continue;
        visit(g, penX, baseline);
        penX += g.advance;
    }
}

}  // namespace

uint32_t cp1251ToUnicode(uint8_t byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return 0x0410u + (byte - 0xC0u);
    return cp1251High[byte - 0x80];
}

int textAscender(int pixelSize) {
    Font& f = font();
    const SizedFont* sized = f.sized(pixelSize);
    return sized ? sized->ascender : 0;
}

bool fontDraws(uint8_t byte) {
    return font().hasGlyph(byte);
}

int textLineHeight(int pixelSize) {
    Font& f = font();
    const SizedFont* sized = f.sized(pixelSize);
    return sized ? sized->lineHeight : 0;
}

int measureTextWidth(const std::string& text, int pixelSize) {
    Font& f = font();
    SizedFont* sized = f.sized(pixelSize);
    if (!sized) return 0;
    int widest = 0, pen = 0;
    for (char ch : text) {
        if (ch == '\n') {
            widest = std::max(widest, pen);
            pen = 0;
            continue;
        }
        pen += f.glyph(*sized, static_cast<uint8_t>(ch)).advance;
    }
    return std::max(widest, pen);
}

bool textArea(const std::string& text, float x, float y, uint32_t argb, int pixelSize, int& left, int& top,
              int& width, int& height) {
    if (text.empty() || channelA(argb) == 0) return false;
    if (!(std::fabs(x) < 1e8f) || !(std::fabs(y) < 1e8f)) return false;
    Font& f = font();
    SizedFont* sized = f.sized(pixelSize);
    if (!sized) return false;
    const int widest = measureTextWidth(text, pixelSize);
    if (widest <= 0) return false;
    const int ox = static_cast<int>(std::floor(x + 0.5f));
    const int oy = static_cast<int>(std::floor(y + 0.5f));
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // The line boxes, and every pixel a glyph inks beyond them: an
    // underscore or a descender reaches below its line.
    Box area{ox, oy, widest, sized->lineHeight * lines};
    eachGlyph(f, *sized, text, ox, oy, [&](const Glyph& g, int penX, int baseline) {
        area = joined(area, Box{penX + g.left, baseline - g.top, g.width, g.rows});
    });
    left = area.x;
    top = area.y;
    width = area.width;
    height = area.height;
    return true;
}

void drawText(Image& dst, const std::string& text, float x, float y, uint32_t argb, int pixelSize) {
    if (text.empty() || channelA(argb) == 0 || !validImage(dst)) return;
    // Anchors this far out are off-screen anyway; rejecting them keeps the
    // pixel arithmetic in int range.
    if (!(std::fabs(x) < 1e8f) || !(std::fabs(y) < 1e8f)) return;
    const int ox = static_cast<int>(std::floor(x + 0.5f));
    const int oy = static_cast<int>(std::floor(y + 0.5f));
    Font& f = font();
    SizedFont* sized = f.sized(pixelSize);
    if (!sized) return;
    eachGlyph(f, *sized, text, ox, oy,
              [&](const Glyph& g, int penX, int baseline) { blendGlyph(dst, g, penX, baseline, argb); });
}

}  // namespace picture
