#include "picture/picture_header.h"

#include <algorithm>
#include <cstring>

#include "picture/exif_orientation.h"
#include "sim/limits.h"

namespace picture {

namespace {

const std::string_view pngSignature("\x89PNG\r\n\x1a\n", 8);
const std::string_view jpegSignature("\xFF\xD8\xFF", 3);

uint32_t big16(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) << 8 | static_cast<uint8_t>(bytes[at + 1]));
}

uint32_t big32(std::string_view bytes, size_t at) {
    return big16(bytes, at) << 16 | big16(bytes, at + 2);
}

uint8_t byteAt(std::string_view bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]);
}

// The bytes begin as the signature does, or are all of its beginning.
bool startsLike(std::string_view bytes, std::string_view signature) {
    const size_t n = std::min(bytes.size(), signature.size());
    return !bytes.empty() && bytes.substr(0, n) == signature.substr(0, n);
}

// What the header shows about the size alone, for its use.
PictureRefusal sizeRefusal(const PictureHeader& header, PictureUse use) {
    const int64_t width = header.uprightWidth(), height = header.uprightHeight();
    const bool over = use == PictureUse::icon ? width > sim::largestIconSide || height > sim::largestIconSide
                                              : width * height > sim::largestBackgroundPixels;
    return over ? tooLarge(width, height, use) : PictureRefusal{};
}

// Bytes that end before what is being read: cut short in a whole file,
// nothing yet in its beginning.
PictureRefusal endedEarly(bool whole, PictureUse use) {
    return whole ? refusal(RefusalReason::cutShort, use) : PictureRefusal{};
}

// ---------------------------------------------------------------- PNG

constexpr size_t chunkHead = 8;  // length and type
constexpr size_t chunkTail = 4;  // the CRC
constexpr size_t ihdrBytes = 13;
// A chunk's length, a width and a height are at most 2^31 - 1.
constexpr uint32_t largestPngNumber = 0x7FFFFFFF;

// Channels of each colour type and the bit depths it allows, as a bit set.
struct ColourType {
    uint8_t type;
    int channels;
    unsigned depths;
};

const ColourType colourTypes[] = {
    {0, 1, 1u << 1 | 1u << 2 | 1u << 4 | 1u << 8 | 1u << 16},
    {2, 3, 1u << 8 | 1u << 16},
    {3, 1, 1u << 1 | 1u << 2 | 1u << 4 | 1u << 8},
    {4, 2, 1u << 8 | 1u << 16},
    {6, 4, 1u << 8 | 1u << 16},
};

PictureRefusal readPngHeader(std::string_view bytes, PictureUse use, bool whole, PictureHeader& header) {
    const size_t at = pngSignature.size();
    if (bytes.size() < at + chunkHead + ihdrBytes) return endedEarly(whole, use);
    if (big32(bytes, at) != ihdrBytes || bytes.substr(at + 4, 4) != "IHDR") return refusal(RefusalReason::damaged, use);
    const size_t data = at + chunkHead;
    const uint32_t width = big32(bytes, data), height = big32(bytes, data + 4);
    const uint8_t depth = byteAt(bytes, data + 8), colour = byteAt(bytes, data + 9);
    header.found = true;
    header.format = PictureFormat::png;
    header.width = width;
    header.height = height;
    if (width == 0 || height == 0 || width > largestPngNumber || height > largestPngNumber) {
        return refusal(RefusalReason::damaged, use);
    }
    PictureRefusal oversize = sizeRefusal(header, use);
    if (oversize.refused()) return oversize;
    const ColourType* type = nullptr;
    for (const ColourType& known : colourTypes) {
        if (known.type == colour && depth < 32 && (known.depths >> depth & 1) != 0) type = &known;
    }
    if (type == nullptr || byteAt(bytes, data + 10) != 0 || byteAt(bytes, data + 11) != 0 ||
        byteAt(bytes, data + 12) > 1) {
        return refusal(RefusalReason::damaged, use);
    }
    const uint64_t rowBits = uint64_t{width} * static_cast<uint64_t>(type->channels) * depth;
    header.decoderBytes = uint64_t{height} * (1 + (rowBits + 7) / 8);
    header.pixelBytes = uint64_t{width} * height * 4 * (depth == 16 ? 2 : 1);
    return {};
}

PictureRefusal checkPngChunks(std::string_view bytes, PictureUse use) {
    for (size_t at = pngSignature.size();;) {
        if (bytes.size() - at < chunkHead) return refusal(RefusalReason::cutShort, use);
        const uint32_t length = big32(bytes, at);
        if (length > largestPngNumber) return refusal(RefusalReason::damaged, use);
        if (bytes.size() - at - chunkHead < uint64_t{length} + chunkTail) return refusal(RefusalReason::cutShort, use);
        if (bytes.substr(at + 4, 4) == "IEND") return {};
        at += chunkHead + length + chunkTail;
    }
}

// ---------------------------------------------------------------- JPEG

// Markers without a segment: TEM, the restart markers, SOI and EOI.
bool standalone(uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);
}

constexpr uint8_t endOfImage = 0xD9;
constexpr uint8_t startOfScan = 0xDA;
constexpr uint8_t hierarchicalProgression = 0xDE;
constexpr uint8_t exifSegment = 0xE1;

// The start-of-frame markers C0 to CF but DHT (C4), JPG (C8) and DAC (CC).
bool startOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The frames the decoder does not read, each of its kind: the decoder
// reads baseline, extended and progressive frames with Huffman coding
// (C0, C1, C2). Any frame after a DHP marker is hierarchical too.
struct UnreadFrame {
    uint8_t marker;
    JpegKind kind;
};

