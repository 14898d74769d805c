// The host draws each frame into the buffer of the frame before last and
// makes plain again only where that one was drawn: whatever came before,
// a frame's picture is the one a fresh game draws.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "picture/canvas.h"
#include "picture/picture_reader.h"
#include "picture/png_file.h"
#include "picture/text.h"
#include "scenario/run.h"
#include "scenario/verbs.h"
#include "scenario/words.h"
#include "sim/host_state.h"
#include "tests/scenario_support.h"
#include "tests/temporary_folder.h"

using namespace testing_support;

namespace {

picture::Image lastFrame(const std::string& earlier) {
    TemporaryFolder folder;
    const std::string start = "icons\n" + writeSettings(defaultSettings()) +
                              "set time 77265\nset weapon 31\nset wanted 3\nload\nmainloop\nchat /hudmove\n";
    runTrace(start + earlier + "set cursor 700 400\nmainloop\nframe\nsnapshot last.png\n", folder.path().string());
    picture::Image image;
    EXPECT_TRUE(picture::loadPicture(folder / "last.png", picture::PictureUse::background, image).loaded());
    return image;
}

}  // namespace

TEST(FrameReuse, AFrameIsWhatAFreshGameDrawsWhateverCameBefore) {
    const picture::Image fresh = lastFrame("");
    ASSERT_EQ(fresh.width, 1920);
    const struct {
        const char* name;
        const char* earlier;
    } cases[] = {
        {"the HUD drawn elsewhere in both buffers",
         "set cursor 1500 900\nmainloop\nframe\nset cursor 100 100\nmainloop\nframe\nset cursor 1000 50\nmainloop\nframe\n"},
        {"a frame of another size between", "screen 800 600\nframe\nscreen 1920 1080\nframe\n"},
        {"a frame drawing nothing between", "set cursor 1500 900\nmainloop\nframe\nset menu 1\nframe\nset menu 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const picture::Image after = lastFrame(c.earlier);
        ASSERT_EQ(after.width, fresh.width);
        ASSERT_EQ(after.height, fresh.height);
        EXPECT_TRUE(after.rgba == fresh.rgba) << "pixel for pixel";
    }
}

TEST(FrameReuse, EveryDrawingMarksWhatItChangedAndRestoringUndoesIt) {
    const picture::Image screen = picture::makeScreen(200, 100);
    const picture::Image texture = picture::makeImage(4, 4, 0xFF20C040);
    const struct {
        const char* name;
        std::function<void(picture::Image&)> draw;
    } cases[] = {
        {"box", [](picture::Image& i) { picture::drawBox(i, 10, 20, 30, 5, 0x80FF0000); }},
        {"bordered box past the edge", [](picture::Image& i) { picture::drawBorderedBox(i, 180, -5, 40, 30, 0x40000000, 2, 0xFFFFFFFF); }},
        {"texture", [&](picture::Image& i) { picture::drawTexture(i, texture, -3, 50, 17, 9, 0xFFFFFFFF); }},
        {"text", [](picture::Image& i) { picture::drawText(i, "Wjq$", 150.4f, 70.0f, 0xFFFFFF00, 18); }},
        {"pixel", [](picture::Image& i) { picture::blendPixel(i, 199, 99, 0xFF000000); }},
        {"two apart", [](picture::Image& i) {
             picture::drawBox(i, 0, 0, 2, 2, 0xFF000000);
             picture::drawText(i, "M", 170, 60, 0xFFFFFFFF, 30);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picture::Image image = screen;
        c.draw(image);
        ASSERT_FALSE(image.drawn.empty());
        int changed = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (picture::pixelAt(image, x, y) == picture::pixelAt(screen, x, y)) continue;
                ++changed;
                EXPECT_TRUE(x >= image.drawn.x && x < image.drawn.right() && y >= image.drawn.y && y < image.drawn.bottom())
                    << x << " " << y << " changed outside the drawn box";
            }
        }
        EXPECT_GT(changed, 0);
        picture::restoreImage(image, screen);
        EXPECT_TRUE(image.rgba == screen.rgba);
        EXPECT_TRUE(image.drawn.empty());
    }
    picture::Image other = picture::makeScreen(50, 50);
    picture::restoreImage(other, screen);
    EXPECT_EQ(other.width, 200);
    EXPECT_TRUE(other.rgba == screen.rgba) << "another size is copied whole";
}

// The studio sets a picture behind the HUD between frames of the same size:
// the next frame shows it everywhere the HUD is not, and taking it away
// brings the sky back everywhere.
TEST(FrameReuse, ABackdropSetBetweenFramesShowsEverywhere) {
    const scenario::LineSink quiet = [](const std::string&) {};
    scenario::Run run(scenario::RunOptions{}, quiet);
    for (const char* line : {"screen 640 448", "icons", "load", "mainloop", "frame", "frame"}) {
        scenario::runStep(run, scenario::Step{scenario::splitWords(line), ""});
    }
    const picture::Image sky = sim::state().presented;
    sim::setBackdrop(picture::makeImage(64, 64, 0xFF102030));
    scenario::runStep(run, scenario::Step{scenario::splitWords("frame"), ""});
    const picture::Image& backed = sim::state().presented;
    // Far from the HUD, in both corners of the bottom row and the middle.
    for (const auto& [x, y] : {std::pair{0, 447}, std::pair{639, 447}, std::pair{320, 300}}) {
        const size_t at = (static_cast<size_t>(y) * 640 + x) * 4;
        EXPECT_EQ(backed.rgba[at], 0x10) << x << "," << y;
        EXPECT_EQ(backed.rgba[at + 2], 0x30) << x << "," << y;
    }
    sim::setBackdrop(picture::Image{});
    scenario::runStep(run, scenario::Step{scenario::splitWords("frame"), ""});
    scenario::runStep(run, scenario::Step{scenario::splitWords("frame"), ""});
    EXPECT_TRUE(sim::state().presented.rgba == sky.rgba) << "the sky again, pixel for pixel";
}
