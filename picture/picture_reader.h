// The one reader of picture files: every icon and background the host, the
// runner and the page take is checked here for its use before anything is
// decoded (picture_header.h), then decoded by stb_image within a memory
// budget and turned upright.
#pragma once

#include <string>
#include <string_view>

#include "picture/canvas.h"
#include "picture/picture_refusal.h"

namespace picture {

// A PNG or JPEG file's bytes decoded to 4 channels, upright as its EXIF
// orientation says; or why not, with `out` untouched.
PictureRefusal decodePicture(std::string_view bytes, PictureUse use, Image& out);
// Whether decodePicture would take the bytes, the picture not kept.
PictureRefusal checkPicture(std::string_view bytes, PictureUse use);
// The refusals the first bytes of a file already show: not a picture (or
// not a PNG for an icon), more pixels than the use allows, a kind of JPEG
// the decoder does not read. Nothing when they show none of these, or end
// before they can.
PictureRefusal checkPictureHead(std::string_view head, PictureUse use);

struct PictureFile {
    bool found = false;  // a regular file is there
    PictureRefusal refusal;

    bool loaded() const { return found && !refusal.refused(); }
};

// The picture file at path, read and decoded for its use; one larger than
// the use allows is refused before it is read. Not found for a missing
// file and for anything that is not a regular file.
PictureFile loadPicture(const std::string& path, PictureUse use, Image& out);

}  // namespace picture
