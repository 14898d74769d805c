#include "picture/exif_orientation.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "picture/pixels.h"

namespace picture {

namespace {

// TIFF's numbers, in the byte order its header names.
struct TiffReader {
    std::string_view bytes;
    bool bigEndian;

    bool has(size_t at, size_t size) const { return at <= bytes.size() && bytes.size() - at >= size; }
    uint32_t get16(size_t at) const {
        const auto b0 = static_cast<uint8_t>(bytes[at]), b1 = static_cast<uint8_t>(bytes[at + 1]);
        return bigEndian ? uint32_t{b0} << 8 | b1 : uint32_t{b1} << 8 | b0;
    }
    uint32_t get32(size_t at) const {
        const uint32_t first = get16(at), second = get16(at + 2);
        return bigEndian ? first << 16 | second : second << 16 | first;
    }
};

constexpr std::string_view exifName("Exif\0\0", 6);
constexpr uint32_t orientationTag = 0x0112;
constexpr uint32_t shortType = 3;
constexpr size_t entryBytes = 12;

// How each orientation maps an upright pixel (x, y) to the stored one:
// swap x and y first, then mirror each stored axis.
struct Turn {
    bool transpose;
    bool mirrorX;
    bool mirrorY;
};

const Turn turns[8] = {
    {false, false, false},  // 1: as stored
    {false, true, false},   // 2: mirrored left to right
    {false, true, true},    // 3: turned half round
    {false, false, true},   // 4: mirrored top to bottom
    {true, false, false},   // 5: mirrored along the main diagonal
    {true, false, true},    // 6: turned a quarter clockwise to stand
    {true, true, true},     // 7: mirrored along the other diagonal
    {true, true, false},    // 8: turned a quarter anticlockwise to stand
};

}  // namespace

int exifOrientation(std::string_view segment) {
    if (segment.substr(0, exifName.size()) != exifName) return 1;
    const std::string_view tiff = segment.substr(exifName.size());
    if (tiff.size() < 8 || (tiff.substr(0, 2) != "II" && tiff.substr(0, 2) != "MM")) return 1;
    const TiffReader reader{tiff, tiff[0] == 'M'};
    if (reader.get16(2) != 42) return 1;
    const size_t directory = reader.get32(4);
    if (!reader.has(directory, 2)) return 1;
    const size_t entries = reader.get16(directory);
    for (size_t i = 0; i < entries; ++i) {
        const size_t entry = directory + 2 + i * entryBytes;
        if (!reader.has(entry, entryBytes)) return 1;
        if (reader.get16(entry) != orientationTag) continue;
        if (reader.get16(entry + 2) != shortType || reader.get32(entry + 4) != 1) return 1;
        const uint32_t value = reader.get16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

void orientPicture(Image& image, int orientation) {
    if (orientation <= 1 || orientation > 8 || !validImage(image)) return;
    const Turn& turn = turns[orientation - 1];
    const int storedWidth = image.width, storedHeight = image.height;
    Image upright;
    upright.width = turn.transpose ? storedHeight : storedWidth;
    upright.height = turn.transpose ? storedWidth : storedHeight;
    upright.rgba.resize(image.rgba.size());
    for (int y = 0; y < upright.height; ++y) {
        uint8_t* row = &upright.rgba[static_cast<size_t>(y) * static_cast<size_t>(upright.width) * 4];
        for (int x = 0; x < upright.width; ++x) {
            int sx = turn.transpose ? y : x;
            int sy = turn.transpose ? x : y;
            if (turn.mirrorX) sx = storedWidth - 1 - sx;
            if (turn.mirrorY) sy = storedHeight - 1 - sy;
            const size_t from = (static_cast<size_t>(sy) * static_cast<size_t>(storedWidth) + static_cast<size_t>(sx)) * 4;
            std::copy_n(&image.rgba[from], 4, row + static_cast<size_t>(x) * 4);
        }
    }
    image = std::move(upright);
}

}  // namespace image
