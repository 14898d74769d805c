#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "picture/canvas.h"
#include "picture/placeholder_icons.h"
#include "picture/picture_reader.h"
#include "picture/png_file.h"
#include "picture/text.h"

namespace fs = std::filesystem;
using picture::Image;

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba rgbaOf(uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255),
            static_cast<int>(argb & 255), static_cast<int>(argb >> 24)};
}

// The documented formula, in floating point: round(src * a + dst * (1 - a)).
int expectedChannel(int src, int dst, int alpha) {
    const double a = alpha / 255.0;
    return static_cast<int>(std::lround(src * a + dst * (1.0 - a)));
}

uint32_t expectedOverOpaque(uint32_t src, uint32_t dst) {
    const Rgba s = rgbaOf(src), d = rgbaOf(dst);
    return 0xFF000000u | (static_cast<uint32_t>(expectedChannel(s.r, d.r, s.a)) << 16) |
           (static_cast<uint32_t>(expectedChannel(s.g, d.g, s.a)) << 8) |
           static_cast<uint32_t>(expectedChannel(s.b, d.b, s.a));
}

int countPixels(const Image& img, uint32_t argb) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += picture::pixelAt(img, x, y) == argb;
    return n;
}

struct InkBox {
    int count = 0;
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
};

InkBox inkDifferentFrom(const Image& img, uint32_t background) {
    InkBox box;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (picture::pixelAt(img, x, y) == background) continue;
            ++box.count;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() /
                ("kelvo_canvas_test_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

// ---------------------------------------------------------------- background

TEST(MakeScreen, RowsFollowTheDocumentedGradient) {
    const Image screen = picture::makeScreen(640, 480);
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 480);
    ASSERT_EQ(screen.rgba.size(), 640u * 480u * 4u);
    struct Row {
        int y;
        uint32_t argb;
    };
    const Row rows[] = {
        {0, 0xFF3C6EB4},    // 60,110,180
        {10, 0xFF4071B6},   // 64,113,182
        {239, 0xFFA9C7E5},  // 169,199,229
        {240, 0xFF748054},  // 116,128,84
        {479, 0xFF414F2F},  // 65,79,47
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.y);
        EXPECT_EQ(picture::screenColourAt(480, r.y), r.argb);
        EXPECT_EQ(picture::pixelAt(screen, 0, r.y), r.argb);
        EXPECT_EQ(picture::pixelAt(screen, 639, r.y), r.argb);
    }
    EXPECT_EQ(picture::makeScreen(640, 480).rgba, screen.rgba) << "must be deterministic";
    EXPECT_EQ(picture::makeScreen(0, 10).rgba.size(), 0u);
    EXPECT_EQ(picture::makeScreen(10, -1).width, 0);
}

// ------------------------------------------------------------------ blending

TEST(Blend, PanelPixelOverScreenMatchesFormula) {
    Image screen = picture::makeScreen(640, 480);
    picture::drawBox(screen, 0, 0, 100, 50, 0x96000000);
    // Row 10 is 64,113,182; black at 150/255 keeps 105/255 of it.
    EXPECT_EQ(picture::pixelAt(screen, 5, 10), 0xFF1A2F4B);  // 26,47,75
    EXPECT_EQ(picture::pixelAt(screen, 5, 10), expectedOverOpaque(0x96000000, 0xFF4071B6));
    EXPECT_EQ(picture::pixelAt(screen, 100, 10), 0xFF4071B6) << "right of the box untouched";
}

TEST(Blend, EveryAlphaOverOpaqueMatchesFormula) {
    const uint32_t sources[] = {0x00FFFFFF, 0x00000000, 0x00FF8000, 0x001234AB};
    const uint32_t destinations[] = {0xFF000000, 0xFFFFFFFF, 0xFF3C6EB4, 0xFF7F8081};
    for (uint32_t src : sources) {
        for (uint32_t dst : destinations) {
            for (uint32_t a = 0; a <= 255; ++a) {
                const uint32_t colour = (a << 24) | src;
                Image img = picture::makeImage(1, 1, dst);
                picture::blendPixel(img, 0, 0, colour);
                ASSERT_EQ(picture::pixelAt(img, 0, 0), expectedOverOpaque(colour, dst))
                    << std::hex << "src " << colour << " dst " << dst;
            }
        }
    }
}

