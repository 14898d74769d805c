// What one presented frame asks of the host, and the picture it makes.
#include <gtest/gtest.h>

#include <cmath>

#include "picture/canvas.h"
#include "picture/picture_reader.h"
#include "picture/png_file.h"
#include "tests/scenario_support.h"
#include "tests/temporary_folder.h"

using namespace testing_support;

namespace {

// A started game with the shipped settings and icons, its clock at
// 21:27:45 UTC, ready for frames.
std::string gameAtFixedTime(const std::string& before = "", const std::string& extra = "") {
    return "icons\n" + writeSettings(defaultSettings()) + before +
           "set time 77265\nload\nmainloop\n" + extra;
}

// The host calls of the first frame, without the resolution queries.
std::vector<std::string> frameCalls(const std::string& setup, bool withResolution = false) {
    std::vector<std::string> out;
    for (const std::string& line : calls(section(runTrace(gameAtFixedTime(setup, "frame\n")), ">> frame 1"))) {
        if (!withResolution && (line == "SAMPFUNCS::getGame() -> SFGame" ||
                                line.rfind("SFGame::getScreenResolution", 0) == 0)) {
            continue;
        }
        out.push_back(line);
    }
    return out;
}

// The first frame as data.
Trace frameTrace(const std::string& setup) {
    return sectionOf(runCalls(gameAtFixedTime(setup, "frame\n")), ">> frame 1");
}

std::vector<std::string> matching(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) found.push_back(line);
    }
    return found;
}

}  // namespace

