// Move mode: the HUD follows the cursor in layout units and a right click
// saves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/scenario_support.h"

using namespace testing_support;

namespace {

// A run with the default settings: the steps BEFORE, then the plugin loaded
// and its main loop called once.
std::string startedAfter(const std::string& before = "") {
    return writeSettings(defaultSettings()) + before + "load\nmainloop\n";
}

// x, y, w, h of the shadow panel's DrawBox in a frame.
std::vector<int> panelOf(const Trace& frame) {
    Trace boxes = callsOf(frame, "DrawBox");
    if (boxes.empty()) return {};
    return {intArgument(boxes[0], 0), intArgument(boxes[0], 1), intArgument(boxes[0], 2), intArgument(boxes[0], 3)};
}

// The field of the run's first "## layout" line.
std::string layoutValue(const std::vector<std::string>& lines, const std::string& key) {
    auto layouts = linesStarting(lines, "## layout");
    return layouts.empty() ? "?" : layoutField(layouts[0], key);
}

const char* const savedMessage =
    "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}Kelvo: {3399ff}\\xCF\\xEE\\xE7\\xE8\\xF6\\xE8\\xFF "
    "\\xF1\\xEE\\xF5\\xF0\\xE0\\xED\\xE5\\xED\\xE0\")";

}  // namespace

TEST(MoveMode, CommandSwitchesTheCursorAndNothingElse) {
    auto lines = runTrace(startedAfter() + "layout\nchat /hudmove\nchat /hudmove anything\nlayout\n");
    EXPECT_EQ(joined(calls(section(lines, ">> chat \"/hudmove\""))),
              "SAMPFUNCS::getSAMP() -> SFSAMP\nSFSAMP::getMisc() -> stMiscInfo\nstMiscInfo::ToggleCursor(true)\n");
    EXPECT_EQ(joined(calls(section(lines, ">> chat \"/hudmove anything\""))),
              "SAMPFUNCS::getSAMP() -> SFSAMP\nSFSAMP::getMisc() -> stMiscInfo\nstMiscInfo::ToggleCursor(false)\n");
    auto layouts = linesStarting(lines, "## layout");
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[0], layouts[1]);
    EXPECT_TRUE(linesStarting(lines, "WritePrivateProfileStringA").empty());
}

TEST(MoveMode, StepReadsTheCursorInTheGameWindowThenPolls) {
    Trace trace = runCalls(startedAfter("screen 1920 1080\nset window 100 40\nset cursor 700 340\n") +
                           "chat /hudmove\nframe\n");
    auto frame = calls(section(texts(trace), ">> frame 1"));
    std::vector<std::string> expected = {
        "SAMPFUNCS::getGame() -> SFGame", "SFGame::isGTAMenuActive() -> false",
        "SAMPFUNCS::getSAMP() -> SFSAMP", "SFSAMP::getPlayers() -> stPlayerPool",
        "SAMPFUNCS::getRender() -> SFRender", "SFRender::BeginRender() -> 0",
        "GetCursorPos() -> true, 700, 340", "GetActiveWindow() -> window",
        "ScreenToClient(window, 700, 340) -> true, 600, 300",
        "SAMPFUNCS::getSAMP() -> SFSAMP", "SFSAMP::getMisc() -> stMiscInfo", "stMiscInfo::ToggleCursor(true)",
        "SAMPFUNCS::getGame() -> SFGame", "SFGame::getScreenResolution() -> 1920, 1080",
        "SAMPFUNCS::getGame() -> SFGame", "SFGame::isKeyPressed(2) -> false",
    };
    ASSERT_GE(frame.size(), expected.size());
    EXPECT_EQ(joined({frame.begin(), frame.begin() + expected.size()}), joined(expected));
    // 600 px of 1920 is 200 layout units; 300 px of 1080 is 124.4, so 124.
    EXPECT_EQ(panelOf(sectionOf(trace, ">> frame 1")), (std::vector<int>{600, 299, 405, 217}));
}

// A sweep of cursors around each screen's edges, left of and above it too:
// on a side no larger than the canvas's the panel's corner is drawn on the
// cursor's pixel; on a larger one within half a layout unit (width/1280
// and height/896 pixels) plus the half pixel of the scaling's rounding.
TEST(MoveMode, PanelCornerLandsUnderTheCursorAtEveryResolution) {
    struct Screen {
        int width, height;
    };
    const Screen screens[] = {{640, 448}, {333, 777}, {100, 100}, {1, 1}, {7, 3},
                              {1280, 720}, {1920, 1080}, {2560, 1440}, {800, 600}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        std::vector<std::pair<int, int>> cursors;
        for (int d = -45; d <= 45; d += 3) {
            cursors.emplace_back(d, -d);
            cursors.emplace_back(screen.width + d, screen.height - d);
            cursors.emplace_back(screen.width / 2 + d, d);
        }
        cursors.emplace_back(-1001, -555);
        std::string steps = "screen " + std::to_string(screen.width) + " " + std::to_string(screen.height) +
                            "\nchat /hudmove\n";
        for (const auto& [x, y] : cursors) steps += "set cursor " + std::to_string(x) + " " + std::to_string(y) + "\nframe\n";
        Trace trace = runCalls(startedAfter() + steps);
        for (size_t i = 0; i < cursors.size(); ++i) {
            const auto [x, y] = cursors[i];
            SCOPED_TRACE("cursor " + std::to_string(x) + ", " + std::to_string(y));
            auto panel = panelOf(sectionOf(trace, ">> frame " + std::to_string(i + 1)));
            ASSERT_EQ(panel.size(), 4u);
            if (screen.width <= 640) {
                EXPECT_EQ(panel[0], x);
            }
            if (screen.height <= 448) {
                EXPECT_EQ(panel[1], y);
            }
            EXPECT_LE(std::abs(panel[0] - x) * 1280, screen.width + 640);
            EXPECT_LE(std::abs(panel[1] - y) * 896, screen.height + 448);
        }
    }
}