TEST(Blend, OpaqueOverwritesAndTransparentKeeps) {
    struct Case {
        uint32_t dst, src, expected;
    };
    const Case cases[] = {
        {0xFF3C6EB4, 0xFF123456, 0xFF123456},  // opaque overwrites exactly
        {0x00000000, 0xFF123456, 0xFF123456},
        {0x40ABCDEF, 0xFFFEDCBA, 0xFFFEDCBA},
        {0xFF3C6EB4, 0x00FFFFFF, 0xFF3C6EB4},  // alpha 0 changes nothing
        {0x00000000, 0x00FFFFFF, 0x00000000},
        {0x00000000, 0x80FF0000, 0x80FF0000},  // over transparent keeps the colour
        {0x00000000, 0x01204060, 0x01204060},
    };
    for (const Case& c : cases) {
        Image img = picture::makeImage(3, 3, c.dst);
        picture::drawBox(img, 0, 0, 3, 3, c.src);
        EXPECT_EQ(picture::pixelAt(img, 1, 1), c.expected) << std::hex << c.src << " over " << c.dst;
    }
}

TEST(Blend, OverTranslucentDestinationCombinesAlpha) {
    Image img = picture::makeImage(1, 1, 0x80FFFFFF);
    picture::blendPixel(img, 0, 0, 0x80000000);
    const Rgba p = rgbaOf(picture::pixelAt(img, 0, 0));
    // outA = 128 + 128 * 127/255 = 191.75; colour = 255 * 128*127/255 / (191.75 * 255) ~ 85.
    EXPECT_EQ(p.a, 192);
    EXPECT_EQ(p.r, 85);
    EXPECT_EQ(p.g, 85);
    EXPECT_EQ(p.b, 85);
}

// -------------------------------------------------------------- bordered box

