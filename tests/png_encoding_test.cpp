// The PNG files the simulator writes, read back by stb_image and checked
// chunk by chunk: the pixels, the chunks' CRCs and the zlib stream's
// Adler-32, which stb_image does not check but browsers do; the stream is
// read by zlib too, which checks it.
#include <gtest/gtest.h>

#if __has_include(<stb/stb_image.h>)
#include <stb/stb_image.h>
#else
#include <stb_image.h>
#endif

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture/canvas.h"
#include "picture/text.h"
#include "picture/png_file.h"
#include "tests/hud_frames.h"
#include "tests/zlib_reference.h"

namespace {

uint32_t big32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

// Bit by bit, as the PNG specification defines it.
uint32_t slowCrc(const std::string& bytes, size_t at, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint8_t>(bytes[at + i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

uint32_t slowAdler(const std::vector<uint8_t>& bytes) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

struct Chunks {
    bool wellFormed = false;
    std::vector<std::string> types;
    std::string zlib;  // the IDAT chunks' data, joined
};

Chunks readChunks(const std::string& png) {
    Chunks c;
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return c;
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const size_t size = big32(png, at);
        if (at + 12 + size > png.size()) return c;
        const std::string type = png.substr(at + 4, 4);
        EXPECT_EQ(big32(png, at + 8 + size), slowCrc(png, at + 4, size + 4)) << type << " chunk's CRC";
        c.types.push_back(type);
        if (type == "IDAT") c.zlib += png.substr(at + 8, size);
        at += 12 + size;
    }
    c.wellFormed = at == png.size();
    return c;
}

uint32_t noise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

picture::Image drawnOn(picture::Image image, const std::function<void(picture::Image&)>& draw) {
    draw(image);
    return image;
}

// Each filter's best case: colours that change along rows, down columns,
// both, and in steps that only Paeth follows.
picture::Image gradients() {
    picture::Image image = picture::makeImage(300, 300);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * 300 + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = static_cast<uint8_t>(x + y);
            p[3] = static_cast<uint8_t>(((x / 17) * (y / 13)) * 29);
        }
    }
    return image;
}

}  // namespace

