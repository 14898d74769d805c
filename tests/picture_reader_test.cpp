// The one reader of pictures: what a file's bytes declare is checked for
// its use before anything is decoded, every refusal says why in English
// and in the page's JSON, a photo stands upright as its EXIF orientation
// says, and the host says why it does not load an icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture/canvas.h"
#include "picture/exif_orientation.h"
#include "picture/picture_reader.h"
#include "picture/picture_refusal.h"
#include "sim/limits.h"
#include "sim/trace.h"
#include "tests/picture_fixtures.h"
#include "tests/scenario_support.h"
#include "tests/temporary_folder.h"

using namespace testing_support;
using picture::PictureUse;

namespace {

// Four quadrants of their own colour: red, green / blue, white.
const uint32_t quadrantColours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

picture::Image quadrants(int width, int height) {
    picture::Image image = picture::makeImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture::blendPixel(image, x, y, quadrantColours[(y >= height / 2) * 2 + (x >= width / 2)]);
        }
    }
    return image;
}

// The colour nearest the middle of each quadrant, as an index into
// quadrantColours; -1 when none is near.
std::vector<int> quadrantsShown(const picture::Image& image) {
    std::vector<int> shown;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const uint32_t pixel =
                picture::pixelAt(image, image.width * (1 + 2 * column) / 4, image.height * (1 + 2 * row) / 4);
            int found = -1;
            for (int i = 0; i < 4; ++i) {
                bool near = true;
                for (int shift : {16, 8, 0}) {
                    near = near && std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                                            static_cast<int>((quadrantColours[i] >> shift) & 0xFF)) < 40;
                }
                if (near) found = i;
            }
            shown.push_back(found);
        }
    }
    return shown;
}

std::string smallJpeg() {
    return jpegOf(quadrants(32, 16));
}

std::string blackIcon(uint32_t width, uint32_t height) {
    PngShape shape;
    shape.width = width;
    shape.height = height;
    return blackPng(shape);
}

// A PNG's chunks from the signature on, the first one changed.
std::string withFirstChunkType(std::string png, const char* type) {
    png.replace(12, 4, type);
    return png;
}

}  // namespace