TEST(BorderedBox, BorderAndFillAtExactPixels) {
    const uint32_t bg = 0xFF000000, fill = 0xFF00FF00, border = 0xFFFF0000;
    Image img = picture::makeImage(20, 20, bg);
    picture::drawBorderedBox(img, 2, 3, 10, 8, fill, 2, border);  // covers x 2..11, y 3..10
    struct Probe {
        int x, y;
        uint32_t expected;
    };
    const Probe probes[] = {
        {2, 3, border},   {11, 3, border}, {2, 10, border}, {11, 10, border},  // corners
        {3, 4, border},   {10, 9, border}, {6, 3, border},  {6, 4, border},    // 2 px deep
        {2, 6, border},   {3, 6, border},  {10, 6, border}, {11, 6, border},
        {4, 5, fill},     {9, 8, fill},    {6, 6, fill},    {4, 8, fill},      // inner area
        {1, 3, bg},       {12, 3, bg},     {2, 2, bg},      {2, 11, bg},       // just outside
        {12, 11, bg},     {0, 0, bg},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(picture::pixelAt(img, p.x, p.y), p.expected) << "at " << p.x << "," << p.y;
    EXPECT_EQ(countPixels(img, fill), 6 * 4);
    EXPECT_EQ(countPixels(img, border), 10 * 8 - 6 * 4);
}

TEST(BorderedBox, TranslucentBorderIsBlendedOnceOverTheFill) {
    const uint32_t bg = 0xFF204060, fill = 0x96000000, border = 0x80FFFFFF;
    Image img = picture::makeImage(12, 12, bg);
    picture::drawBorderedBox(img, 1, 1, 10, 10, fill, 1, border);
    const uint32_t filled = expectedOverOpaque(fill, bg);
    const uint32_t bordered = expectedOverOpaque(border, filled);
    const int corners[][2] = {{1, 1}, {10, 1}, {1, 10}, {10, 10}};
    for (const auto& c : corners) EXPECT_EQ(picture::pixelAt(img, c[0], c[1]), bordered);
    EXPECT_EQ(picture::pixelAt(img, 5, 1), bordered);
    EXPECT_EQ(picture::pixelAt(img, 1, 5), bordered);
    EXPECT_EQ(picture::pixelAt(img, 5, 5), filled);
    EXPECT_EQ(picture::pixelAt(img, 0, 5), bg);
}

TEST(BorderedBox, BorderWiderThanHalfCoversEverythingOnce) {
    Image img = picture::makeImage(10, 10, 0xFF000000);
    picture::drawBorderedBox(img, 2, 2, 5, 3, 0xFF00FF00, 4, 0x80FFFFFF);
    const uint32_t expected = expectedOverOpaque(0x80FFFFFF, 0xFF00FF00);
    EXPECT_EQ(countPixels(img, expected), 15);
    EXPECT_EQ(countPixels(img, 0xFF000000), 100 - 15);
}

TEST(BorderedBox, NoBorderMeansPlainFill) {
    for (int border : {0, -3}) {
        Image img = picture::makeImage(8, 8, 0xFF000000);
        picture::drawBorderedBox(img, 1, 1, 4, 4, 0xFF00FF00, border, 0xFFFF0000);
        EXPECT_EQ(countPixels(img, 0xFF00FF00), 16);
        EXPECT_EQ(countPixels(img, 0xFFFF0000), 0);
    }
}

// ------------------------------------------------------------- empty shapes

TEST(EmptyRect, NonPositiveSizeDrawsNothing) {
    const Image texture = picture::makeImage(4, 4, 0xFFFFFFFF);
    const int sizes[][2] = {{0, 5}, {5, 0}, {-3, 5}, {5, -3}, {-1, -1}, {0, 0}, {INT_MIN, 4}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
        const Image before = picture::makeScreen(32, 32);
        Image img = before;
        picture::drawBox(img, 4, 4, s[0], s[1], 0xFFFF0000);
        picture::drawBorderedBox(img, 4, 4, s[0], s[1], 0xFFFF0000, 1, 0xFF00FF00);
        picture::drawTexture(img, texture, 4, 4, s[0], s[1], 0xFFFFFFFF);
        EXPECT_EQ(img.rgba, before.rgba);
    }
}

TEST(EmptyRect, OtherInputsThatDrawNothing) {
    const Image before = picture::makeScreen(32, 32);
    Image img = before;
    picture::drawTexture(img, Image{}, 0, 0, 16, 16, 0xFFFFFFFF);
    picture::drawTexture(img, picture::makeImage(2, 2, 0xFFFFFFFF), 0, 0, 16, 16, 0x00FFFFFF);
    picture::drawText(img, "Kelvo", 2, 2, 0xFFFFFFFF, 0);
    picture::drawText(img, "Kelvo", 2, 2, 0xFFFFFFFF, -14);
    picture::drawText(img, "Kelvo", 2, 2, 0x00FFFFFF, 14);
    picture::drawText(img, "", 2, 2, 0xFFFFFFFF, 14);
    picture::drawText(img, "Kelvo", 40, 2, 0xFFFFFFFF, 14);    // right of the image
    picture::drawText(img, "Kelvo", -200, 2, 0xFFFFFFFF, 14);  // left of the image
    picture::drawText(img, "Kelvo", 2, -100, 0xFFFFFFFF, 14);  // above it
    EXPECT_EQ(img.rgba, before.rgba);

    Image empty;  // drawing into nothing must not crash
    picture::drawBox(empty, 0, 0, 4, 4, 0xFFFFFFFF);
    picture::drawText(empty, "x", 0, 0, 0xFFFFFFFF, 14);
    picture::blendPixel(empty, 0, 0, 0xFFFFFFFF);
    EXPECT_TRUE(empty.rgba.empty());
}

// ----------------------------------------------------------------- clipping

TEST(Clipping, BoxesPartlyOffScreenCoverOnlyTheIntersection) {
    struct Case {
        int x, y, w, h;
        int expectedArea;
    };
    const Case cases[] = {
        {-5, -5, 10, 10, 25},
        {15, 15, 10, 10, 25},
        {-100, 2, 105, 3, 15},
        {18, -3, 100, 100, 2 * 20},
        {-5, -5, INT_MAX, INT_MAX, 400},
        {INT_MAX - 2, 0, 10, 10, 0},
        {0, INT_MAX - 1, 10, 10, 0},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0},
        {-10, 0, 10, 5, 0},  // ends exactly at the left edge
        {20, 0, 4, 4, 0},    // starts exactly at the right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) +
                     "x" + std::to_string(c.h));
        Image img = picture::makeImage(20, 20, 0xFF000000);
        picture::drawBox(img, c.x, c.y, c.w, c.h, 0xFFFF0000);
        EXPECT_EQ(countPixels(img, 0xFFFF0000), c.expectedArea);

        Image bordered = picture::makeImage(20, 20, 0xFF000000);
        picture::drawBorderedBox(bordered, c.x, c.y, c.w, c.h, 0xFFFF0000, 2, 0xFFFF0000);
        EXPECT_EQ(countPixels(bordered, 0xFFFF0000), c.expectedArea);

        Image textured = picture::makeImage(20, 20, 0xFF000000);
        if (c.w < 100000 && c.h < 100000)  // a texture over a billion pixels would only be slow
            picture::drawTexture(textured, picture::makeImage(3, 3, 0xFFFF0000), c.x, c.y, c.w, c.h,
                             0xFFFFFFFF);
        else
            picture::drawBox(textured, c.x, c.y, c.w, c.h, 0xFFFF0000);
        EXPECT_EQ(countPixels(textured, 0xFFFF0000), c.expectedArea);
    }
}

