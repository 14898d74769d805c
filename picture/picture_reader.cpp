#include "picture/picture_reader.h"

#if __has_include(<stb/stb_image.h>)
#include <stb/stb_image.h>
#else
#include <stb_image.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "picture/decode_memory.h"
#include "picture/exif_orientation.h"
#include "picture/picture_header.h"
#include "picture/stream_bytes.h"

namespace picture {

namespace {

// Room for the decoders' own state and tables, beyond what the picture's
// size accounts for.
constexpr uint64_t decoderStateBytes = 1 << 20;

// The most stb may allocate for the picture, a few times what it declares:
// the compressed data gathered (doubled as it grows), the decoder's own
// data (again, as an interlaced PNG may grow it once), and the decoded
// picture through its conversions (depth, palette, channels, interlacing).
uint64_t decodeBudget(std::string_view bytes, const PictureHeader& header) {
    return 2 * uint64_t{bytes.size()} + 2 * header.decoderBytes + 6 * header.pixelBytes + decoderStateBytes;
}

// A block stb grows is the compressed data gathered (doubling towards the
// file's size) or the inflated data, which an interlaced PNG may grow once
// past the size declared; the next growth is data the header did not
// declare.
uint64_t largestGrownBlock(std::string_view bytes, const PictureHeader& header) {
    return std::max(2 * uint64_t{bytes.size()}, 2 * header.decoderBytes) + decoderStateBytes;
}

PictureRefusal decode(std::string_view bytes, PictureUse use, Image* out) {
    if (bytes.size() > largestPictureBytes(use)) return tooManyBytes(bytes.size(), use);
    PictureHeader header;
    PictureRefusal refused = readPictureHeader(bytes, use, true, header);
    if (!refused.refused()) refused = checkPictureStructure(bytes, header, use);
    if (refused.refused()) return refused;
    DecodeBudget budget(decodeBudget(bytes, header), largestGrownBlock(bytes, header));
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (data == nullptr) {
        const bool inflated = budget.exceeded() && header.format == PictureFormat::png;
        return refusal(inflated ? RefusalReason::inflatesPastSize : RefusalReason::damaged, use);
    }
    if (out != nullptr) {
        out->width = width;
        out->height = height;
        out->rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        out->drawn = Box{};
        orientPicture(*out, header.orientation);
    }
    stbi_image_free(data);
    return {};
}

}  // namespace

PictureRefusal decodePicture(std::string_view bytes, PictureUse use, Image& out) {
    return decode(bytes, use, &out);
}

PictureRefusal checkPicture(std::string_view bytes, PictureUse use) {
    return decode(bytes, use, nullptr);
}

PictureRefusal checkPictureHead(std::string_view head, PictureUse use) {
    PictureHeader header;
    PictureRefusal refused = readPictureHeader(head, use, false, header);
    // Only what the rest of the file cannot change.
    const RefusalReason shown[] = {RefusalReason::notAPicture, RefusalReason::notPng, RefusalReason::tooLarge,
                                   RefusalReason::unsupportedJpeg};
    for (RefusalReason reason : shown) {
        if (refused.reason == reason) return refused;
    }
    return {};
}

PictureFile loadPicture(const std::string& path, PictureUse use, Image& out) {
    PictureFile file;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return file;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return file;
    file.found = true;
    const size_t largest = largestPictureBytes(use);
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > largest) {
        file.refusal = tooManyBytes(size, use);
        return file;
    }
    // One byte past the limit tells a file that grew since.
    file.refusal = decodePicture(streamBytes(stream, largest + 1), use, out);
    return file;
}

}  // namespace picture
