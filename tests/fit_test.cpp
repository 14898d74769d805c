// The fit: the built-in layout fitted to the listed screens and proven,
// refusals in their words, the arrangement kept, kept elements and the
// user's own lines left alone, a shared layout fitted to one screen, and
// kelvo-sim fit's exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "check/arrangement.h"
#include "check/fit_refusal.h"
#include "check/layout_check.h"
#include "check/started_plugin.h"
#include "sim/limits.h"
#include "tests/file_bytes.h"
#include "tests/json_reader.h"
#include "tests/run_sim.h"
#include "tests/temporary_folder.h"

using namespace testing_support;

namespace {

// The checker's faults for a layout of the started plugin.
int faultsOf(const check::StartedPlugin& started, const HudLayout& layout, const std::vector<check::Screen>& screens) {
    check::ElementFinder finder(started.plugin());
    return check::checkLayout(finder, layout, started.showTime(), screens, check::checkedStates()).faults;
}

const char* const builtInFitted =
    "oxygenBarY 12 -> 0\n"
    "oxygenLabelY 10 -> 4\n"
    "healthBarY 22 -> 16\n"
    "healthLabelX 617 -> 616\n"
    "armourLabelX 617 -> 616\n"
    "armourLabelY 30 -> 36\n"
    "moneyX 550 -> 528\n"
    "moneyY 41 -> 48\n"
    "starY 52 -> 64\n"
    "playernameX 505 -> 344\n"
    "playernameY 81 -> 90\n"
    "timeX 600 -> 576\n"
    "timeY 81 -> 82\n"
    "fistX 503 -> 485\n"
    "fistY 12 -> 2\n"
    "ammoY 66 -> 74\n"
    "16 of the 26 coordinates moved, 304 layout units in all\n"
    "clean at 13 screens in 3 states, with a fault wherever one coordinate goes a unit back\n";

}  // namespace

// The built-in layout's 91 faults gone: the file written is clean at the
// 13 listed screens, and the checker finds a fault wherever any one
// coordinate goes one unit back towards where it was. The name stays left
// of the clock and the ammo below the icon, wherever they are drawn.
TEST(KelvoSimFit, FitsTheBuiltInLayoutAndNoCoordinateCanGoBack) {
    TemporaryFolder folder;
    const std::string out = folder / "fitted.ini";
    SimOutcome fit = startSim(folder, {"fit", "-o", out});
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_EQ(fit.out, std::string(builtInFitted) + "settings written to " + out + "\n");
    const check::StartedPlugin started("", fileBytes(out));
    const HudLayout fitted = started.layout();
    const std::vector<check::Screen>& screens = check::listedScreens();
    EXPECT_EQ(faultsOf(started, fitted, screens), 0);
    int tried = 0;
    for (int c = 0; c < layoutEntryCount; ++c) {
        HudLayout back = fitted;
        int32_t& value = check::coordinateOf(back, c);
        const int32_t wanted = layoutEntries[c].builtIn;
        if (value == wanted) continue;
        value += wanted > value ? 1 : -1;
        ++tried;
        EXPECT_GT(faultsOf(started, back, screens), 0) << layoutEntries[c].key << " can go back to " << value;
    }
    EXPECT_EQ(tried, 16);
    check::ElementFinder finder(started.plugin());
    const int name = check::elementNamed("playername"), time = check::elementNamed("time");
    const int fist = check::elementNamed("fist"), ammo = check::elementNamed("ammo");
    for (check::Screen screen : screens) {
        for (const check::GameState& state : check::checkedStates()) {
            const check::ElementBoxes boxes = finder.boxes(fitted, true, screen, state);
            EXPECT_LE(boxes[name].right(), boxes[time].x) << check::screenName(screen) << " " << state.name;
            if (boxes[ammo].empty()) continue;
            EXPECT_GE(boxes[ammo].y, boxes[fist].bottom()) << check::screenName(screen) << " " << state.name;
        }
    }
}