TEST(Clipping, TextAcrossTheEdgesStaysInside) {
    const float anchors[][2] = {{-6, 4}, {4, -6}, {24, 20}, {-3, 26}};
    for (const auto& a : anchors) {
        Image img = picture::makeImage(32, 32, 0xFF000000);
        picture::drawText(img, "WWWWWW\n\xC6\xC6\xC6", a[0], a[1], 0xFFFFFFFF, 14);
        EXPECT_GT(inkDifferentFrom(img, 0xFF000000).count, 0) << a[0] << "," << a[1];
        EXPECT_EQ(img.rgba.size(), 32u * 32u * 4u);
    }
}

// ------------------------------------------------------------------ texture

TEST(Texture, OneToOneTexelsAreModulatedByTheColour) {
    Image tex = picture::makeImage(2, 2, 0);
    const uint32_t texels[4] = {0xFFFFFFFF, 0xFF808080, 0xC8FF4000, 0x00FFFFFF};
    for (int i = 0; i < 4; ++i) {
        const Rgba t = rgbaOf(texels[i]);
        const uint8_t bytes[4] = {static_cast<uint8_t>(t.r), static_cast<uint8_t>(t.g),
                                  static_cast<uint8_t>(t.b), static_cast<uint8_t>(t.a)};
        std::copy(bytes, bytes + 4, tex.rgba.begin() + i * 4);
    }
    const uint32_t colours[] = {0xFFFFFFFF, 0xFF00FF00, 0x80FF8040, 0xFF808080};
    const uint32_t bg = 0xFF3C6EB4;
    auto mod = [](int t, int c) { return (t * c + 127) / 255; };
    for (uint32_t colour : colours) {
        SCOPED_TRACE(colour);
        Image img = picture::makeImage(6, 6, bg);
        picture::drawTexture(img, tex, 2, 2, 2, 2, colour);
        const Rgba k = rgbaOf(colour);
        for (int i = 0; i < 4; ++i) {
            const Rgba t = rgbaOf(texels[i]);
            const int a = mod(t.a, k.a);
            const uint32_t src = (static_cast<uint32_t>(a) << 24) |
                                 (static_cast<uint32_t>(mod(t.r, k.r)) << 16) |
                                 (static_cast<uint32_t>(mod(t.g, k.g)) << 8) |
                                 static_cast<uint32_t>(mod(t.b, k.b));
            EXPECT_EQ(picture::pixelAt(img, 2 + i % 2, 2 + i / 2), expectedOverOpaque(src, bg))
                << "texel " << i;
        }
        EXPECT_EQ(picture::pixelAt(img, 1, 2), bg);
        EXPECT_EQ(picture::pixelAt(img, 4, 3), bg);
    }
}

