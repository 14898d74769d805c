// kelvo-make-icons OUTDIR: writes the placeholder weapon icons and star.png.
#include <cstdio>

#include "picture/placeholder_icons.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "kelvo-make-icons");
        return 2;
    }
    if (!picture::writePlaceholderIcons(argv[1])) {
        std::fprintf(stderr, "kelvo-make-icons: cannot write icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
