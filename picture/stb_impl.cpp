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

// PNG is all the simulator reads; other decoders stay out of the build.
// It writes its PNG files itself (png_file.cpp).
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#if __has_include(<stb/stb_image.h>)
#include <stb/stb_image.h>
#include <stb/stb_truetype.h>
#else
#include <stb_image.h>
#include <stb_truetype.h>
#endif

#pragma GCC diagnostic pop