TEST(MoveMode, EveryAnchorKeepsItsOffsetFromThePanel) {
    auto lines = runTrace(startedAfter("screen 640 448\nset cursor 100 200\n") + "chat /hudmove\nframe\nlayout\n");
    EXPECT_EQ(linesStarting(lines, "## layout")[0],
              "## layout shadowPanelX=100 shadowPanelY=200 oxygenBarX=150 oxygenBarY=207 oxygenLabelX=217 "
              "oxygenLabelY=205 healthBarX=150 healthBarY=217 healthLabelX=217 healthLabelY=215 armourBarX=150 "
              "armourBarY=227 armourLabelX=217 armourLabelY=225 moneyX=150 moneyY=236 starX=150 starY=247 "
              "playernameX=105 playernameY=277 timeX=200 timeY=277 fistX=103 fistY=209 ammoX=105 ammoY=266 "
              "showTime=true moveMode=true");
}

TEST(MoveMode, CursorBeyondTheTopLeftGoesNegativeAndIsSavedSo) {
    auto lines = runTrace(startedAfter("screen 1920 1080\nset window none\nset cursor -30 -20\nset rightButton 1\n") +
                          "chat /hudmove\nframe\nlayout\n");
    auto frame = calls(section(lines, ">> frame 1"));
    EXPECT_EQ(linesStarting(frame, "GetActiveWindow")[0], "GetActiveWindow() -> null");
    EXPECT_TRUE(linesStarting(frame, "ScreenToClient").empty());
    EXPECT_EQ(layoutValue(lines, "shadowPanelX"), "-10");
    // -9 scales to -21 and -8 to -18: scaling truncates negative positions toward zero.
    EXPECT_EQ(layoutValue(lines, "shadowPanelY"), "-9");
    auto writes = linesStarting(frame, "WritePrivateProfileStringA");
    ASSERT_EQ(writes.size(), 26u);
    EXPECT_EQ(writes[0],
              "WritePrivateProfileStringA(\"Panels\", \"shadowPanelX\", \"-10\", \"SAMPFUNCS\\\\kelvo.ini\") -> true");
    EXPECT_EQ(writes[1],
              "WritePrivateProfileStringA(\"Panels\", \"shadowPanelY\", \"-9\", \"SAMPFUNCS\\\\kelvo.ini\") -> true");
}

TEST(MoveMode, RightClickSavesTheTwentySixCoordinatesOnce) {
    auto lines = runTrace(startedAfter("screen 1280 720\nset cursor 640 360\nset rightButton 1\n") +
                          "chat /hudmove\nframe 3\nlayout\n");
    auto first = calls(section(lines, ">> frame 1"));
    auto writes = linesStarting(first, "WritePrivateProfileStringA");
    const char* const expected[26][3] = {
        {"Panels", "shadowPanelX", "320"}, {"Panels", "shadowPanelY", "224"},
        {"Oxygen", "oxygenBarX", "370"}, {"Oxygen", "oxygenBarY", "231"},
        {"Oxygen", "oxygenLabelX", "437"}, {"Oxygen", "oxygenLabelY", "229"},
        {"Health", "healthBarX", "370"}, {"Health", "healthBarY", "241"},
        {"Health", "healthLabelX", "437"}, {"Health", "healthLabelY", "239"},
        {"Armour", "armourBarX", "370"}, {"Armour", "armourBarY", "251"},
        {"Armour", "armourLabelX", "437"}, {"Armour", "armourLabelY", "249"},
        {"Other", "moneyX", "370"}, {"Other", "moneyY", "260"}, {"Other", "starX", "370"}, {"Other", "starY", "271"},
        {"Other", "playernameX", "325"}, {"Other", "playernameY", "301"}, {"Other", "timeX", "420"},
        {"Other", "timeY", "301"}, {"Other", "fistX", "323"}, {"Other", "fistY", "233"}, {"Other", "ammoX", "325"},
        {"Other", "ammoY", "290"},
    };
    ASSERT_EQ(writes.size(), 26u);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(writes[i], std::string("WritePrivateProfileStringA(\"") + expected[i][0] + "\", \"" + expected[i][1] +
                                 "\", \"" + expected[i][2] + "\", \"SAMPFUNCS\\\\kelvo.ini\") -> true");
    }
    // Cursor hidden, then the confirmation, then the frame is drawn.
    auto hidden = std::find(first.begin(), first.end(), "stMiscInfo::ToggleCursor(false)");
    ASSERT_NE(hidden, first.end());
    EXPECT_LT(hidden - first.begin(), std::find(first.begin(), first.end(), writes[0]) - first.begin());
    auto message = std::find(first.begin(), first.end(), savedMessage);
    ASSERT_NE(message, first.end());
    EXPECT_LT(message - first.begin(),
              std::find(first.begin(), first.end(), "SFRender::DrawBox(640, 360, 270, 144, 0x96000000) -> true") -
                  first.begin());
    // Holding the button saves no more: the mode has ended.
    EXPECT_EQ(linesStarting(lines, "WritePrivateProfileStringA").size(), 26u);
    EXPECT_TRUE(linesStarting(calls(section(lines, ">> frame 2")), "GetCursorPos").empty());
    EXPECT_EQ(layoutValue(lines, "moveMode"), "false");
}