// Each refusal, in the page's JSON, which names its reason and values.
TEST(PictureReader, RefusesWhatItCannotTakeWithTheReason) {
    const std::string jpeg = smallJpeg();
    const std::string png = blackIcon(64, 48);
    std::string precision12 = jpeg;
    precision12[precision12.find("\xFF\xC0") + 4] = 12;
    PngShape greyBomb{23170, 23170, 0, 8};
    PngShape noColourType{4, 4, 5, 8};
    struct Case {
        const char* name;
        std::string bytes;
        PictureUse use;
        std::string json;
    };
    const Case cases[] = {
        {"words", "this is not a picture at all", PictureUse::background, R"({"reason":"not-a-picture"})"},
        {"no bytes", "", PictureUse::background, R"({"reason":"not-a-picture"})"},
        {"words for an icon", "this is not a picture at all", PictureUse::icon, R"({"reason":"not-png"})"},
        {"a JPEG for an icon", jpeg, PictureUse::icon, R"({"reason":"not-png"})"},
        {"a JPEG declaring 23170 x 23170", withFrameSize(jpeg, 23170, 23170), PictureUse::background,
         R"({"reason":"too-large","width":23170,"height":23170})"},
        {"a PNG declaring 23170 x 23170", zerosPng(greyBomb, 1000), PictureUse::background,
         R"({"reason":"too-large","width":23170,"height":23170})"},
        {"a background a row past 8192 x 8192", zerosPng({8192, 8193, 6, 8, false}, 1000), PictureUse::background,
         R"({"reason":"too-large","width":8192,"height":8193})"},
        {"an icon a pixel too wide", blackIcon(1025, 1), PictureUse::icon,
         R"({"reason":"too-large","width":1025,"height":1})"},
        {"an icon a pixel too high", blackIcon(1, 1025), PictureUse::icon,
         R"({"reason":"too-large","width":1,"height":1025})"},
        {"arithmetic-coded", withFrameMarker(jpeg, 0xC9), PictureUse::background,
         R"({"reason":"unsupported-jpeg","kind":"arithmetic"})"},
        {"progressive arithmetic-coded", withFrameMarker(jpeg, 0xCA), PictureUse::background,
         R"({"reason":"unsupported-jpeg","kind":"arithmetic"})"},
        {"lossless", withFrameMarker(jpeg, 0xC3), PictureUse::background,
         R"({"reason":"unsupported-jpeg","kind":"lossless"})"},
        {"lossless arithmetic-coded", withFrameMarker(jpeg, 0xCB), PictureUse::background,
         R"({"reason":"unsupported-jpeg","kind":"lossless"})"},
        {"differential", withFrameMarker(jpeg, 0xC5), PictureUse::background,
         R"({"reason":"unsupported-jpeg","kind":"hierarchical"})"},
        {"differential arithmetic-coded", withFrameMarker(jpeg, 0xCD), PictureUse::background,
         R"({"reason":"unsupported-jpeg","kind":"hierarchical"})"},
        {"hierarchical progression first", withSegment(jpeg, 0xDE, std::string(6, '\x01')), PictureUse::background,
         R"({"reason":"unsupported-jpeg","kind":"hierarchical"})"},
        {"a JPEG without its EOI", jpeg.substr(0, jpeg.size() - 2), PictureUse::background,
         R"({"reason":"cut-short"})"},
        {"a JPEG cut in its scan", jpeg.substr(0, jpeg.size() - 40), PictureUse::background,
         R"({"reason":"cut-short"})"},
        {"a JPEG cut in a segment", jpeg.substr(0, 12), PictureUse::background, R"({"reason":"cut-short"})"},
        {"a JPEG's signature alone", jpeg.substr(0, 3), PictureUse::background, R"({"reason":"cut-short"})"},
        {"a PNG cut in its IDAT", png.substr(0, png.size() - 20), PictureUse::icon, R"({"reason":"cut-short"})"},
        {"a PNG without IEND", png.substr(0, png.size() - 12), PictureUse::icon, R"({"reason":"cut-short"})"},
        {"a PNG cut in its header", png.substr(0, 20), PictureUse::icon, R"({"reason":"cut-short"})"},
        {"a PNG's signature alone", png.substr(0, 8), PictureUse::background, R"({"reason":"cut-short"})"},
        {"1 x 1 with 4 MB of zeros", zerosPng({}, 4 << 20), PictureUse::icon, R"({"reason":"inflates-past-size"})"},
        {"no colour type", zerosPng(noColourType, 1000), PictureUse::icon, R"({"reason":"damaged"})"},
        {"a first chunk not IHDR", withFirstChunkType(png, "IHDX"), PictureUse::icon, R"({"reason":"damaged"})"},
        {"12-bit samples", precision12, PictureUse::background, R"({"reason":"damaged"})"},
        {"a scan before its frame", withSegment(jpeg, 0xDA, "\x01\x01\x00\x00\x3F\x00"), PictureUse::background,
         R"({"reason":"damaged"})"},
        {"an icon one byte too many", std::string(sim::largestIconBytes + 1, 'x'), PictureUse::icon,
         R"({"reason":"too-many-bytes","bytes":16777217})"},
        {"a background one byte too many", std::string(sim::largestBackgroundBytes + 1, 'x'), PictureUse::background,
         R"({"reason":"too-many-bytes","bytes":67108865})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(picture::refusalJson(picture::checkPicture(c.bytes, c.use)), c.json);
        picture::Image untouched = picture::makeImage(2, 2, 0xFF123456);
        EXPECT_EQ(picture::refusalJson(picture::decodePicture(c.bytes, c.use, untouched)), c.json);
        EXPECT_EQ(untouched.rgba, picture::makeImage(2, 2, 0xFF123456).rgba);
    }
}

// The decoder's budget holds every kind of PNG the format has at its
// largest legitimate need, and the largest icon.
TEST(PictureReader, TakesEveryKindOfPicture) {
    struct Case {
        const char* name;
        PngShape shape;
        PictureUse use;
    };
    const Case cases[] = {
        {"grey, 1 bit", {33, 20, 0, 1, false}, PictureUse::background},
        {"grey, 16 bits", {33, 20, 0, 16, false}, PictureUse::background},
        {"grey and alpha", {33, 20, 4, 8, false}, PictureUse::background},
        {"RGB, 16 bits", {33, 20, 2, 16, false}, PictureUse::background},
        {"a palette of 4 bits", {33, 20, 3, 4, false}, PictureUse::background},
        {"RGBA, 16 bits, interlaced", {301, 203, 6, 16, true}, PictureUse::background},
        {"a palette, interlaced", {301, 203, 3, 8, true}, PictureUse::background},
        {"the largest icon", {1024, 1024, 6, 8, false}, PictureUse::icon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picture::Image image;
        const picture::PictureRefusal refusal = picture::decodePicture(blackPng(c.shape), c.use, image);
        EXPECT_FALSE(refusal.refused()) << picture::refusalJson(refusal);
        EXPECT_EQ(image.width, static_cast<int>(c.shape.width));
        EXPECT_EQ(image.height, static_cast<int>(c.shape.height));
        EXPECT_EQ(picture::pixelAt(image, 0, 0) & 0xFFFFFF, 0u);
    }
    picture::Image photo;
    EXPECT_FALSE(picture::decodePicture(smallJpeg(), PictureUse::background, photo).refused());
    EXPECT_EQ(quadrantsShown(photo), (std::vector<int>{0, 1, 2, 3}));
}

// The page sends the first 256 KiB of a file: what they show is refused
// without the rest, and what only the rest can show is left to the whole
// check.
TEST(PictureReader, TheHeadOfAFileRefusesWhatItAlreadyShows) {
    const std::string jpeg = smallJpeg();
    const std::string bomb = withFrameSize(jpeg, 23170, 23170);
    std::string farFrame = bomb;
    for (int i = 0; i < 5; ++i) farFrame = withSegment(farFrame, 0xE2, std::string(60000, 'c'));
    const size_t head = 256 * 1024;
    ASSERT_GT(farFrame.find("\xFF\xC0"), head);
    struct Case {
        const char* name;
        std::string bytes;
        PictureUse use;
        std::string head;  // "" when the head refuses nothing
        std::string whole;
    };
    const Case cases[] = {
        {"a JPEG bomb", bomb, PictureUse::background, R"({"reason":"too-large","width":23170,"height":23170})",
         R"({"reason":"too-large","width":23170,"height":23170})"},
        {"a bomb framed past the head", farFrame, PictureUse::background, "",
         R"({"reason":"too-large","width":23170,"height":23170})"},
        {"a PNG bomb", zerosPng({16384, 16384, 6, 8, false}, 1 << 20), PictureUse::background,
         R"({"reason":"too-large","width":16384,"height":16384})",
         R"({"reason":"too-large","width":16384,"height":16384})"},
        {"an icon too large", blackIcon(2048, 16), PictureUse::icon,
         R"({"reason":"too-large","width":2048,"height":16})", R"({"reason":"too-large","width":2048,"height":16})"},
        {"arithmetic-coded", withFrameMarker(jpeg, 0xC9), PictureUse::background,
         R"({"reason":"unsupported-jpeg","kind":"arithmetic"})",
         R"({"reason":"unsupported-jpeg","kind":"arithmetic"})"},
        {"words", "not a picture", PictureUse::background, R"({"reason":"not-a-picture"})",
         R"({"reason":"not-a-picture"})"},
        {"a JPEG for an icon", jpeg, PictureUse::icon, R"({"reason":"not-png"})", R"({"reason":"not-png"})"},
        {"a JPEG cut short", jpeg.substr(0, jpeg.size() / 2), PictureUse::background, "", R"({"reason":"cut-short"})"},
        {"1 x 1 with 4 MB of zeros", zerosPng({}, 4 << 20), PictureUse::icon, "", R"({"reason":"inflates-past-size"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const picture::PictureRefusal shown = picture::checkPictureHead(std::string_view(c.bytes).substr(0, head), c.use);
        EXPECT_EQ(shown.refused() ? picture::refusalJson(shown) : "", c.head);
        EXPECT_EQ(picture::refusalJson(picture::checkPicture(c.bytes, c.use)), c.whole);
    }
    EXPECT_FALSE(picture::checkPictureHead(jpeg.substr(0, 100), PictureUse::background).refused());
}

// The sentences the runner prints and the host's trace notes, as the
// documentation has them.
TEST(PictureReader, EveryRefusalHasItsWords) {
    struct Case {
        picture::PictureRefusal refusal;
        std::string words;
    };
    const Case cases[] = {
        {picture::refusal(picture::RefusalReason::notAPicture, PictureUse::background),
         "shot.jpg is not a PNG or JPEG picture"},
        {picture::tooManyBytes(70000000, PictureUse::background),
         "shot.jpg is 70000000 bytes, more than the 67108864 a background may have"},
        {picture::tooManyBytes(20000000, PictureUse::icon),
         "shot.jpg is 20000000 bytes, more than the 16777216 an icon may have"},
        {picture::tooLarge(23170, 23170, PictureUse::background),
         "shot.jpg is 23170 x 23170 pixels, more than the 67108864 (8192 x 8192) a background may have"},
        {picture::tooLarge(2048, 16, PictureUse::icon),
         "shot.jpg is 2048 x 16 pixels, wider or higher than the 1024 x 1024 an icon may have"},
        {picture::unsupportedJpeg(picture::JpegKind::arithmetic, PictureUse::background),
         "shot.jpg is an arithmetic-coded JPEG, a kind the decoder does not read (save it as a baseline or "
         "progressive JPEG, or as PNG)"},
        {picture::unsupportedJpeg(picture::JpegKind::lossless, PictureUse::background),
         "shot.jpg is a lossless JPEG, a kind the decoder does not read (save it as a baseline or progressive JPEG, "
         "or as PNG)"},
        {picture::unsupportedJpeg(picture::JpegKind::hierarchical, PictureUse::background),
         "shot.jpg is a hierarchical JPEG, a kind the decoder does not read (save it as a baseline or progressive "
         "JPEG, or as PNG)"},
        {picture::refusal(picture::RefusalReason::cutShort, PictureUse::background),
         "shot.jpg is cut short: the file ends before its picture does"},
        {picture::refusal(picture::RefusalReason::inflatesPastSize, PictureUse::icon),
         "shot.jpg is a PNG whose data inflates past its declared size"},
        {picture::refusal(picture::RefusalReason::notPng, PictureUse::icon),
         "shot.jpg is not a PNG picture, and icons are PNG alone"},
        {picture::refusal(picture::RefusalReason::damaged, PictureUse::background),
         "shot.jpg is damaged: its picture data cannot be decoded"},
    };
    const std::string docs = readSourceFile("docs/scenarios.md");
    for (const Case& c : cases) {
        EXPECT_EQ(picture::refusalWords(c.refusal, "shot.jpg"), c.words);
        // The documentation's table has the same words, of FILE.
        std::string documented = "`";
        documented += picture::refusalWords(c.refusal, "FILE") + "`";
        EXPECT_NE(docs.find(documented), std::string::npos) << documented;
    }
}

// Each of the eight orientations, in both byte orders, turns a 32 x 16
// picture of four coloured quadrants upright.
TEST(PictureReader, APhotoStandsAsItsExifOrientationSays) {
    const std::string jpeg = smallJpeg();
    // The quadrant colours seen upright: top left, top right, bottom left, bottom right.
    const std::vector<int> upright[8] = {
        {0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}, {0, 2, 1, 3}, {2, 0, 3, 1}, {3, 1, 2, 0}, {1, 3, 0, 2},
    };
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::to_string(orientation) + (bigEndian ? " MM" : " II"));
            picture::Image image;
            ASSERT_FALSE(picture::decodePicture(withSegment(jpeg, 0xE1, exifPayload(orientation, bigEndian)),
                                            PictureUse::background, image)
                             .refused());
            const bool turned = orientation >= 5;
            EXPECT_EQ(image.width, turned ? 16 : 32);
            EXPECT_EQ(image.height, turned ? 32 : 16);
            EXPECT_EQ(quadrantsShown(image), upright[orientation - 1]);
        }
    }
    // A photo too large is refused at the size it shows upright.
    const std::string tall = withSegment(withFrameSize(jpeg, 23170, 10000), 0xE1, exifPayload(6, false));
    EXPECT_EQ(picture::refusalJson(picture::checkPicture(tall, PictureUse::background)),
              R"({"reason":"too-large","width":10000,"height":23170})");
}

