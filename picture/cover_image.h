// A background picture scaled to cover the screen.
#pragma once

#include "picture/canvas.h"

namespace picture {

// The picture scaled to cover a width x height screen, its aspect kept: as
// wide or as high as the screen and centred, what overflows cut off, over
// opaque black, so the result is opaque. An empty picture or size gives an
// empty image.
Image coverImage(const Image& source, int width, int height);

}  // namespace picture