TEST(MoveMode, SavedLayoutLoadsBackToTheSamePicture) {
    Trace trace = runCalls(startedAfter("screen 1920 1080\nset time 3600\nset cursor 1234 567\n") +
                           "chat /hudmove\nframe\nset rightButton 1\nframe\nset rightButton 0\nframe\n"
                           "unload\nload\nmainloop\nframe\n");
    auto saved = calls(section(texts(trace), ">> frame 3"));
    auto reloaded = calls(section(texts(trace), ">> frame 4"));
    EXPECT_EQ(joined(saved), joined(reloaded));
    EXPECT_EQ(panelOf(sectionOf(trace, ">> frame 4")), (std::vector<int>{1233, 567, 405, 217}));
}

TEST(MoveMode, SaveKeepsTheClockFlagAndTheRestOfTheFile) {
    std::string settings = "; my layout\r\n[Bools]\r\ntime=0\r\n[Extra]\r\nmine=yes\r\n";
    auto lines = runTrace(writeSettings(settings) + "screen 640 448\nset cursor 10 20\nset rightButton 1\n"
                          "load\nmainloop\nchat /hudmove\nframe\ndump SAMPFUNCS\\kelvo.ini\n");
    auto writes = linesStarting(lines, "WritePrivateProfileStringA");
    EXPECT_EQ(writes.size(), 26u);
    for (const std::string& line : writes) EXPECT_EQ(line.find("\"time\""), std::string::npos) << line;
    std::string dump = linesStarting(lines, "## dump")[0];
    for (const char* kept : {"; my layout\\r\\n[Bools]\\r\\ntime=0\\r\\n", "[Extra]\\r\\nmine=yes\\r\\n",
                             "shadowPanelX=10", "ammoY=86"}) {
        EXPECT_NE(dump.find(kept), std::string::npos) << kept << " in " << dump;
    }
}

TEST(MoveMode, FailedSaveEndsTheModeWithoutTheConfirmation) {
    std::string settings = defaultSettings();
    auto lines = runTrace(startedAfter("screen 640 448\nset cursor 300 200\nset rightButton 1\n") +
                          "readonly SAMPFUNCS\\kelvo.ini\nchat /hudmove\nframe\nlayout\ndump SAMPFUNCS\\kelvo.ini\n");
    auto frame = calls(section(lines, ">> frame 1"));
    auto writes = linesStarting(frame, "WritePrivateProfileStringA");
    ASSERT_EQ(writes.size(), 26u);
    for (const std::string& line : writes) EXPECT_NE(line.find("-> false"), std::string::npos) << line;
    EXPECT_EQ(std::count(frame.begin(), frame.end(), savedMessage), 0);
    EXPECT_EQ(linesStarting(frame, "stChatInfo::AddChatMessage")[0],
              "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}Kelvo: {3399ff}Could not save the position to "
              "SAMPFUNCS\\\\kelvo.ini\")");
    EXPECT_EQ(layoutValue(lines, "moveMode"), "false");
    EXPECT_EQ(layoutValue(lines, "shadowPanelX"), "300");
    EXPECT_EQ(linesStarting(lines, "## dump")[0], "## dump \"SAMPFUNCS\\\\kelvo.ini\" " + sim::quotedBytes(settings));
}

TEST(MoveMode, FramesRefusedByTheGateNeitherFollowNorPoll) {
    auto lines = runTrace(startedAfter("set cursor 50 50\nset rightButton 1\n") +
                          "chat /hudmove\nset menu 1\nframe\nset menu 0\nset beginRender -5\nframe\nlayout\n");
    for (const char* frame : {">> frame 1", ">> frame 2"}) {
        auto refused = calls(section(lines, frame));
        EXPECT_TRUE(linesStarting(refused, "GetCursorPos").empty());
        EXPECT_TRUE(linesStarting(refused, "SFGame::isKeyPressed").empty());
    }
    EXPECT_EQ(layoutValue(lines, "moveMode"), "true");
    EXPECT_EQ(layoutValue(lines, "shadowPanelX"), "500");
}
