// The zlib streams of the PNG encoder, read back by zlib itself and by
// stb_image's decoder, which is stricter about some codes: the bytes come
// back, however they were handed over in pieces the stream is the same, and
// bytes that nothing compresses cost little more than their own size.
#include <gtest/gtest.h>

#if __has_include(<stb/stb_image.h>)
#include <stb/stb_image.h>
#else
#include <stb_image.h>
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "picture/deflate.h"
#include "tests/zlib_reference.h"

namespace {

uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::string randomBytes(size_t size, uint32_t seed, uint32_t alphabet) {
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(nextRandom(seed) % alphabet);
    return bytes;
}

std::string compressedInPieces(const std::string& bytes, size_t piece) {
    picture::ZlibStream stream;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        const size_t size = std::min(piece, bytes.size() - at);
        stream.add(reinterpret_cast<const uint8_t*>(bytes.data()) + at, size);
    }
    return stream.finish();
}

std::string textLike() {
    std::string text;
    const char* const words[] = {"health ", "armour ", "money ", "wanted ", "weapon ", "clip ", "total ", "\r\n"};
    uint32_t seed = 7;
    while (text.size() < 150000) text += words[nextRandom(seed) % 8];
    return text;
}

}  // namespace

TEST(Deflate, StreamsInflateToTheirBytesHoweverTheBytesCameIn) {
    std::string twice = randomBytes(32768, 5, 256);
    twice += twice;
    std::string runs;
    for (int value = 0; value < 256; ++value) runs += std::string(static_cast<size_t>(value) * 7 + 1, static_cast<char>(value));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"one byte", "K"},
        {"three bytes, shorter than a match", "abc"},
        {"random bytes, more than a stored block holds", randomBytes(70000, 1, 256)},
        {"3 MB of zeros, blocks ended by their bytes", std::string(3 << 20, '\0')},
        {"random bytes repeated at the window's whole length", twice},
        {"runs of every byte value", runs},
        {"words, matches of every length and distance", textLike()},
        {"four values at random, blocks ended by their matches and literals", randomBytes(400000, 3, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string whole = compressedInPieces(c.bytes, c.bytes.size() + 1);
        std::string inflated;
        ASSERT_TRUE(testing_support::zlibInflate(whole, c.bytes.size(), inflated)) << "zlib reads it";
        EXPECT_TRUE(inflated == c.bytes) << "zlib gives the bytes back";

        int size = 0;
        char* decoded = stbi_zlib_decode_malloc_guesssize_headerflag(whole.data(), static_cast<int>(whole.size()),
                                                                     1 << 16, &size, 1);
        ASSERT_NE(decoded, nullptr) << "stb_image reads it";
        EXPECT_TRUE(std::string(decoded, static_cast<size_t>(size)) == c.bytes) << "stb_image gives the bytes back";
        stbi_image_free(decoded);

        for (size_t piece : {size_t{1}, size_t{7}, size_t{4099}, size_t{65536 + 258}}) {
            if (piece == 1 && c.bytes.size() > 200000) continue;
            EXPECT_TRUE(compressedInPieces(c.bytes, piece) == whole) << "in pieces of " << piece;
        }
    }
}

// Stored blocks: the bytes as they are, which is smaller than any code of
// them; a few bytes a block beside.
TEST(Deflate, BytesNothingCompressesGoAsTheyAre) {
    const struct {
        size_t size;
    } cases[] = {{200}, {1000}, {65535}, {65536}, {300000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes");
        const std::string bytes = randomBytes(c.size, 11, 256);
        const std::string stream = compressedInPieces(bytes, 4096);
        EXPECT_NE(stream.find(bytes.substr(0, 1000)), std::string::npos) << "the bytes as they are";
        EXPECT_NE(stream.find(bytes.substr(bytes.size() - std::min<size_t>(bytes.size(), 1000))), std::string::npos);
        EXPECT_LE(stream.size(), c.size + c.size / 4096 + 16);
    }
}

// Rows of zeros and of one pixel repeated, as a frame's sky, come to a few
// bits per 258 bytes.
TEST(Deflate, RunsCostAFewBitsPerLongestMatch) {
    std::string sky;
    for (int row = 0; row < 1080; ++row) {
        sky += static_cast<char>(row % 3 == 0 ? 1 : 2);
        sky += row % 3 == 0 ? std::string("\x50\x80\xB0\xFF", 4) + std::string(7676, '\0') : std::string(7680, '\0');
    }
    const size_t longestMatches = sky.size() / 258;
    EXPECT_LT(compressedInPieces(sky, 7681).size() * 8, longestMatches * 4);
}