// EXIF that cannot be read leaves the picture as it is stored.
TEST(PictureReader, ExifThatCannotBeReadIsIgnored) {
    const std::string good = exifPayload(6, false);
    auto changed = [&](size_t at, const std::string& bytes) {
        return std::string(good).replace(at, bytes.size(), bytes);
    };
    struct Case {
        const char* name;
        std::string payload;
    };
    const Case cases[] = {
        {"orientation 0", exifPayload(0, false)},
        {"orientation 9", exifPayload(9, true)},
        {"not Exif", changed(0, "Exif\1")},
        {"no byte order", changed(6, "XX")},
        {"not 42", changed(8, "\x2B")},
        {"its directory past the end", changed(10, "\xFF\x00")},
        {"its entries past the end", changed(14, std::string("\x05\x00\x13", 3))},
        {"a LONG, not a SHORT", changed(18, "\x04")},
        {"two values", changed(20, "\x02")},
        {"cut in its entry", good.substr(0, 24)},
        {"the TIFF header alone", good.substr(0, 12)},
        {"Exif alone", good.substr(0, 6)},
    };
    ASSERT_EQ(picture::exifOrientation(good), 6);
    const std::string jpeg = smallJpeg();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(picture::exifOrientation(c.payload), 1);
        picture::Image image;
        ASSERT_FALSE(picture::decodePicture(withSegment(jpeg, 0xE1, c.payload), PictureUse::background, image).refused());
        EXPECT_EQ(quadrantsShown(image), (std::vector<int>{0, 1, 2, 3}));
    }
}