TEST(PngEncoding, EveryPictureReadsBackPixelForPixelWithGoodChecksums) {
    const struct {
        const char* name;
        picture::Image image;
    } cases[] = {
        {"one transparent pixel", picture::makeImage(1, 1, 0)},
        {"one opaque pixel", picture::makeImage(1, 1, 0xFF336699)},
        {"all one colour", picture::makeImage(1920, 1080, 0xFF2080C0)},
        {"one column", drawnOn(picture::makeImage(1, 300), [](picture::Image& i) { picture::drawBox(i, 0, 100, 1, 50, 0xFF102030); })},
        {"noise: literals only", drawnOn(picture::makeImage(300, 200), [](picture::Image& i) {
             uint32_t s = 2463534242u;
             for (uint8_t& b : i.rgba) b = static_cast<uint8_t>(noise(s));
         })},
        // Rows longer than the 32 KB that a match may reach back.
        {"rows wider than the window", drawnOn(picture::makeImage(9000, 4), [](picture::Image& i) {
             uint32_t s = 88172645u;
             for (size_t b = 0; b < i.rgba.size() / 2; ++b) i.rgba[b] = static_cast<uint8_t>(noise(s) & 3);
         })},
        // More bytes than the encoder keeps at once, with HUD-like shapes.
        {"a tall screen with boxes", drawnOn(picture::makeScreen(640, 2000), [](picture::Image& i) {
             picture::drawBorderedBox(i, 40, 30, 300, 1900, 0x80000000, 3, 0xFFFFFFFF);
             for (int y = 0; y < 2000; y += 37) picture::drawBox(i, (y * 7) % 600, y, 33, 20, 0xC0FF8000 + y);
         })},
        // The largest screen side, as a row and as a column.
        {"8192 wide", drawnOn(picture::makeScreen(8192, 3), [](picture::Image& i) { picture::drawBox(i, 4000, 1, 700, 1, 0x80FFFFFF); })},
        {"8192 high", drawnOn(picture::makeScreen(3, 8192), [](picture::Image& i) { picture::drawBox(i, 1, 4000, 1, 700, 0x80FFFFFF); })},
        {"gradients", gradients()},
        {"every run length", drawnOn(picture::makeImage(259, 259), [](picture::Image& i) {
             for (int y = 0; y < 259; ++y) picture::drawBox(i, 0, y, y + 1, 1, 0xFF000000 + static_cast<uint32_t>(y) * 997);
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const picture::Image& image = c.image;
        const std::string png = picture::encodePng(image);
        const Chunks chunks = readChunks(png);
        ASSERT_TRUE(chunks.wellFormed);
        EXPECT_EQ(chunks.types.front(), "IHDR");
        EXPECT_EQ(chunks.types.back(), "IEND");

        int size = 0;
        char* raw = stbi_zlib_decode_malloc_guesssize_headerflag(chunks.zlib.data(), static_cast<int>(chunks.zlib.size()),
                                                                 1 << 16, &size, 1);
        ASSERT_NE(raw, nullptr);
        const std::vector<uint8_t> filtered(raw, raw + size);
        stbi_image_free(raw);
        EXPECT_EQ(filtered.size(), static_cast<size_t>(image.height) * (1 + static_cast<size_t>(image.width) * 4));
        EXPECT_EQ(big32(chunks.zlib, chunks.zlib.size() - 4), slowAdler(filtered)) << "the zlib stream's Adler-32";
        std::string inflated;
        EXPECT_TRUE(testing_support::zlibInflate(chunks.zlib, filtered.size(), inflated));
        EXPECT_TRUE(std::vector<uint8_t>(inflated.begin(), inflated.end()) == filtered) << "zlib reads it alike";

        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                      static_cast<int>(png.size()), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(w, image.width);
        EXPECT_EQ(h, image.height);
        const bool same = std::equal(image.rgba.begin(), image.rgba.end(), pixels);
        stbi_image_free(pixels);
        EXPECT_TRUE(same) << "pixel for pixel";
    }
}

// Each row under the filter libpng picks, and filtered as it filters: but a
// row equal to the one above goes under up and a row of one colour under
// sub at once, whose bytes are zeros past the first pixel either way.
TEST(PngEncoding, EveryRowGoesUnderTheFilterLibpngPicks) {
    const struct {
        const char* name;
        picture::Image image;
    } cases[] = {
        {"gradients", gradients()},
        {"the HUD over the sky", testing_support::hudFrame(1920, 1080, false)},
        {"the HUD over a photo", testing_support::hudFrame(640, 448, true)},
        {"the HUD at the left over the sky", drawnOn(picture::makeScreen(800, 300), [](picture::Image& i) {
             picture::drawBorderedBox(i, 10, 20, 200, 100, 0x80000000, 2, 0xFFFFFFFF);
             picture::drawText(i, "$12850 76 42", 30, 40, 0xFF36FF36, 14);
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const picture::Image& image = c.image;
        ASSERT_FALSE(image.rgba.empty());
        const size_t stride = static_cast<size_t>(image.width) * 4;
        std::string filtered;
        ASSERT_TRUE(testing_support::zlibInflate(readChunks(picture::encodePng(image)).zlib,
                                                 (stride + 1) * static_cast<size_t>(image.height), filtered));
        const std::vector<uint8_t> blank(stride, 0);
        int differing = 0;
        for (int y = 0; y < image.height; ++y) {
            const uint8_t* row = image.rgba.data() + stride * static_cast<size_t>(y);
            const uint8_t* above = y > 0 ? row - stride : blank.data();
            const std::vector<uint8_t> ours(filtered.begin() + static_cast<std::ptrdiff_t>((stride + 1) * static_cast<size_t>(y)),
                                            filtered.begin() + static_cast<std::ptrdiff_t>((stride + 1) * static_cast<size_t>(y + 1)));
            std::vector<uint8_t> expected = testing_support::libpngFilteredRow(row, above, stride);
            if (y > 0 && std::equal(row, row + stride, above)) {
                expected.assign(stride + 1, 0);
                expected[0] = 2;
            } else if (std::equal(row + 4, row + stride, row)) {
                expected.assign(stride + 1, 0);
                expected[0] = 1;
                std::copy(row, row + 4, expected.begin() + 1);
            }
            if (ours != expected && ++differing <= 3) ADD_FAILURE() << "row " << y << ": filter " << int{ours[0]} << ", libpng's " << int{expected[0]};
        }
        EXPECT_EQ(differing, 0);
    }
}

// A frame is mostly rows equal to or a step from the one above: runs that
// cost 13 bits per 258 bytes, not a byte per byte.
TEST(PngEncoding, RowsLikeTheOneAboveCostNextToNothing) {
    const picture::Image screen = picture::makeScreen(1920, 1080);
    const std::string png = picture::encodePng(screen);
    EXPECT_LT(png.size(), screen.rgba.size() / 80);
}

TEST(PngEncoding, NothingForAnEmptyOrInconsistentImage) {
    EXPECT_TRUE(picture::encodePng(picture::Image{}).empty());
    picture::Image broken = picture::makeImage(3, 3, 0xFFFFFFFF);
    broken.rgba.pop_back();
    EXPECT_TRUE(picture::encodePng(broken).empty());
}
