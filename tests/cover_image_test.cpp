// A background scaled to cover the screen: shrunk, fine detail averages
// out instead of aliasing; grown, it fills the screen as it did; and a
// picture of any shape is scaled by the part that reaches the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "picture/canvas.h"
#include "picture/cover_image.h"
#include "sim/host_state.h"

namespace {

// Columns of black and white, one pixel each.
picture::Image stripes(int width, int height) {
    picture::Image image = picture::makeImage(width, height, 0xFF000000);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 2) picture::blendPixel(image, x, y, 0xFFFFFFFF);
    }
    return image;
}

// The left half of the picture one colour, the right half another.
picture::Image halves(int width, int height, uint32_t left, uint32_t right) {
    picture::Image image = picture::makeImage(width, height, left);
    for (int y = 0; y < height; ++y) {
        for (int x = width / 2; x < width; ++x) picture::blendPixel(image, x, y, right);
    }
    return image;
}

int red(uint32_t pixel) {
    return static_cast<int>((pixel >> 16) & 0xFF);
}

}  // namespace

// Stripes finer than the screen can show come out grey, within 20 levels
// whatever the factor: sampling the picture at each pixel instead shows
// them as bands of black and white.
TEST(CoverImage, FineDetailShrunkAveragesOut) {
    struct Case {
        int width, height, screenWidth, screenHeight;
    };
    const Case cases[] = {{1000, 700, 640, 448}, {3024, 1608, 640, 448}, {2000, 1125, 1366, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const picture::Image screen = picture::coverImage(stripes(c.width, c.height), c.screenWidth, c.screenHeight);
        ASSERT_EQ(screen.width, c.screenWidth);
        ASSERT_EQ(screen.height, c.screenHeight);
        int lowest = 255, highest = 0;
        // The outermost columns see their edge repeated beyond it.
        for (int y = 0; y < screen.height; y += 7) {
            for (int x = 1; x + 1 < screen.width; ++x) {
                lowest = std::min(lowest, red(picture::pixelAt(screen, x, y)));
                highest = std::max(highest, red(picture::pixelAt(screen, x, y)));
            }
        }
        EXPECT_GE(lowest, 127 - 20);
        EXPECT_LE(highest, 128 + 20);
    }
}

// Grown, a picture still covers the screen, centred, what overflows cut
// off: one twice as wide as high shows its red half on the left of the
// screen and its blue half on the right, opaque, with the change at the
// middle; a transparent picture lies over black.
TEST(CoverImage, GrownItFillsTheScreenAsBefore) {
    const picture::Image screen = picture::coverImage(halves(200, 100, 0xFFFF0000, 0xFF0000FF), 640, 448);
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 448);
    for (int y : {0, 200, 447}) {
        EXPECT_EQ(picture::pixelAt(screen, 0, y), 0xFFFF0000u);
        EXPECT_EQ(picture::pixelAt(screen, 300, y), 0xFFFF0000u);
        EXPECT_EQ(picture::pixelAt(screen, 340, y), 0xFF0000FFu);
        EXPECT_EQ(picture::pixelAt(screen, 639, y), 0xFF0000FFu);
        EXPECT_GT(red(picture::pixelAt(screen, 318, y)), 128);
        EXPECT_LT(red(picture::pixelAt(screen, 322, y)), 128);
    }
    const picture::Image overBlack = picture::coverImage(halves(4, 4, 0x00FFFFFF, 0x80FFFFFF), 64, 64);
    EXPECT_EQ(picture::pixelAt(overBlack, 2, 30), 0xFF000000u);
    EXPECT_EQ(picture::pixelAt(overBlack, 61, 30), 0xFF808080u);
}

// A picture ten million pixels wide and one high behind a 640 x 448
// screen: its middle pixel and a half fill the screen; the resizer is given
// those and the filter's reach alone, not a row billions of pixels long.
TEST(CoverImage, ALongThinPictureShowsItsMiddle) {
    const int width = 10'000'000;
    picture::Image thin = picture::makeImage(width, 1, 0xFFFF0000);
    for (int x = width / 2 - 8; x < width / 2 + 8; ++x) picture::blendPixel(thin, x, 0, 0xFF00FF00);
    for (const auto& [screenWidth, screenHeight] : {std::pair{640, 448}, {2000, 3000}}) {
        SCOPED_TRACE(screenWidth);
        const picture::Image screen = picture::coverImage(thin, screenWidth, screenHeight);
        ASSERT_EQ(screen.width, screenWidth);
        for (int x : {0, screenWidth / 2, screenWidth - 1}) {
            EXPECT_EQ(picture::pixelAt(screen, x, screenHeight - 1), 0xFF00FF00u);
        }
    }
}

// The host keeps the backdrop scaled for the sizes it presented at; a new
// backdrop shows at every size, none kept from the one before.
TEST(CoverImage, ANewBackdropShowsAtEverySizeKeptBefore) {
    sim::resetState();
    const picture::Image before = halves(64, 48, 0xFFFF0000, 0xFF0000FF);
    const picture::Image after = stripes(1000, 700);
    auto presentAt = [](int width, int height) {
        sim::state().screenWidth = width;
        sim::state().screenHeight = height;
        sim::presentFrame();
        return sim::state().presented.rgba;
    };
    sim::setBackdrop(before);
    presentAt(640, 448);
    presentAt(800, 600);
    sim::setBackdrop(after);
    for (const auto& [width, height] : {std::pair{800, 600}, {640, 448}}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(presentAt(width, height), picture::coverImage(after, width, height).rgba);
    }
    sim::resetState();
}