TEST(Texture, UniformTextureStretchesToTheWholeRectangle) {
    const Image tex = picture::makeImage(1, 1, 0xFFC0C0C0);
    Image img = picture::makeImage(10, 10, 0xFF000000);
    picture::drawTexture(img, tex, 3, 2, 5, 3, 0xFF4080FF);
    // 192 * 0x40/255 = 48.2, 192 * 0x80/255 = 96.4, 192 * 255/255 = 192.
    EXPECT_EQ(countPixels(img, 0xFF3060C0), 15);
    EXPECT_EQ(countPixels(img, 0xFF000000), 85);
    EXPECT_EQ(picture::pixelAt(img, 3, 2), 0xFF3060C0);
    EXPECT_EQ(picture::pixelAt(img, 7, 4), 0xFF3060C0);
}

TEST(Texture, MagnificationInterpolatesBetweenTexelCentres) {
    Image tex = picture::makeImage(2, 1, 0xFF000000);
    picture::blendPixel(tex, 1, 0, 0xFFFFFFFF);
    Image img = picture::makeImage(4, 1, 0xFF102030);
    picture::drawTexture(img, tex, 0, 0, 4, 1, 0xFFFFFFFF);
    const int expected[4] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) {
        const Rgba p = rgbaOf(picture::pixelAt(img, x, 0));
        EXPECT_EQ(p.r, expected[x]) << x;
        EXPECT_EQ(p.g, expected[x]) << x;
        EXPECT_EQ(p.a, 255);
    }
}

TEST(Texture, TransparentNeighboursDoNotDarkenEdges) {
    Image tex = picture::makeImage(2, 1, 0x00000000);
    picture::blendPixel(tex, 0, 0, 0xFFFFFFFF);
    Image img = picture::makeImage(4, 1, 0x00000000);
    picture::drawTexture(img, tex, 0, 0, 4, 1, 0xFFFFFFFF);
    const Rgba edge = rgbaOf(picture::pixelAt(img, 2, 0));
    EXPECT_GT(edge.a, 0);
    EXPECT_LT(edge.a, 255);
    EXPECT_EQ(edge.r, 255) << "colour must stay white where coverage fades";
}

// --------------------------------------------------------------------- text

TEST(Text, Cp1251Mapping) {
    const std::pair<int, uint32_t> cases[] = {
        {'A', 'A'},     {0x7F, 0x7F},   {0xC0, 0x0410}, {0xDF, 0x042F}, {0xE0, 0x0430},
        {0xFF, 0x044F}, {0xA8, 0x0401}, {0xB8, 0x0451}, {0xB9, 0x2116}, {0x88, 0x20AC},
        {0xA5, 0x0490}, {0xB4, 0x0491}, {0x98, 0xFFFD}, {0xA0, 0x00A0}, {0x85, 0x2026},
    };
    for (const auto& c : cases)
        EXPECT_EQ(picture::cp1251ToUnicode(static_cast<uint8_t>(c.first)), c.second) << c.first;
}

