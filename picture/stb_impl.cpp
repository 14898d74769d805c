// The stb implementations live here alone so their warnings can be silenced
// without relaxing the rest of the build.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <cstdlib>

#include "picture/decode_memory.h"
#include "sim/limits.h"

// The decoders' memory counts against the picture's budget; the blocks
// stb grows always say their old size.
#define STBI_MALLOC(size) picture::decoderAllocate(nullptr, 0, size)
#define STBI_REALLOC_SIZED(block, oldSize, size) picture::decoderAllocate(block, oldSize, size)
#define STBI_FREE(block) std::free(block)
#define STBTT_malloc(size, context) ((void)(context), picture::stbAllocate(size))
#define STBTT_free(block, context) ((void)(context), std::free(block))
#define STBIR_MALLOC(size, context) ((void)(context), picture::stbAllocate(size))
#define STBIR_FREE(block, context) ((void)(context), std::free(block))

// PNG and JPEG (backdrops) are all the simulator reads; other decoders stay
// out of the build. It writes its PNG files itself (png_file.cpp).
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
// A background of any shape within its pixels: the header reader
// (picture_header.cpp) has held each side to what its use allows.
#define STBI_MAX_DIMENSIONS static_cast<int>(sim::largestBackgroundPixels)
#define STB_IMAGE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#if __has_include(<stb/stb_image.h>)
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_truetype.h>
#else
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_truetype.h>
#endif

#pragma GCC diagnostic pop