TEST(Frame, GateRefusesWithoutDrawing) {
    struct Case {
        const char* name;
        const char* setup;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"menu open", "set menu 1\n", {"SFGame::isGTAMenuActive() -> true"}},
        {"not spawned", "set playerState 0\n",
         {"SFGame::isGTAMenuActive() -> false", "SAMPFUNCS::getSAMP() -> SFSAMP", "SFSAMP::getPlayers() -> stPlayerPool"}},
        {"no pool", "set pool 0\n",
         {"SFGame::isGTAMenuActive() -> false", "SAMPFUNCS::getSAMP() -> SFSAMP", "SFSAMP::getPlayers() -> null"}},
        {"no local player", "set localPlayer 0\n",
         {"SFGame::isGTAMenuActive() -> false", "SAMPFUNCS::getSAMP() -> SFSAMP", "SFSAMP::getPlayers() -> stPlayerPool"}},
        // A failed BeginRender: no drawing, and no EndRender either.
        {"no drawing pass", "set beginRender -1\n",
         {"SFGame::isGTAMenuActive() -> false", "SAMPFUNCS::getSAMP() -> SFSAMP", "SFSAMP::getPlayers() -> stPlayerPool",
          "SAMPFUNCS::getRender() -> SFRender", "SFRender::BeginRender() -> -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = runTrace(gameAtFixedTime(c.setup, "frame\n"));
        auto frame = section(lines, ">> frame 1");
        std::vector<std::string> expected = c.calls;
        expected.insert(expected.begin(), "SAMPFUNCS::getGame() -> SFGame");
        expected.push_back("<< true");
        EXPECT_EQ(joined(frame), joined(expected));
    }
}

TEST(Frame, BarsScaleWithTheScreenAndStay16PixelsHigh) {
    struct Case {
        const char* setup;
        const char* bars;
    };
    const Case cases[] = {
        // Health 100: L = 65, 65 px at 640 wide and 195 at 1920; oxygen 2000: v = 50.04, L = 32.
        {"screen 640 448\nset health 100\nset oxygen 2000\n",
         "SFRender::DrawBorderedBox(550, 12, 32, 16, 0xFF3399FF, 1, 0xFF000000) -> true\n"
         "SFRender::DrawBorderedBox(550, 22, 65, 16, 0xFFFF0000, 1, 0xFF000000) -> true\n"},
        {"screen 1920 1080\nset health 100\nset oxygen 2000\n",
         "SFRender::DrawBorderedBox(1650, 29, 96, 16, 0xFF3399FF, 1, 0xFF000000) -> true\n"
         "SFRender::DrawBorderedBox(1650, 53, 195, 16, 0xFFFF0000, 1, 0xFF000000) -> true\n"},
        // Health 2: L = 0; health 0: L = -1, drawn -2 px wide at 1920 and 0 at 640.
        {"screen 1920 1080\nset health 0\nset oxygen 80\n",
         "SFRender::DrawBorderedBox(1650, 29, 0, 16, 0xFF3399FF, 1, 0xFF000000) -> true\n"
         "SFRender::DrawBorderedBox(1650, 53, -2, 16, 0xFFFF0000, 1, 0xFF000000) -> true\n"},
        {"screen 640 448\nset health 0\nset oxygen 0\n",
         "SFRender::DrawBorderedBox(550, 12, 0, 16, 0xFF3399FF, 1, 0xFF000000) -> true\n"
         "SFRender::DrawBorderedBox(550, 22, 0, 16, 0xFFFF0000, 1, 0xFF000000) -> true\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        EXPECT_EQ(joined(matching(frameCalls(c.setup), "DrawBorderedBox")), c.bars);
    }
}

TEST(Frame, LabelsShowTheTruncatedValues) {
    Trace frame = frameTrace("screen 640 448\nset oxygen 2000\nset health 37.9\nset armour 0.7\n");
    Trace prints = callsOf(frame, "Print");
    ASSERT_GE(prints.size(), 3u);
    const char* const labels[3][3] = {{"\"50\"", "617", "10"}, {"\"37\"", "617", "20"}, {"\"0\"", "617", "30"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(prints[i].arguments, (std::vector<std::string>{labels[i][0], "0xFFFFFFFF", labels[i][1], labels[i][2],
                                                                 "false", "false", "{0, 0, 0, 0}"}));
    }
    // Health is read twice; oxygen once.
    EXPECT_EQ(callsOf(frame, "pedHealth").size(), 2u);
    EXPECT_EQ(callsOf(frame, "pedOxygen").size(), 1u);
}

TEST(Frame, ArmourIsDrawnOnlyAboveZero) {
    struct Case {
        const char* armour;
        size_t reads;
        const char* group;
    };
    const Case cases[] = {
        {"0", 1, ""},
        {"-5", 1, ""},
        {"nan", 1, ""},
        // 0.5: the label shows 0 and L = -1, so the bar is -2 px wide at 1920.
        {"0.5", 3,
         "stFontInfo::Print(\"0\", 0xFFFFFFFF, 1851, 72, false, false, {0, 0, 0, 0}) -> true\n"
         "SFRender::DrawBorderedBox(1650, 77, -2, 16, 0xFFFFFFFF, 1, 0xFF000000) -> true\n"},
        {"100", 3,
         "stFontInfo::Print(\"100\", 0xFFFFFFFF, 1851, 72, false, false, {0, 0, 0, 0}) -> true\n"
         "SFRender::DrawBorderedBox(1650, 77, 195, 16, 0xFFFFFFFF, 1, 0xFF000000) -> true\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.armour);
        Trace frame = frameTrace(std::string("set armour ") + c.armour + "\n");
        EXPECT_EQ(callsOf(frame, "pedArmour").size(), c.reads);
        // The armour label sits at (617, 30) and its bar at (550, 32): 1851, 72 and 1650, 77 at 1920 x 1080.
        std::vector<std::string> group;
        for (const sim::TraceCall& call : draws(frame)) {
            bool label = call.operation == "Print" && intArgument(call, 2) == 1851 && intArgument(call, 3) == 72;
            bool bar = call.operation == "DrawBorderedBox" && intArgument(call, 0) == 1650 && intArgument(call, 1) == 77;
            if (label || bar) group.push_back(call.text);
        }
        EXPECT_EQ(joined(group), c.group);
    }
}

TEST(Frame, StarsStepThirteenLayoutUnitsAndFollowTheLevel) {
    struct Case {
        const char* wanted;
        const char* stars;
    };
    const Case cases[] = {
        {"0", ""},
        {"-1", ""},
        {"-2147483648", ""},
        // At 1280 wide a star is 21 px and 13 layout units are 26 px.
        {"6",
         "SFRender::DrawTexture(texture#45, 1100, 84, 21, 21, 0, 0xFFFFFFFF) -> true\n"
         "SFRender::DrawTexture(texture#45, 1126, 84, 21, 21, 0, 0xFFFFFFFF) -> true\n"
         "SFRender::DrawTexture(texture#45, 1152, 84, 21, 21, 0, 0xFFFFFFFF) -> true\n"
         "SFRender::DrawTexture(texture#45, 1178, 84, 21, 21, 0, 0xFFFFFFFF) -> true\n"
         "SFRender::DrawTexture(texture#45, 1204, 84, 21, 21, 0, 0xFFFFFFFF) -> true\n"
         "SFRender::DrawTexture(texture#45, 1230, 84, 21, 21, 0, 0xFFFFFFFF) -> true\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        auto lines = frameCalls(std::string("screen 1280 720\nset wanted ") + c.wanted + "\n");
        EXPECT_EQ(joined(matching(lines, "texture#45")), c.stars);
    }
    // 800 wide: 13 px stars, placed from starX scaled with each step added first.
    auto lines = frameCalls("screen 800 600\nset wanted 2\n");
    EXPECT_EQ(joined(matching(lines, "texture#45")),
              "SFRender::DrawTexture(texture#45, 688, 70, 13, 13, 0, 0xFFFFFFFF) -> true\n"
              "SFRender::DrawTexture(texture#45, 704, 70, 13, 13, 0, 0xFFFFFFFF) -> true\n");
}

// Up to 50, every star of the level is drawn, on the screen or not. Past
// 50 (a corrupt level), the stars that reach the screen are drawn, wherever
// the row starts, and a level of two billion still ends the frame at once.
TEST(Frame, StarsPastFiftyAreTheOnesOnTheScreen) {
    struct Case {
        int width;
        const char* starX;
        const char* level;
        size_t count;
        int firstX;
        int lastX;
    };
    const Case cases[] = {
        {640, "550", "49", 49, 550, 550 + 13 * 48},
        {640, "550", "50", 50, 550, 550 + 13 * 49},
        {640, "550", "51", 7, 550, 628},
        {640, "550", "2147483647", 7, 550, 628},
        // The first 50 all lie left of the screen: the last six reach it.
        {640, "-700", "60", 6, 2, 67},
        {1280, "-1000", "100", 23, 2, 574},
        {1920, "-2147483648", "2147483647", 50, 6, 1917},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, starX " + c.starX + ", level " + c.level);
        Trace frame = frameTrace(writeSettings(std::string("[Other]\r\nstarX=") + c.starX + "\r\n") + "screen " +
                                 std::to_string(c.width) + " 448\nset wanted " + c.level + "\n");
        Trace stars;
        for (const sim::TraceCall& call : callsOf(frame, "DrawTexture")) {
            if (call.arguments[0] == "texture#45") stars.push_back(call);
        }
        ASSERT_EQ(stars.size(), c.count);
        EXPECT_EQ(intArgument(stars.front(), 1), c.firstX);
        EXPECT_EQ(intArgument(stars.back(), 1), c.lastX);
        EXPECT_EQ(frame[frame.size() - 2].text, "SFRender::EndRender() -> 0");
    }
    // Where no star can reach the screen, none is drawn.
    for (const char* setup : {"screen 640 448\nset wanted 1000\n", "screen 1 1\nset wanted 2147483647\n"}) {
        Trace frame = frameTrace(writeSettings("[Other]\r\nstarX=700\r\n") + setup);
        for (const sim::TraceCall& call : callsOf(frame, "DrawTexture")) EXPECT_NE(call.arguments[0], "texture#45");
    }
}

// While the game is being torn down the device may still present frames:
// with GAME null the frame asks nothing of the host and draws nothing.
TEST(Frame, NoGameDrawsNothing) {
    for (const char* ending : {"shutdown\nframe\n", "set game 0\nframe\n"}) {
        SCOPED_TRACE(ending);
        Trace frame = sectionOf(runCalls(gameAtFixedTime("", ending)), ">> frame 1");
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_EQ(frame[0].text, "<< true");
    }
}

TEST(Frame, TextsOfMoneyNameAndClock) {
    struct Case {
        const char* setup;
        const char* text;
    };
    const Case cases[] = {
        {"set money -250\n", "stFontInfo::Print(\"$-250\", 0xFF00CC00, 1650, 99,"},
        {"set money 0\n", "stFontInfo::Print(\"$0\", 0xFF00CC00, 1650, 99,"},
        {"set money -2147483648\n", "stFontInfo::Print(\"$-2147483648\", 0xFF00CC00,"},
        {"set playerName \"Player_One\"\nset playerId 7\n", "stFontInfo::Print(\"Player_One[7]\", 0xFFFFFFFF, 1515, 195,"},
        {"set playerName \"\"\nset playerId 65535\n", "stFontInfo::Print(\"[65535]\", 0xFFFFFFFF, 1515, 195,"},
        {"set playerName null\nset playerId 3\n", "stFontInfo::Print(\"[3]\", 0xFFFFFFFF, 1515, 195,"},
        {"set playerName \"\\xCF\\xF0\\xE8\\xE2\\xE5\\xF2\"\n", "stFontInfo::Print(\"\\xCF\\xF0\\xE8\\xE2\\xE5\\xF2[0]\","},
        // 77265 s after 1970-01-01 00:00 UTC is 21:27:45.
        {"", "stFontInfo::Print(\"21:27:45\", 0xFFFFFFFF, 1800, 195,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        auto lines = frameCalls(c.setup);
        EXPECT_EQ(matching(lines, c.text).size(), 1u) << joined(matching(lines, "Print"));
    }
}

TEST(Frame, LongNameIsCutAt255Bytes) {
    std::string name(300, 'n');
    auto lines = frameCalls("set playerName \"" + name + "\"\nset playerId 12\n");
    auto printed = matching(lines, "stFontInfo::Print(\"nnn");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], "stFontInfo::Print(\"" + std::string(255, 'n') +
                              "\", 0xFFFFFFFF, 1515, 195, false, false, {0, 0, 0, 0}) -> true");
}

TEST(Frame, ClockIsPrintedOnlyWhileOn) {
    Trace on = callsOf(frameTrace(""), "Print");
    Trace off = sectionOf(runCalls(gameAtFixedTime("", "chat /hudtime\nframe\n")), ">> frame 1");
    ASSERT_FALSE(on.empty());
    EXPECT_EQ(on.back().arguments[0], "\"21:27:45\"");
    // Off, the name is the last text and EndRender still closes the frame.
    Trace offPrints = callsOf(off, "Print");
    ASSERT_FALSE(offPrints.empty());
    EXPECT_EQ(offPrints.back().arguments[0], "\"Player[0]\"");
    EXPECT_EQ(offPrints.size() + 1, on.size());
    ASSERT_FALSE(off.empty());
    EXPECT_EQ(off.back().text, "<< true");
    EXPECT_EQ(off[off.size() - 2].text, "SFRender::EndRender() -> 0");
}

TEST(Frame, ElementsAreDrawnInTheirOrder) {
    Trace frame = frameTrace("set armour 50\nset weapon 31\nset wanted 1\n");
    std::vector<std::string> order;
    for (const sim::TraceCall& call : frame) {
        if (call.owner == "SFRender" || call.owner == "stFontInfo") {
            bool star = !call.arguments.empty() && call.arguments[0] == "texture#45";
            order.push_back(call.owner + "::" + call.operation + (star ? "*" : ""));
        }
    }
    std::vector<std::string> expected = {
        "SFRender::BeginRender", "SFRender::DrawBox",
        "stFontInfo::Print", "SFRender::DrawBorderedBox",
        "stFontInfo::Print", "SFRender::DrawBorderedBox",
        "stFontInfo::Print", "SFRender::DrawBorderedBox",
        "SFRender::DrawTexture", "stFontInfo::Print",
        "stFontInfo::Print", "SFRender::DrawTexture*", "stFontInfo::Print", "stFontInfo::Print",
        "SFRender::EndRender",
    };
    EXPECT_EQ(joined(order), joined(expected));
}

TEST(Frame, PictureMatchesTheTraceToThePixel) {
    TemporaryFolder folder;
    std::string png = folder / "frame-pixels.png";
    auto lines = runTrace(gameAtFixedTime("screen 1920 1080\nset health 100\n", "frame\nsnapshot frame-pixels.png\n"),
                          folder.path().string());
    // The panel at (1500, 12), 405 x 217, black at alpha 150; the health
    // bar at (1650, 53), 195 x 16, with a 1 px black border.
    ASSERT_EQ(matching(lines, "SFRender::DrawBox(1500, 12, 405, 217, 0x96000000)").size(), 1u);
    ASSERT_EQ(matching(lines, "SFRender::DrawBorderedBox(1650, 53, 195, 16, 0xFFFF0000, 1, 0xFF000000)").size(), 1u);
    picture::Image image;
    ASSERT_TRUE(picture::loadPicture(png, picture::PictureUse::background, image).loaded());
    ASSERT_EQ(image.width, 1920);
    ASSERT_EQ(image.height, 1080);
    auto blended = [](uint32_t background) {
        uint32_t out = 0xFF000000;
        for (int shift : {16, 8, 0}) {
            uint32_t c = (background >> shift) & 0xFF;
            out |= ((c * (255 - 150) + 127) / 255) << shift;
        }
        return out;
    };
    // Just inside the panel's corners, and just outside.
    EXPECT_EQ(picture::pixelAt(image, 1500, 12), blended(picture::screenColourAt(1080, 12)));
    EXPECT_EQ(picture::pixelAt(image, 1904, 228), blended(picture::screenColourAt(1080, 228)));
    EXPECT_EQ(picture::pixelAt(image, 1499, 12), picture::screenColourAt(1080, 12));
    EXPECT_EQ(picture::pixelAt(image, 1500, 229), picture::screenColourAt(1080, 229));
    // The bar's border and its fill.
    EXPECT_EQ(picture::pixelAt(image, 1650, 53), 0xFF000000u);
    EXPECT_EQ(picture::pixelAt(image, 1844, 68), 0xFF000000u);
    EXPECT_EQ(picture::pixelAt(image, 1651, 54), 0xFFFF0000u);
    EXPECT_EQ(picture::pixelAt(image, 1843, 67), 0xFFFF0000u);
    EXPECT_NE(picture::pixelAt(image, 1845, 60), 0xFF000000u);
}
