// kelvo-png-pixel as scripts run it: a picture's size, its pixels as
// 0xAARRGGBB, and what it refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "picture/canvas.h"
#include "picture/png_file.h"
#include "tests/temporary_folder.h"
#include "build_paths.h"

using testing_support::TemporaryFolder;

namespace {

struct Printed {
    int status = -1;
    std::string out;
};

// Through the shell, as a script calls it; the folder's name has a space.
Printed runTool(const TemporaryFolder& folder, const std::string& arguments) {
    const std::string out = folder / "printed";
    const std::string command = std::string("'") + pngPixelPath + "' " + arguments + " >'" +
                                out + "' 2>/dev/null";
    const int raw = std::system(command.c_str());
    std::ifstream file(out, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

// A path as one shell word.
std::string shellWord(const std::string& path) {
    return "'" + path + "'";
}

// 5x3, translucent 0x80112233 but for an opaque red corner at (4, 2).
std::string writePicture(const TemporaryFolder& folder) {
    picture::Image image = picture::makeImage(5, 3, 0x80112233);
    const uint8_t red[4] = {0xFF, 0x00, 0x00, 0xFF};
    std::copy(red, red + 4, image.rgba.begin() + (2 * 5 + 4) * 4);
    const std::string path = folder / "picture.png";
    EXPECT_TRUE(picture::savePng(image, path));
    return shellWord(path);
}

TEST(PngPixel, PrintsTheSizeOrEachPixelAsked) {
    TemporaryFolder folder;
    const std::string picture = writePicture(folder);
    const Printed size = runTool(folder, picture);
    EXPECT_EQ(size.status, 0);
    EXPECT_EQ(size.out, "5x3\n");
    const Printed pixels = runTool(folder, picture + " 0 0 4 2 4 0");
    EXPECT_EQ(pixels.status, 0);
    EXPECT_EQ(pixels.out, "0x80112233\n0xFFFF0000\n0x80112233\n");
}

TEST(PngPixel, RefusesPixelsOutsideBadWordsAndOtherFiles) {
    TemporaryFolder folder;
    const std::string picture = writePicture(folder);
    std::ofstream(folder / "text.png") << "not a picture";
    const struct {
        std::string arguments;
        int status;
    } cases[] = {
        {picture + " 5 0", 1},         // x one past the right edge
        {picture + " 0 3", 1},         // y one past the bottom
        {picture + " -1 0", 1},
        {picture + " 1x 0", 1},
        {picture + " 0 0 9 9", 1},     // the first pixel is good, the second not
        {shellWord(folder / "missing.png") + " 0 0", 1},
        {shellWord(folder / "text.png"), 1},
        {picture + " 0", 2},
        {"", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(runTool(folder, c.arguments).status, c.status);
    }
}

}  // namespace
