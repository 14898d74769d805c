// Picture files made for the tests, bombs among them: PNG files of any
// declared size whose pixel data is zeros, compressed as tightly as deflate
// allows, and JPEG files from stb's writer with their frame, markers or
// EXIF orientation changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/canvas.h"

namespace testing_support {

// A zlib stream of `count` zero bytes, two bits for every 258 of them:
// a PNG's filter bytes and pixels of black are all zeros.
std::string zerosZlib(uint64_t count);

struct PngShape {
    uint32_t width = 1;
    uint32_t height = 1;
    uint8_t colourType = 6;  // RGBA
    uint8_t depth = 8;
    bool interlaced = false;
};

// The rows of a black picture of that shape, filter bytes included, as
// the decoder inflates them.
uint64_t pngRawBytes(const PngShape& shape);
// A PNG of that shape whose one IDAT chunk inflates to `zeros` bytes; a
// palette picture has a one-colour palette. Its CRCs are left zero, which
// neither the reader nor stb checks.
std::string zerosPng(const PngShape& shape, uint64_t zeros);
// The same, its pixel data exactly what the shape needs.
std::string blackPng(const PngShape& shape);

// The image as a baseline JPEG of quality 95.
std::string jpegOf(const picture::Image& image);
// The JPEG with its frame declaring another size.
std::string withFrameSize(std::string jpeg, uint16_t width, uint16_t height);
// The JPEG with its start-of-frame marker made another (0xC9 arithmetic...).
std::string withFrameMarker(std::string jpeg, uint8_t marker);
// A segment put in right after SOI.
std::string withSegment(const std::string& jpeg, uint8_t marker, const std::string& payload);
// An APP1 payload holding the EXIF Orientation, in either byte order.
std::string exifPayload(int orientation, bool bigEndian);

}  // namespace testing_support
