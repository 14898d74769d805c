// kelvo-png-pixel FILE X Y [X Y]...: the pixels of a PNG or JPEG picture
// at each X Y as 0xAARRGGBB, one per line; kelvo-png-pixel FILE: its size
// as WIDTHxHEIGHT. Scripts check pictures with it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picture/canvas.h"
#include "picture/picture_reader.h"

namespace {

bool parseCoordinate(const char* text, int limit, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value >= limit) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s FILE [X Y]...\n", argc > 0 ? argv[0] : "kelvo-png-pixel");
        return 2;
    }
    picture::Image image;
    const picture::PictureFile file = picture::loadPicture(argv[1], picture::PictureUse::background, image);
    if (!file.loaded()) {
        const std::string why =
            file.found ? picture::refusalWords(file.refusal, argv[1]) : std::string(argv[1]) + " is no file";
        std::fprintf(stderr, "kelvo-png-pixel: %s\n", why.c_str());
        return 1;
    }
    if (argc == 2) std::printf("%dx%d\n", image.width, image.height);
    for (int i = 2; i < argc; i += 2) {
        int x = 0, y = 0;
        if (!parseCoordinate(argv[i], image.width, x) || !parseCoordinate(argv[i + 1], image.height, y)) {
            std::fprintf(stderr, "kelvo-png-pixel: %s %s is not a pixel of the %dx%d picture\n",
                         argv[i], argv[i + 1], image.width, image.height);
            return 1;
        }
        std::printf("0x%08X\n", static_cast<unsigned>(picture::pixelAt(image, x, y)));
    }
    return 0;
}
