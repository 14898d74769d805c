// encodePng and savePng of png_file.h: each row under the filter whose
// bytes lie nearest zero, as libpng chooses, into a zlib stream.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <vector>

#include "byte_words.h"
#include "deflate.h"
#include "pixels.h"
#include "png_file.h"

namespace picture {

namespace {

constexpr size_t pixelBytes = 4;

// CRC-32 eight bytes a step: table k gives a byte's share of the CRC k
// bytes later.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

const CrcTables& crcTables() {
    static const CrcTables tables = [] {
        CrcTables t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (size_t k = 1; k < t.size(); ++k) {
            for (uint32_t n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
        }
        return t;
    }();
    return tables;
}

uint32_t crc32(const uint8_t* p, size_t n) {
    const CrcTables& t = crcTables();
    uint32_t crc = 0xFFFFFFFFu;
    for (; n >= 8; n -= 8, p += 8) {
        const uint32_t low = crc ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; --n, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBig32(std::string& out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

void putChunk(std::string& out, const char* type, const uint8_t* data, size_t size) {
    putBig32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.append(type, 4);
    if (size > 0) out.append(reinterpret_cast<const char*>(data), size);
    putBig32(out, crc32(reinterpret_cast<const uint8_t*>(out.data() + start), size + 4));
}

// Whether size bytes at a and b are the same, 32 a step: the WebAssembly
// build's memcmp goes byte by byte.
bool sameBytes(const uint8_t* a, const uint8_t* b, size_t size) {
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const uint64_t differ = (load64(a + i) ^ load64(b + i)) | (load64(a + i + 8) ^ load64(b + i + 8)) |
                                (load64(a + i + 16) ^ load64(b + i + 16)) | (load64(a + i + 24) ^ load64(b + i + 24));
        if (differ != 0) return false;
    }
    for (; i < size; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

enum Filter : uint8_t { none, sub, up, average, paeth };

// A filtered byte's distance from zero, read as a signed byte.
uint8_t magnitude(uint8_t v) {
    return v < 128 ? v : static_cast<uint8_t>(256 - v);
}

// The neighbour nearest a + b - c; in 16 bits, which vector units hold twice
// as many of as 32.
uint8_t paethPredictor(uint8_t a, uint8_t b, uint8_t c) {
    auto pa = static_cast<int16_t>(b - c), pb = static_cast<int16_t>(a - c);
    auto pc = static_cast<int16_t>(pa + pb);
    pa = static_cast<int16_t>(pa < 0 ? -pa : pa);
    pb = static_cast<int16_t>(pb < 0 ? -pb : pb);
    pc = static_cast<int16_t>(pc < 0 ? -pc : pc);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

uint8_t averageOf(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a + b) >> 1);
}

using Costs = std::array<uint32_t, 5>;

// The first byte from `from` on where the row or the one above stops
// repeating the pixel before.
size_t repeatsUntil(const uint8_t* row, const uint8_t* above, size_t from, size_t size) {
    size_t i = from;
    for (; i + 8 <= size; i += 8) {
        const uint64_t differ = (load64(row + i) ^ load64(row + i - pixelBytes)) |
                                (load64(above + i) ^ load64(above + i - pixelBytes));
        if (differ != 0) return i + static_cast<size_t>(std::countr_zero(differ) / 8);
    }
    while (i < size && row[i] == row[i - pixelBytes] && above[i] == above[i - pixelBytes]) ++i;
    return i;
}

// The first byte, not before `from`, from which both rows repeat the pixel
// before to their end.
size_t repeatsFrom(const uint8_t* row, const uint8_t* above, size_t from, size_t size) {
    size_t i = size;
    for (; i >= from + 8; i -= 8) {
        const uint64_t differ = (load64(row + i - 8) ^ load64(row + i - 8 - pixelBytes)) |
                                (load64(above + i - 8) ^ load64(above + i - 8 - pixelBytes));
        if (differ != 0) return i - static_cast<size_t>(std::countl_zero(differ) / 8);
    }
    while (i > from && row[i - 1] == row[i - 1 - pixelBytes] && above[i - 1] == above[i - 1 - pixelBytes]) --i;
    return i;
}

// Where both rows repeat the pixel before, x is a and b is c: sub and
// Paeth give zeros, the others the same pixel over and over.
void addRepeating(const uint8_t* row, const uint8_t* above, size_t from, size_t to, Costs& cost) {
    for (size_t k = 0; k < pixelBytes && from + k < to; ++k) {
        const auto count = static_cast<uint32_t>((to - from - k + pixelBytes - 1) / pixelBytes);
        const uint8_t x = row[from + k], b = above[from + k];
        cost[none] += count * magnitude(x);
        cost[up] += count * magnitude(static_cast<uint8_t>(x - b));
        cost[average] += count * magnitude(static_cast<uint8_t>(x - averageOf(x, b)));
    }
}

void addAny(const uint8_t* row, const uint8_t* above, size_t from, size_t to, Costs& cost) {
    // Sums of at most 256 bytes fit 16 bits, which vectorise better.
    for (size_t start = from; start < to; start += 256) {
        const size_t stop = std::min(to, start + 256);
        uint16_t sumNone = 0, sumSub = 0, sumUp = 0, sumAverage = 0, sumPaeth = 0;
        for (size_t i = start; i < stop; ++i) {
            const uint8_t x = row[i], a = row[i - pixelBytes], b = above[i], c = above[i - pixelBytes];
            sumNone = static_cast<uint16_t>(sumNone + magnitude(x));
            sumSub = static_cast<uint16_t>(sumSub + magnitude(static_cast<uint8_t>(x - a)));
            sumUp = static_cast<uint16_t>(sumUp + magnitude(static_cast<uint8_t>(x - b)));
            sumAverage = static_cast<uint16_t>(sumAverage + magnitude(static_cast<uint8_t>(x - averageOf(a, b))));
            sumPaeth = static_cast<uint16_t>(sumPaeth + magnitude(static_cast<uint8_t>(x - paethPredictor(a, b, c))));
        }
        cost[none] += sumNone;
        cost[sub] += sumSub;
        cost[up] += sumUp;
        cost[average] += sumAverage;
        cost[paeth] += sumPaeth;
    }
}

// The filter whose bytes have the least sum of magnitudes, the first of
// equals. A row of one colour goes under sub at once: its bytes past the
// first pixel are zeros. Where a frame's row crosses the HUD, the sky on
// either side is summed a pixel at a time.
Filter chooseFilter(const uint8_t* row, const uint8_t* above, size_t size) {
    if (sameBytes(row + pixelBytes, row, size - pixelBytes)) return sub;
    Costs cost{};
    for (size_t i = 0; i < pixelBytes; ++i) {
        cost[none] += magnitude(row[i]);
        cost[sub] += magnitude(row[i]);
        cost[up] += magnitude(static_cast<uint8_t>(row[i] - above[i]));
        cost[average] += magnitude(static_cast<uint8_t>(row[i] - above[i] / 2));
        cost[paeth] += magnitude(static_cast<uint8_t>(row[i] - above[i]));
    }
    const size_t head = repeatsUntil(row, above, pixelBytes, size);
    const size_t tail = repeatsFrom(row, above, head, size);
    addRepeating(row, above, pixelBytes, head, cost);
    addAny(row, above, head, tail, cost);
    addRepeating(row, above, tail, size, cost);
    Filter best = none;
    for (Filter f : {sub, up, average, paeth}) {
        if (cost[f] < cost[best]) best = f;
    }
    return best;
}

// The filter's byte and the row under it. The first pixel has no
// neighbour to the left: a and c are zero there.
void filterRow(Filter filter, const uint8_t* row, const uint8_t* above, size_t size, uint8_t* out) {
    out[0] = filter;
    ++out;
    const size_t n = pixelBytes;
    switch (filter) {
        case none:
            std::memcpy(out, row, size);
            break;
        case sub:
            std::memcpy(out, row, n);
            for (size_t i = n; i < size; ++i) out[i] = static_cast<uint8_t>(row[i] - row[i - n]);
            break;
        case up:
            for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
            break;
        case average:
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i] / 2);
            for (size_t i = n; i < size; ++i) out[i] = static_cast<uint8_t>(row[i] - averageOf(row[i - n], above[i]));
            break;
        case paeth:
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
            for (size_t i = n; i < size; ++i)
                out[i] = static_cast<uint8_t>(row[i] - paethPredictor(row[i - n], above[i], above[i - n]));
            break;
    }
}

}  // namespace

std::string encodePng(const Image& image) {
    if (!validImage(image)) return std::string();
    const size_t rowBytes = static_cast<size_t>(image.width) * pixelBytes;
    const std::vector<uint8_t> zeros(rowBytes, 0);
    std::vector<uint8_t> filtered(rowBytes + 1);
    ZlibStream zlib;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.rgba.data() + static_cast<size_t>(y) * rowBytes;
        const uint8_t* above = y > 0 ? row - rowBytes : zeros.data();
        // A row like the one above is zeros under up, which the search of
        // the other filters would find too.
        if (y > 0 && sameBytes(row, above, rowBytes)) {
            const uint8_t filter = up;
            zlib.add(&filter, 1);
            zlib.add(zeros.data(), rowBytes);
            continue;
        }
        filterRow(chooseFilter(row, above, rowBytes), row, above, rowBytes, filtered.data());
        zlib.add(filtered.data(), filtered.size());
    }
    const std::string stream = zlib.finish();

    std::string png = "\x89PNG\r\n\x1a\n";
    uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<uint8_t>(static_cast<uint32_t>(image.width) >> (24 - 8 * i));
        header[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(image.height) >> (24 - 8 * i));
    }
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    putChunk(png, "IHDR", header, sizeof header);
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    constexpr size_t chunkLimit = size_t{1} << 30;
    for (size_t at = 0; at < stream.size(); at += chunkLimit)
        putChunk(png, "IDAT", bytes + at, std::min(chunkLimit, stream.size() - at));
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

bool savePng(const Image& image, const std::string& path) {
    const std::string png = encodePng(image);
    if (png.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    file.close();
    return static_cast<bool>(file);
}

}  // namespace picture