// The host loads icons through the reader: a refused one is null, as a
// missing one is, and the line after the call says why; a missing one
// says nothing.
TEST(PictureReader, TheHostSaysWhyItDoesNotLoadAnIcon) {
    const std::string scenario = "icons\nwrite SAMPFUNCS\\weapons_icons\\fist.png " +
                                 sim::quotedBytes(blackIcon(2048, 2048)) + "\nwrite SAMPFUNCS\\weapons_icons\\pd.png " +
                                 sim::quotedBytes(smallJpeg()) + "\nwrite SAMPFUNCS\\weapons_icons\\sv.png " +
                                 sim::quotedBytes(blackIcon(64, 48).substr(0, 60)) +
                                 "\nremove SAMPFUNCS\\weapons_icons\\lb.png\nload\nmainloop\n";
    const std::vector<std::string> lines = runTrace(scenario);
    auto after = [&](const std::string& icon) {
        const std::string call = "SFRender::LoadTextureFromFile(\"SAMPFUNCS\\\\weapons_icons\\\\" + icon + "\") -> ";
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].rfind(call, 0) == 0) return lines[i].substr(call.size()) + " | " + lines[i + 1];
        }
        return std::string("no load of ") + icon;
    };
    EXPECT_EQ(after("fist.png"),
              "null | ## \"SAMPFUNCS\\\\weapons_icons\\\\fist.png\" is not loaded: it is 2048 x 2048 "
              "pixels, wider or higher than the 1024 x 1024 an icon may have");
    EXPECT_EQ(after("pd.png"),
              "null | ## \"SAMPFUNCS\\\\weapons_icons\\\\pd.png\" is not loaded: it is not a PNG "
              "picture, and icons are PNG alone");
    EXPECT_EQ(after("sv.png"),
              "null | ## \"SAMPFUNCS\\\\weapons_icons\\\\sv.png\" is not loaded: it is cut short: the file ends before "
              "its picture does");
    EXPECT_EQ(after("lb.png"), "null | SAMPFUNCS::getRender() -> SFRender");
    EXPECT_EQ(after("wd.png"), "texture#14 | SAMPFUNCS::getRender() -> SFRender");
}

// A file past its limit is refused from its size, before it is read; a
// folder or nothing at the path is no file.
TEST(PictureReader, AFileTooLargeIsRefusedUnread) {
    TemporaryFolder folder;
    const std::string big = folder / "big.png";
    std::ofstream(big) << "";
    std::filesystem::resize_file(big, sim::largestIconBytes + 1);
    picture::Image image;
    const picture::PictureFile file = picture::loadPicture(big, PictureUse::icon, image);
    EXPECT_TRUE(file.found);
    EXPECT_EQ(picture::refusalJson(file.refusal), R"({"reason":"too-many-bytes","bytes":16777217})");
    for (const std::string& none : {folder / "missing.png", folder.path().string()}) {
        SCOPED_TRACE(none);
        EXPECT_FALSE(picture::loadPicture(none, PictureUse::icon, image).found);
    }
}
