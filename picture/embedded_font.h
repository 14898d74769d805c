// The bytes of the font file that the text is drawn in, compiled into the
// program at build time (cmake/picture.cmake).
#pragma once

#include <cstddef>

namespace picture {

extern const unsigned char embeddedFont[];
extern const size_t embeddedFontSize;

}  // namespace picture
