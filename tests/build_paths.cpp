#include "build_paths.h"

const char* const sourceDir = KELVO_SOURCE_DIR;
const char* const simPath = KELVO_SIM_PATH;
const char* const pngPixelPath = KELVO_PNG_PIXEL_PATH;
