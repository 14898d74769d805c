// PNG files of the canvas's images: icons read from the game folder,
// pictures of frames written by the scenario runner.
#pragma once

#include <string>

#include "canvas.h"

namespace sim {

// Decoded to 4 channels. False for a missing or undecodable file, or one
// that is not a PNG file.
bool loadPng(const std::string& path, Image& out);
// A PNG or JPEG file's bytes decoded to 4 channels; false for anything else.
bool decodePicture(const std::string& bytes, Image& out);

// The PNG file's bytes; empty for an empty or inconsistent image. The same
// image gives the same bytes on every platform.
std::string encodePng(const Image& image);
// False for an empty or inconsistent image or a write failure.
bool savePng(const Image& image, const std::string& path);

}  // namespace sim
