// The pictures the runner and the page write, for the PNG encoder's size
// test and benchmark: the HUD in a typical game state over the sky and
// ground, or over a screenshot of the game, made up.
#pragma once

#include "picture/canvas.h"

namespace testing_support {

// A photo-like picture, the same every time: a sky and ground in smooth
// gradients, buildings with hard edges, and grain. Opaque.
picture::Image photoLike(int width, int height);

// The presented frame of the HUD at that screen, over photoLike() when
// overPhoto. Empty if the run fails.
picture::Image hudFrame(int width, int height, bool overPhoto);

}  // namespace testing_support
