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
#include <new>

namespace {

// stb's memory as the rest of the host's: when it runs out, the new handler
// the runner set is called (it ends the run with a message), so a picture
// too large for the memory left is never taken for a missing file.
void* stbAllocate(void* old, size_t size) {
    for (;;) {
        void* block = old != nullptr ? std::realloc(old, size) : std::malloc(size);
        if (block != nullptr || size == 0) return block;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) return nullptr;
        handler();
    }
}

}  // namespace

#define STBI_MALLOC(size) stbAllocate(nullptr, size)
#define STBI_REALLOC(block, size) stbAllocate(block, size)
#define STBI_FREE(block) std::free(block)
#define STBTT_malloc(size, context) ((void)(context), stbAllocate(nullptr, size))
#define STBTT_free(block, context) ((void)(context), std::free(block))

// PNG and JPEG (backdrops) are all the simulator reads; other decoders stay
// out of the build. It writes its PNG files itself (png_file.cpp).
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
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
