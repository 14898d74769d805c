// A photo's EXIF Orientation tag, which phones write instead of turning the
// pixels: read from a JPEG's APP1 segment and applied to the decoded picture.
#pragma once

#include <string_view>

#include "picture/canvas.h"

namespace picture {

// The Orientation (1 to 8) of an APP1 segment's payload ("Exif\0\0" and a
// TIFF structure in either byte order); 1, the pixels as stored, when it
// has none or any part of it cannot be read.
int exifOrientation(std::string_view segment);

// The picture turned and mirrored as the orientation says, so that it
// stands upright; 1 and values outside 1 to 8 leave it as it is.
void orientPicture(Image& image, int orientation);

}  // namespace picture