TEST(Text, InkStaysInsideTheLineBoxRightAndBelowTheAnchor) {
    struct Case {
        const char* text;
        float x, y;
        int size;
    };
    const Case cases[] = {
        {"Kelvo 123", 20.0f, 30.0f, 14},
        {"$1234567", 7.0f, 5.0f, 10},
        {"gjpq|_", 11.0f, 13.0f, 24},
        {"\xC8\xE3\xF0\xEE\xEA \xC9\xA8", 3.0f, 40.0f, 14},  // Cyrillic incl. Й and Ё
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Image img = picture::makeImage(240, 100, 0xFF000000);
        picture::drawText(img, c.text, c.x, c.y, 0xFFFFFFFF, c.size);
        const InkBox ink = inkDifferentFrom(img, 0xFF000000);
        const int ox = static_cast<int>(c.x), oy = static_cast<int>(c.y);
        ASSERT_GT(ink.count, 20);
        EXPECT_GE(ink.left, ox);
        EXPECT_GE(ink.top, oy);
        // Hinted glyphs such as '_' may overhang the advance or the line by a pixel.
        EXPECT_LE(ink.right, ox + picture::measureTextWidth(c.text, c.size));
        EXPECT_LE(ink.bottom, oy + picture::textLineHeight(c.size));
        EXPECT_GT(ink.bottom - ink.top, c.size / 2);
    }
}

TEST(Text, AnchorRoundsToTheNearestPixel) {
    Image a = picture::makeImage(100, 40, 0xFF000000);
    Image b = a;
    Image c = a;
    picture::drawText(a, "Ammo 30", 10.0f, 8.0f, 0xFFFFFFFF, 14);
    picture::drawText(b, "Ammo 30", 10.4f, 7.6f, 0xFFFFFFFF, 14);
    picture::drawText(c, "Ammo 30", 11.0f, 8.0f, 0xFFFFFFFF, 14);
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_NE(a.rgba, c.rgba);
    EXPECT_EQ(inkDifferentFrom(c, 0xFF000000).left, inkDifferentFrom(a, 0xFF000000).left + 1);
}

TEST(Text, TranslucentColourBlendsCoverage) {
    Image solid = picture::makeImage(80, 30, 0xFF000000);
    Image faint = solid;
    picture::drawText(solid, "HHHH", 2, 2, 0xFFFFFFFF, 16);
    picture::drawText(faint, "HHHH", 2, 2, 0x80FFFFFF, 16);
    int brightestSolid = 0, brightestFaint = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 80; ++x) {
            brightestSolid = std::max(brightestSolid, rgbaOf(picture::pixelAt(solid, x, y)).r);
            brightestFaint = std::max(brightestFaint, rgbaOf(picture::pixelAt(faint, x, y)).r);
        }
    }
    EXPECT_EQ(brightestSolid, 255);
    EXPECT_EQ(brightestFaint, 128);
}

TEST(Text, MeasureGrowsWithLengthAndTakesTheWidestLine) {
    const int one = picture::measureTextWidth("0", 14);
    EXPECT_GT(one, 0);
    EXPECT_EQ(picture::measureTextWidth("00000", 14), 5 * one) << "monospaced";
    EXPECT_GT(picture::measureTextWidth("00000", 14), picture::measureTextWidth("000", 14));
    EXPECT_GT(picture::measureTextWidth("000", 14), one);
    EXPECT_EQ(picture::measureTextWidth("000\n0", 14), picture::measureTextWidth("000", 14));
    EXPECT_GT(picture::measureTextWidth("0", 28), one);
    EXPECT_EQ(picture::measureTextWidth("", 14), 0);
    EXPECT_GT(picture::textLineHeight(14), picture::textAscender(14));
    EXPECT_GT(picture::textAscender(14), 7);
}

TEST(Text, BaselineSitsAscenderBelowTheAnchor) {
    for (int size : {10, 14, 24}) {
        Image img = picture::makeImage(60, 60, 0xFF000000);
        picture::drawText(img, "H", 5, 9, 0xFFFFFFFF, size);
        const InkBox ink = inkDifferentFrom(img, 0xFF000000);
        EXPECT_EQ(ink.bottom, 9 + picture::textAscender(size) - 1) << size;
    }
    EXPECT_EQ(picture::textAscender(14), 13);
    EXPECT_EQ(picture::textLineHeight(14), 16);
}

