#include "tests/picture_fixtures.h"

#include <gtest/gtest.h>

#include <array>

// The JPEG files: the host writes none, so the tests have stb's writer to
// themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if __has_include(<stb/stb_image_write.h>)
#include <stb/stb_image_write.h>
#else
#include <stb_image_write.h>
#endif
#pragma GCC diagnostic pop

namespace testing_support {

namespace {

// Deflate's bits, least significant first; Huffman codes go most
// significant bit first, so they are put reversed.
struct Bits {
    std::string out;
    uint32_t pending = 0;
    int count = 0;

    void put(uint32_t value, int length) {
        for (int i = 0; i < length; ++i) {
            pending |= ((value >> i) & 1) << count;
            if (++count == 8) {
                out.push_back(static_cast<char>(pending));
                pending = 0;
                count = 0;
            }
        }
    }
    void code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) put(code >> i, 1);
    }
    void flush() {
        if (count > 0) out.push_back(static_cast<char>(pending));
        pending = 0;
        count = 0;
    }
};

void putBig32(std::string& out, uint64_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

void putChunk(std::string& png, const char* type, const std::string& data) {
    putBig32(png, data.size());
    png += type;
    png += data;
    putBig32(png, 0);
}

int channelsOf(uint8_t colourType) {
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    return colourType < 7 ? channels[colourType] : 0;
}

uint64_t rowsBytes(uint64_t width, uint64_t height, const PngShape& shape) {
    if (width == 0 || height == 0) return 0;
    return height * (1 + (width * static_cast<uint64_t>(channelsOf(shape.colourType)) * shape.depth + 7) / 8);
}

void appendWritten(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Where the JPEG's start-of-frame segment begins: its marker's FF.
size_t framePlace(const std::string& jpeg) {
    for (size_t at = 2; at + 4 <= jpeg.size();) {
        const auto marker = static_cast<uint8_t>(jpeg[at + 1]);
        if (marker == 0xC0) return at;
        at += 2 + (static_cast<uint8_t>(jpeg[at + 2]) << 8 | static_cast<uint8_t>(jpeg[at + 3]));
    }
    ADD_FAILURE() << "the JPEG has no baseline frame";
    return 0;
}

}  // namespace

std::string zerosZlib(uint64_t count) {
    Bits bits;
    bits.out = "\x78\x01";
    bits.put(1, 1);  // the final block
    bits.put(2, 2);  // dynamic codes
    // Literal/length codes 0 to 285 and one distance code; the code-length
    // codes' lengths in their order, up to that of length 1.
    bits.put(285 - 256, 5);
    bits.put(0, 5);
    const int order[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
    bits.put(std::size(order) - 4, 4);
    // Lengths 0, 1, 2 and the run of zeros (18) all have 2-bit codes, in
    // that order: 00, 01, 10, 11.
    for (int symbol : order) bits.put(symbol <= 2 || symbol == 18 ? 2 : 0, 3);
    auto length = [&](int value) { bits.code(static_cast<uint32_t>(value), 2); };
    auto zeroRun = [&](int run) {
        bits.code(3, 2);
        bits.put(static_cast<uint32_t>(run - 11), 7);
    };
    // A match of 258 (285): 1 bit; literal 0 and end of block (256): 2 bits.
    length(2);
    zeroRun(138);
    zeroRun(117);
    length(2);
    zeroRun(28);
    length(1);
    length(1);  // distance 1, the one distance code
    // Codes: a match of 258 is 0, literal 0 10, end of block 11, distance 1 is 0.
    if (count > 0) bits.code(0b10, 2);
    uint64_t left = count > 0 ? count - 1 : 0;
    for (; left >= 258; left -= 258) bits.code(0b00, 2);
    for (; left > 0; --left) bits.code(0b10, 2);
    bits.code(0b11, 2);
    bits.flush();
    // Adler-32 of zeros: A stays 1, B counts them.
    putBig32(bits.out, (count % 65521) << 16 | 1);
    return bits.out;
}

uint64_t pngRawBytes(const PngShape& shape) {
    if (!shape.interlaced) return rowsBytes(shape.width, shape.height, shape);
    // Adam7's passes: where each starts and how far apart its pixels are.
    const std::array<std::array<uint64_t, 4>, 7> passes = {
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    uint64_t total = 0;
    for (const auto& [x, y, dx, dy] : passes) {
        const uint64_t width = shape.width > x ? (shape.width - x + dx - 1) / dx : 0;
        const uint64_t height = shape.height > y ? (shape.height - y + dy - 1) / dy : 0;
        total += rowsBytes(width, height, shape);
    }
    return total;
}

std::string zerosPng(const PngShape& shape, uint64_t zeros) {
    std::string header;
    putBig32(header, shape.width);
    putBig32(header, shape.height);
    header += {static_cast<char>(shape.depth), static_cast<char>(shape.colourType), 0, 0,
               static_cast<char>(shape.interlaced ? 1 : 0)};
    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    if (shape.colourType == 3) putChunk(png, "PLTE", std::string(3, '\0'));
    putChunk(png, "IDAT", zerosZlib(zeros));
    putChunk(png, "IEND", "");
    return png;
}

std::string blackPng(const PngShape& shape) {
    return zerosPng(shape, pngRawBytes(shape));
}

std::string jpegOf(const picture::Image& image) {
    std::string jpeg;
    EXPECT_NE(stbi_write_jpg_to_func(appendWritten, &jpeg, image.width, image.height, 4, image.rgba.data(), 95), 0);
    return jpeg;
}

std::string withFrameSize(std::string jpeg, uint16_t width, uint16_t height) {
    // Length, precision, then the height and the width.
    const size_t at = framePlace(jpeg) + 5;
    jpeg[at] = static_cast<char>(height >> 8);
    jpeg[at + 1] = static_cast<char>(height);
    jpeg[at + 2] = static_cast<char>(width >> 8);
    jpeg[at + 3] = static_cast<char>(width);
    return jpeg;
}

std::string withFrameMarker(std::string jpeg, uint8_t marker) {
    jpeg[framePlace(jpeg) + 1] = static_cast<char>(marker);
    return jpeg;
}

std::string withSegment(const std::string& jpeg, uint8_t marker, const std::string& payload) {
    const size_t length = payload.size() + 2;
    std::string segment = {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                           static_cast<char>(length)};
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

std::string exifPayload(int orientation, bool bigEndian) {
    auto number = [&](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            out.push_back(static_cast<char>(value >> shift));
        }
        return out;
    };
    // The TIFF header, IFD0 right after it with one entry: Orientation,
    // a SHORT, one of it, its value in the first two of four bytes.
    std::string tiff = bigEndian ? "MM" : "II";
    tiff += number(42, 2) + number(8, 4) + number(1, 2);
    tiff += number(0x0112, 2) + number(3, 2) + number(1, 4) + number(static_cast<uint32_t>(orientation), 2) +
            number(0, 2) + number(0, 4);
    return std::string("Exif\0\0", 6) + tiff;
}

}  // namespace testing_support
