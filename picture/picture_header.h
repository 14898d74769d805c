// What a picture file declares, read from its bytes without decoding
// anything: PNG or JPEG, its size, its EXIF orientation, and whether the
// file holds its picture to the end. The decoder is given only what passes.
#pragma once

#include <cstdint>
#include <string_view>

#include "picture/picture_refusal.h"

namespace picture {

enum class PictureFormat { png, jpeg };

struct PictureHeader {
    bool found = false;  // the bytes held the whole header
    PictureFormat format = PictureFormat::png;
    int64_t width = 0;  // as stored, before the orientation
    int64_t height = 0;
    int orientation = 1;  // EXIF, 1 to 8; 1 for a PNG
    // The decoder's own data for the picture as declared: a PNG's filtered
    // rows, a JPEG's samples and coefficients.
    uint64_t decoderBytes = 0;
    uint64_t pixelBytes = 0;  // the decoded picture at the decoder's depth, 4 channels

    // The size the picture shows at once turned upright.
    int64_t uprightWidth() const { return orientation >= 5 ? height : width; }
    int64_t uprightHeight() const { return orientation >= 5 ? width : height; }
};

// The header of the picture that the bytes begin with, and what it already
// shows to refuse: not a picture, not a PNG for an icon, more pixels than
// the use allows, a kind of JPEG the decoder does not read, a header that
// cannot be. Bytes that end before the header does are cut short when they
// are the whole file (`whole`), and refuse nothing when they are only its
// beginning; `header.found` says which.
PictureRefusal readPictureHeader(std::string_view bytes, PictureUse use, bool whole, PictureHeader& header);

// Whether the whole file holds its picture to its end: a PNG's chunks up to
// IEND, a JPEG's segments and scans up to EOI. Cut short when the bytes end
// before, damaged when the structure is broken. The header must be found.
PictureRefusal checkPictureStructure(std::string_view bytes, const PictureHeader& header, PictureUse use);

}  // namespace picture
