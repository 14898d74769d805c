#include "png_file.h"

#if __has_include(<stb/stb_image.h>)
#include <stb/stb_image.h>
#else
#include <stb_image.h>
#endif

#include <fstream>

#include "stream_bytes.h"

namespace sim {

namespace {

const char pngSignature[] = "\x89PNG\r\n\x1a\n";

}  // namespace

bool loadPng(const std::string& path, Image& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::string bytes = streamBytes(file);
    // The decoder reads JPEG too, for backdrops; textures are PNG alone.
    if (bytes.compare(0, 8, pngSignature, 8) != 0) return false;
    return decodePicture(bytes, out);
}

bool decodePicture(const std::string& bytes, Image& out) {
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return false;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return false;
    if (w <= 0 || h <= 0) {
        stbi_image_free(data);
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace sim