// When no layout is clean, one sentence says which elements cannot fit
// where, the status is 1 and nothing is written.
TEST(KelvoSimFit, SaysWhyNoLayoutFitsAndWritesNothing) {
    TemporaryFolder folder;
    const std::string out = folder / "fitted.ini";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--screen", "280x448"},
         "playername and time need 296 px side by side at 280x448 in the widest state, and the screen is 280 px wide"},
        {{"--screen", "200x448"}, "playername is 232 px wide at 200x448 in the widest state, and the screen is 200 px wide"},
        {{"--keep", "time"}, "time is kept where it reaches 24 px past the right edge at 640x448 in the typical state"},
        {{"--keep", "money", "--screen", "640x448"},
         "oxygenBar, healthBar, armourBar and money (kept) need 64 px one above another at 640x448 in the typical "
         "state, and from the top edge to money's bottom edge there are 57 px"},
        {{"--screen", "640x45"}, "oxygenBar, healthBar and armourBar need 48 px one above another at 640x45 in the "
                                 "typical state, and the screen is 45 px high"},
        {{"--screen", "640x40"}, "fist is 42 px high at 640x40 in the typical state, and the screen is 40 px high"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"fit", "-o", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SimOutcome fit = startSim(folder, args);
        EXPECT_EQ(fit.status, 1);
        EXPECT_EQ(fit.err, "kelvo-sim: fit: no layout is clean at every screen: " + std::string(c.says) + "\n");
        EXPECT_EQ(fit.out, "");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(KelvoSimFit, ExitsWithTwoOnMisuse) {
    TemporaryFolder folder;
    const std::string out = folder / "fitted.ini";
    std::ofstream(folder / "none.ini", std::ios::binary) << "[Panel]\r\nshadowPanelX=500\r\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"fit"}, 2, "kelvo-sim: fit: -o FILE names where the fitted settings file goes"},
        {{"fit", "-o", out, "--keep", "clock"}, 2, "--keep takes an element's name (shadowPanel, money, ...), not 'clock'"},
        {{"fit", "-o", out, "--keep"}, 2, "--keep needs an element's name"},
        {{"fit", "-o", out, "--screen", "640"}, 2, "--screen takes WIDTHxHEIGHT"},
        {{"fit", "-o", out, "--lots"}, 2, "fit: unknown option or word '--lots'"},
        {{"fit", "-o", folder.path().string()}, 2, "-o"},
        {{"fit", "-o", out, "--settings", folder / "missing.ini"}, 2, "cannot read the settings file"},
        {{"fit", "-o", out, "--settings", folder / "none.ini"}, 1,
         "kelvo-sim: fit: the settings file holds none of the layout's 27 entries: there is no layout to fit\n"},
        {{"fit", "-o", out, "--plugin", folder / "no-plugin.so"}, 1, "kelvo-sim: fit: cannot load the plugin"},
        {{"fit", "--help"}, 0, "usage: kelvo-sim fit"},
    };
    for (const Case& c : cases) {
        SimOutcome outcome = startSim(folder, c.args);
        EXPECT_EQ(outcome.status, c.status) << c.args.back() << outcome.err;
        EXPECT_NE((outcome.out + outcome.err).find(c.says), std::string::npos) << outcome.out << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // What a fit holds of each screen is bounded: one screen past the
    // bound is refused before anything runs.
    std::vector<std::string> many = {"fit", "-o", out};
    for (size_t i = 0; i <= sim::largestFitScreens; ++i) many.insert(many.end(), {"--screen", "1x1"});
    SimOutcome past = startSim(folder, many);
    EXPECT_EQ(past.status, 2);
    EXPECT_EQ(past.err.rfind("kelvo-sim: fit: at most " + std::to_string(sim::largestFitScreens) + " screens in one fit, not " +
                                 std::to_string(sim::largestFitScreens + 1) + "\n",
                             0),
              0u)
        << past.err;
}

// A user's file: the kept element stays, its notes and other entries stay
// where they were, and the coordinates are written as the plugin's save
// writes them, into the file.
TEST(KelvoSimFit, KeepsTheKeptElementsAndTheFilesOwnLines) {
    TemporaryFolder folder;
    const std::string mine = folder / "mine.ini", out = folder / "fitted.ini";
    const std::string own = "; my notes\r\n[Other]\r\nmoneyY=52\r\nextra=1\r\n";
    std::ofstream(mine, std::ios::binary) << own;
    SimOutcome fit = startSim(folder, {"fit", "--settings", mine, "--keep", "star", "--screen", "1920x1080", "-o", out});
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_EQ(fit.out.rfind("moneyX 550 -> 520\nfistX 503 -> 477\n2 of the 26 coordinates moved, 56 layout units in all\n", 0),
              0u)
        << fit.out;
    const std::string bytes = fileBytes(out);
    EXPECT_EQ(bytes.rfind(own, 0), 0u) << bytes;
    EXPECT_NE(bytes.find("\r\nstarX=550\r\nstarY=52\r\n"), std::string::npos) << bytes;
    const check::StartedPlugin started("", bytes);
    EXPECT_EQ(started.layout().moneyY, 52);
    EXPECT_EQ(faultsOf(started, started.layout(), {{1920, 1080}}), 0);
    // A layout already clean is written as it was.
    SimOutcome clean = startSim(folder, {"fit", "--screen", "1920x1080", "-o", out});
    EXPECT_EQ(clean.out.rfind("nothing moved: the layout is clean as it is\n", 0), 0u) << clean.out;
    EXPECT_EQ(fileBytes(out), check::savedSettings(std::nullopt, builtInLayout(), std::nullopt));
}

// A layout shared from one screen and opened at another moves only what
// must move there.
TEST(KelvoSimCode, FitsASharedLayoutToOneScreen) {
    TemporaryFolder folder;
    const std::string out = folder / "fitted.ini";
    const std::string code = startSim(folder, {"code"}).out;
    SimOutcome fit = startSim(folder, {"code", "--decode", code.substr(0, code.size() - 1), "--fit", "1366x768", "-o", out});
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_EQ(fit.out.rfind("moneyY 41 -> 42\nplayernameX 505 -> 498\ntimeX 600 -> 607\n"
                            "3 of the 26 coordinates moved, 15 layout units in all\n"
                            "clean at 1 screen in 3 states, with a fault wherever one coordinate goes a unit back\n"
                            "settings written to " + out + "\n# the game state of the code, as scenario steps:\n",
                            0),
              0u)
        << fit.out;
    EXPECT_EQ(fit.err, "");
    const check::StartedPlugin started("", fileBytes(out));
    EXPECT_EQ(faultsOf(started, started.layout(), {{1366, 768}}), 0);
    std::filesystem::remove(out);
    SimOutcome refused = startSim(folder, {"code", "--decode", code.substr(0, code.size() - 1), "--fit", "200x448", "-o", out});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err.rfind("kelvo-sim: code: no layout is clean at every screen: playername is 232 px wide", 0), 0u)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(startSim(folder, {"code", "--fit", "1366x768"}).status, 2);
}

