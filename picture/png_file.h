// PNG files of the canvas's images: pictures of frames written by the
// scenario runner (picture_reader.h reads pictures).
#pragma once

#include <string>

#include "canvas.h"

namespace picture {

// The PNG file's bytes; empty for an empty or inconsistent image. The same
// image gives the same bytes on every platform.
std::string encodePng(const Image& image);
// False for an empty or inconsistent image or a write failure.
bool savePng(const Image& image, const std::string& path);

}  // namespace picture