TEST(Text, CyrillicDrawsRealGlyphs) {
    Image cyr = picture::makeImage(120, 30, 0xFF000000);
    Image ascii = cyr;
    Image question = cyr;
    picture::drawText(cyr, "\xCF\xF0\xE8\xE2\xE5\xF2", 2, 2, 0xFFFFFFFF, 14);  // "Привет"
    picture::drawText(ascii, "Privet", 2, 2, 0xFFFFFFFF, 14);
    picture::drawText(question, "??????", 2, 2, 0xFFFFFFFF, 14);
    EXPECT_GT(inkDifferentFrom(cyr, 0xFF000000).count, 20);
    EXPECT_NE(cyr.rgba, ascii.rgba);
    EXPECT_NE(cyr.rgba, question.rgba);
}

// Every pixel a text inks lies in its area, the underscore's row below
// the line box too, for every character of the code page and at the
// HUD's size and others.
TEST(Text, TheAreaHoldsEveryPixelTheTextInks) {
    for (int size : {10, 14, 22}) {
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            const std::string text(1, static_cast<char>(byte));
            Image image = picture::makeImage(60, 60, 0xFF000000);
            picture::drawText(image, text, 20.0f, 20.0f, 0xFFFFFFFF, size);
            int left = 0, top = 0, width = 0, height = 0;
            ASSERT_TRUE(picture::textArea(text, 20.0f, 20.0f, 0xFFFFFFFF, size, left, top, width, height));
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    if (picture::pixelAt(image, x, y) == 0xFF000000) continue;
                    EXPECT_TRUE(x >= left && x < left + width && y >= top && y < top + height)
                        << "byte " << byte << " at size " << size << " inks (" << x << ", " << y << ")";
                }
            }
        }
    }
}

// The build embeds the code page's glyphs alone: every character a
// Windows-1251 byte stands for is among them, none drawn as an empty box.
TEST(Text, TheFontDrawsEveryCharacterOfTheCodePage) {
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte == 0x7F) continue;
        EXPECT_TRUE(picture::fontDraws(static_cast<uint8_t>(byte))) << std::hex << byte;
    }
}

TEST(Text, EachSizeKeepsItsOwnGlyphs) {
    auto drawn = [](int size) {
        Image img = picture::makeImage(160, 40, 0xFF000000);
        picture::drawText(img, "Kelvo $90", 2, 2, 0xFFFFFFFF, size);
        return img.rgba;
    };
    const auto first = drawn(14);
    EXPECT_NE(drawn(24), first);
    EXPECT_EQ(drawn(14), first) << "a size drawn in between must not change another";
    EXPECT_GT(picture::measureTextWidth("Kelvo", 24), picture::measureTextWidth("Kelvo", 14));
}

TEST(Text, ControlBytesTakeNoRoom) {
    const std::pair<const char*, const char*> cases[] = {
        {"a\x01" "b", "ab"},
        {"\t12\x1F", "12"},
        {"x\ry", "xy"},
    };
    for (const auto& [withControl, without] : cases) {
        SCOPED_TRACE(without);
        EXPECT_EQ(picture::measureTextWidth(withControl, 14), picture::measureTextWidth(without, 14));
        Image a = picture::makeImage(60, 30, 0xFF000000);
        Image b = a;
        picture::drawText(a, withControl, 2, 2, 0xFFFFFFFF, 14);
        picture::drawText(b, without, 2, 2, 0xFFFFFFFF, 14);
        EXPECT_EQ(a.rgba, b.rgba);
    }
}

// ---------------------------------------------------------------------- PNG

TEST(Png, RoundTripKeepsEveryByte) {
    TempDir dir;
    Image img = picture::makeImage(7, 5, 0);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 37 + 11);
    const std::string path = (dir.path() / "round.png").string();
    ASSERT_TRUE(picture::savePng(img, path));
    Image back;
    ASSERT_TRUE(picture::loadPicture(path, picture::PictureUse::background, back).loaded());
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.rgba, img.rgba);
}

