// The PNG files of the frames the runner and the page write are at most
// half as large again as what a usual encoder makes of the same pixels
// (libpng's filter choice and zlib at level 6), and read back exactly.
#include <gtest/gtest.h>

#include <string>

#include "picture/picture_reader.h"
#include "picture/png_file.h"
#include "tests/hud_frames.h"
#include "tests/zlib_reference.h"

struct FrameCase {
    int width;
    int height;
    bool overPhoto;
};

class RepresentativeFrame : public testing::TestWithParam<FrameCase> {};

namespace {

std::string frameName(const testing::TestParamInfo<FrameCase>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
           (info.param.overPhoto ? "OverAPhoto" : "OverTheSky");
}

}  // namespace

TEST_P(RepresentativeFrame, IsWithinHalfAgainOfZlibsSize) {
    const FrameCase& c = GetParam();
    const picture::Image frame = testing_support::hudFrame(c.width, c.height, c.overPhoto);
    ASSERT_EQ(frame.width, c.width);
    const std::string png = picture::encodePng(frame);
    const size_t reference = testing_support::zlibPngSize(frame);
    EXPECT_LE(png.size() * 2, reference * 3) << png.size() << " bytes where zlib's level 6 gives " << reference;
    // A photo behind the HUD leaves little to compress.
    if (c.overPhoto) {
        EXPECT_GT(reference * 4, frame.rgba.size());
    }

    picture::Image back;
    ASSERT_FALSE(picture::decodePicture(png, picture::PictureUse::background, back).refused());
    EXPECT_TRUE(back.width == frame.width && back.height == frame.height && back.rgba == frame.rgba);
}

INSTANTIATE_TEST_SUITE_P(PngSize, RepresentativeFrame,
                         testing::Values(FrameCase{640, 448, false}, FrameCase{1920, 1080, false},
                                         FrameCase{3840, 2160, false}, FrameCase{640, 448, true},
                                         FrameCase{1920, 1080, true}, FrameCase{3840, 2160, true}),
                         frameName);