// The side each pair keeps, from boxes at two screens: where they are
// apart, the side they are apart on; where they overlap, the side they are
// apart on elsewhere, or their anchors' side; nothing where one is not
// drawn.
TEST(Arrangement, KeepsTheSideTheElementsAreOn) {
    using check::Side;
    const std::vector<check::Screen> screens = {{640, 448}, {1280, 896}};
    struct Case {
        const char* what;
        check::Box first[2];
        check::Box second[2];
        int32_t anchorX, anchorY;  // the second's, the first's at (100, 100)
        std::optional<Side> sides[2];
    };
    const Case cases[] = {
        {"apart on the right", {{0, 0, 10, 10}, {0, 0, 10, 10}}, {{10, 0, 10, 10}, {30, 0, 10, 10}}, 0, 0,
         {Side::right, Side::right}},
        {"apart on two sides: the wider gap in layout units", {{0, 0, 10, 10}, {0, 0, 10, 10}},
         {{14, 12, 10, 10}, {40, 14, 10, 10}}, 0, 0, {Side::right, Side::right}},
        {"apart above at one screen, on the left at the other", {{100, 100, 10, 10}, {100, 100, 10, 10}},
         {{80, 50, 10, 10}, {85, 95, 10, 10}}, 0, 0, {Side::above, Side::left}},
        {"overlapping at one screen, below at the other", {{0, 0, 40, 40}, {0, 0, 40, 40}},
         {{5, 30, 40, 10}, {5, 40, 40, 10}}, 0, 0, {Side::below, Side::below}},
        {"overlapping at both, the anchors further apart across", {{0, 0, 40, 40}, {0, 0, 40, 40}},
         {{0, 5, 40, 10}, {0, 5, 40, 10}}, 140, 90, {Side::right, Side::right}},
        {"overlapping at both, the anchors further apart down", {{0, 0, 40, 40}, {0, 0, 40, 40}},
         {{0, 5, 40, 10}, {0, 5, 40, 10}}, 95, 80, {Side::above, Side::above}},
        {"overlapping at both, the same anchor: to the right", {{0, 0, 40, 40}, {0, 0, 40, 40}},
         {{0, 0, 40, 40}, {0, 0, 40, 40}}, 100, 100, {Side::right, Side::right}},
        {"not drawn at one screen", {{0, 0, 10, 10}, {0, 0, 10, 10}}, {{0, 20, 10, 10}, {}}, 0, 0,
         {Side::below, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HudLayout given = builtInLayout();
        given.oxygenBarX = 100;
        given.oxygenBarY = 100;
        given.oxygenLabelX = c.anchorX;
        given.oxygenLabelY = c.anchorY;
        std::vector<check::ElementBoxes> boxes(2);
        for (int q = 0; q < 2; ++q) {
            boxes[q][1] = c.first[q];
            boxes[q][2] = c.second[q];
        }
        const std::vector<std::optional<Side>> sides = check::pairSides(1, 2, given, boxes, screens);
        ASSERT_EQ(sides.size(), 2u);
        EXPECT_EQ(sides[0], c.sides[0]);
        EXPECT_EQ(sides[1], c.sides[1]);
    }
}

// The page words a refusal from its JSON: the reason and its values.
TEST(FitRefusal, GivesItsValuesAsJson) {
    check::FitRefusal refusal;
    refusal.members = {{check::elementNamed("playername"), false, "widest"}, {check::elementNamed("time"), true, "widest"}};
    refusal.screens = {{280, 448}};
    refusal.needed = 296;
    refusal.room = 200;
    const std::string text = check::refusalJson(refusal);
    JsonReader reader(text);
    const Json json = reader.document();
    ASSERT_EQ(reader.error, "");
    EXPECT_EQ(json["reason"].text, "no-room");
    EXPECT_EQ(json["axis"].text, "x");
    ASSERT_EQ(json["members"].items.size(), 2u);
    EXPECT_EQ(json["members"].items[1]["element"].text, "time");
    EXPECT_TRUE(json["members"].items[1]["kept"].flag);
    EXPECT_EQ(json["screens"].items[0]["name"].text, "280x448");
    EXPECT_EQ(json["needed"].value, 296);
    EXPECT_EQ(json["room"].value, 200);
    EXPECT_EQ(json["text"].text, "playername and time (kept) need 296 px side by side at 280x448 in the widest state, "
                                 "and from the left edge to time's right edge there are 200 px");
    refusal.reason = check::FitRefusal::Reason::keptOffScreen;
    refusal.members = {{check::elementNamed("time"), true, "typical"}};
    refusal.needed = 24;
    refusal.pastFarEdge = true;
    const std::string keptText = check::refusalJson(refusal);
    JsonReader kept(keptText);
    const Json off = kept.document();
    EXPECT_EQ(off["reason"].text, "kept-off-screen");
    EXPECT_EQ(off["edge"].text, "right");
    EXPECT_EQ(off["pixels"].value, 24);
    EXPECT_EQ(off["members"].items[0]["state"].text, "typical");
}