TEST(Png, RejectsWhatCannotBeWritten) {
    TempDir dir;
    EXPECT_FALSE(picture::savePng(Image{}, (dir.path() / "empty.png").string()));
    Image broken;
    broken.width = 4;
    broken.height = 4;
    broken.rgba.resize(10);
    EXPECT_FALSE(picture::savePng(broken, (dir.path() / "broken.png").string()));
    EXPECT_FALSE(picture::savePng(picture::makeImage(2, 2, 0xFFFFFFFF),
                              (dir.path() / "no" / "such" / "dir.png").string()));
}

// -------------------------------------------------------- placeholder icons

TEST(PlaceholderIcons, WritesDistinctDecodableIconsAndTheStar) {
    TempDir dir;
    const fs::path out = dir.path() / "game" / "icons";  // created on demand
    ASSERT_TRUE(picture::writePlaceholderIcons(out.string()));

    std::set<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(out)) onDisk.insert(entry.path().filename().string());
    const std::vector<std::string> names = picture::placeholderIconFileNames();
    EXPECT_EQ(onDisk, std::set<std::string>(names.begin(), names.end()));
    EXPECT_EQ(onDisk.size(), 44u) << "43 weapon icons (44 and 45 share one) and star.png";

    // Kept as strings: GCC 12 at -O3 warns falsely inside the vectors' comparison.
    std::set<std::string> contents;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Image icon;
        ASSERT_TRUE(picture::loadPicture((out / name).string(), picture::PictureUse::icon, icon).loaded());
        ASSERT_EQ(icon.width, 128);
        ASSERT_EQ(icon.height, 128);
        contents.emplace(icon.rgba.begin(), icon.rgba.end());
        for (const auto& corner : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}})
            EXPECT_EQ(picture::pixelAt(icon, corner.first, corner.second) >> 24, 0u) << "transparent";
        int light = 0, transparent = 0;
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                const Rgba p = rgbaOf(picture::pixelAt(icon, x, y));
                if (p.a == 255 && p.r + p.g > 400) ++light;
                if (p.a == 0) ++transparent;
            }
        }
        EXPECT_GT(light, 400) << "a readable light glyph";
        EXPECT_GT(transparent, 128 * 128 / 3) << "mostly background";
    }
    EXPECT_EQ(contents.size(), names.size()) << "every icon looks different";

    Image star;
    ASSERT_TRUE(picture::loadPicture((out / "star.png").string(), picture::PictureUse::icon, star).loaded());
    const Rgba centre = rgbaOf(picture::pixelAt(star, 64, 68));
    EXPECT_EQ(centre.a, 255);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 150);
    EXPECT_LT(centre.b, 100);
    EXPECT_EQ(picture::pixelAt(star, 64, 120) >> 24, 0u) << "between the two lower points";
    EXPECT_EQ(picture::pixelAt(star, 64, 4) >> 24, 0u) << "above the top point";
    EXPECT_GT(rgbaOf(picture::pixelAt(star, 64, 12)).a, 0) << "the top point itself";
}

TEST(PlaceholderIcons, InMemoryIconsMatchTheFiles) {
    EXPECT_EQ(picture::makeWeaponIcon(30).width, 128);
    EXPECT_EQ(picture::makeWeaponIcon(44).rgba, picture::makeWeaponIcon(45).rgba);
    EXPECT_NE(picture::makeWeaponIcon(30).rgba, picture::makeWeaponIcon(31).rgba);
    EXPECT_TRUE(picture::makeWeaponIcon(20).rgba.empty());
    EXPECT_EQ(picture::makeStarIcon().rgba, picture::makeStarIcon().rgba);
}

TEST(PlaceholderIcons, FailsWhenTheFolderCannotBeMade) {
    TempDir dir;
    const fs::path file = dir.path() / "plain-file";
    std::ofstream(file) << "x";
    EXPECT_FALSE(picture::writePlaceholderIcons((file / "icons").string()));
}