const UnreadFrame unreadFrames[] = {
    {0xC3, JpegKind::lossless},     {0xC5, JpegKind::hierarchical}, {0xC6, JpegKind::hierarchical},
    {0xC7, JpegKind::hierarchical}, {0xC9, JpegKind::arithmetic},   {0xCA, JpegKind::arithmetic},
    {0xCB, JpegKind::lossless},     {0xCD, JpegKind::hierarchical}, {0xCE, JpegKind::hierarchical},
    {0xCF, JpegKind::hierarchical},
};

// The markers of a JPEG file one after another, from after SOI: each with
// its segment, and past a scan's entropy-coded data to the marker that ends it.
class JpegMarkers {
public:
    explicit JpegMarkers(std::string_view bytes) : bytes(bytes), at(2) {}

    // False when the bytes end before the next marker or inside its segment.
    bool next(uint8_t& marker, std::string_view& segment) {
        if (inScan) skipScan();
        // Bytes other than a marker between segments are passed over, as
        // decoders do after a scan; fill bytes (FF) before a marker too.
        while (at < bytes.size() && byteAt(bytes, at) != 0xFF) ++at;
        while (at < bytes.size() && byteAt(bytes, at) == 0xFF) ++at;
        if (at >= bytes.size()) return false;
        marker = byteAt(bytes, at++);
        segment = {};
        if (standalone(marker)) return true;
        if (bytes.size() - at < 2) return false;
        const size_t length = big16(bytes, at);
        if (length < 2 || bytes.size() - at < length) return false;
        segment = bytes.substr(at + 2, length - 2);
        at += length;
        inScan = marker == startOfScan;
        return true;
    }

private:
    // Entropy-coded data ends at the first FF followed by neither a stuffed
    // 00 nor a restart marker.
    void skipScan() {
        inScan = false;
        for (;;) {
            const void* found = std::memchr(bytes.data() + at, 0xFF, bytes.size() - at);
            if (found == nullptr) {
                at = bytes.size();
                return;
            }
            at = static_cast<size_t>(static_cast<const char*>(found) - bytes.data());
            if (at + 1 >= bytes.size()) return;
            const uint8_t following = byteAt(bytes, at + 1);
            if (following != 0x00 && !(following >= 0xD0 && following <= 0xD7)) return;
            at += 2;
        }
    }

    std::string_view bytes;
    size_t at;
    bool inScan = false;
};

PictureRefusal readFrame(uint8_t marker, std::string_view frame, bool hierarchical, PictureUse use,
                         PictureHeader& header) {
    header.found = true;
    header.format = PictureFormat::jpeg;
    // Precision, height, width and the number of components.
    if (frame.size() < 6) return refusal(RefusalReason::damaged, use);
    header.height = big16(frame, 1);
    header.width = big16(frame, 3);
    if (header.width > 0 && header.height > 0) {
        PictureRefusal oversize = sizeRefusal(header, use);
        if (oversize.refused()) return oversize;
    }
    if (hierarchical) return unsupportedJpeg(JpegKind::hierarchical, use);
    for (const UnreadFrame& unread : unreadFrames) {
        if (unread.marker == marker) return unsupportedJpeg(unread.kind, use);
    }
    if (header.width == 0 || header.height == 0) return refusal(RefusalReason::damaged, use);
    // Each component's samples and, in a progressive frame, its
    // coefficients, the picture padded to whole blocks of 32 pixels at most.
    const uint64_t components = std::clamp<uint64_t>(byteAt(frame, 5), 1, 4);
    const uint64_t blockPadding = 32;
    header.decoderBytes =
        components * (uint64_t(header.width) + blockPadding) * (uint64_t(header.height) + blockPadding) * 3;
    header.pixelBytes = uint64_t(header.width) * uint64_t(header.height) * 4;
    return {};
}

PictureRefusal readJpegHeader(std::string_view bytes, PictureUse use, bool whole, PictureHeader& header) {
    JpegMarkers markers(bytes);
    bool hierarchical = false;
    uint8_t marker = 0;
    std::string_view segment;
    while (markers.next(marker, segment)) {
        if (startOfFrame(marker)) return readFrame(marker, segment, hierarchical, use, header);
        if (marker == startOfScan || marker == endOfImage) return refusal(RefusalReason::damaged, use);
        if (marker == hierarchicalProgression) hierarchical = true;
        if (marker == exifSegment && header.orientation == 1) header.orientation = exifOrientation(segment);
    }
    return endedEarly(whole, use);
}

PictureRefusal checkJpegSegments(std::string_view bytes, PictureUse use) {
    JpegMarkers markers(bytes);
    uint8_t marker = 0;
    std::string_view segment;
    while (markers.next(marker, segment)) {
        if (marker == endOfImage) return {};
    }
    return refusal(RefusalReason::cutShort, use);
}

}  // namespace

PictureRefusal readPictureHeader(std::string_view bytes, PictureUse use, bool whole, PictureHeader& header) {
    header = PictureHeader{};
    const bool png = startsLike(bytes, pngSignature);
    if (!png && use == PictureUse::icon) return refusal(RefusalReason::notPng, use);
    if (!png && !startsLike(bytes, jpegSignature)) return refusal(RefusalReason::notAPicture, use);
    const std::string_view signature = png ? pngSignature : jpegSignature;
    if (bytes.size() < signature.size()) return endedEarly(whole, use);
    return png ? readPngHeader(bytes, use, whole, header) : readJpegHeader(bytes, use, whole, header);
}

PictureRefusal checkPictureStructure(std::string_view bytes, const PictureHeader& header, PictureUse use) {
    return header.format == PictureFormat::png ? checkPngChunks(bytes, use) : checkJpegSegments(bytes, use);
}

}  // namespace picture
