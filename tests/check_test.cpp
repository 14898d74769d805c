// The layout checker through the simulated host: where each element is,
// what the checker finds, the share codes, and kelvo-sim's check, code and
// preview --background as a user runs them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <sstream>

#include "check/layout_check.h"
#include "check/share_code.h"
#include "picture/canvas.h"
#include "picture/picture_reader.h"
#include "picture/png_file.h"
#include "picture/text.h"
#include "platform/platform.h"
#include "scenario/run.h"
#include "scenario/verbs.h"
#include "sim/host_state.h"
#include "sim/limits.h"
#include "tests/json_reader.h"
#include "tests/picture_fixtures.h"
#include "tests/run_sim.h"
#include "tests/scenario_support.h"
#include "build_paths.h"

using namespace testing_support;

namespace {

// A game with the placeholder icons and the plugin loaded and started with
// the settings file given (none: the built-in layout); the entries it lacks
// keep their built-in values. One at a time: the process loads the module
// once.
class Game {
public:
    explicit Game(const std::string& settings = "") : run(scenario::RunOptions{}, quiet) {
        if (!settings.empty()) step({{"write", false}, {"SAMPFUNCS\\kelvo.ini", true}, {settings, true}});
        step({{"icons", false}});
        step({{"load", false}});
        step({{"mainloop", false}});
    }
    void step(std::vector<scenario::Word> words) { scenario::runStep(run, scenario::Step{std::move(words), ""}); }
    HudLayout layout() const { return *run.plugin.layout(); }
    bool showTime() const { return *run.plugin.showTime(); }
    // The plugin's variables are reachable once it is loaded.
    check::ElementFinder finder() const { return check::ElementFinder(run.plugin); }
    check::ElementBoxes boxes(check::Screen screen, const std::string& state) {
        return finder().boxes(layout(), showTime(), screen, *check::stateNamed(state));
    }
    check::CheckReport checkAt(const std::vector<check::Screen>& screens) {
        check::ElementFinder watching = finder();
        return check::checkLayout(watching, layout(), showTime(), screens, check::checkedStates());
    }

private:
    scenario::LineSink quiet = [](const std::string&) {};
    scenario::Run run;
};

const check::Screen small{640, 448};
const check::Screen fullHd{1920, 1080};

bool sameBox(const check::Box& a, const check::Box& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The findings' lines of one screen and state.
std::vector<std::string> linesOf(const check::CheckReport& report, const std::string& state) {
    std::vector<std::string> lines;
    for (const check::Finding& f : report.findings) {
        if (f.state == state) lines.push_back(check::findingText(f));
    }
    return lines;
}

const check::Finding* findingOf(const check::CheckReport& report, check::FindingKind kind, const std::string& state,
                                const std::string& element, const std::string& other = "") {
    for (const check::Finding& f : report.findings) {
        if (f.kind != kind || f.state != state || check::elementName(f.element) != element) continue;
        if (!other.empty() && (f.other < 0 || check::elementName(f.other) != other)) continue;
        return &f;
    }
    return nullptr;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace

// Every draw of a real, traced frame lies in the box of an element, and
// the boxes are made of nothing else.
TEST(ElementBoxes, AreTheDrawsOfTheRealFrame) {
    Trace trace = runCalls(
        "icons\nscreen 1920 1080\nset health 76\nset armour 42\nset money 12850\nset wanted 2\nset playerName "
        "Player_One\nset playerId 7\nset weapon 31\nset slot 5\nset clip 38\nset total 288\nset time 77265\nload\n"
        "mainloop\nframe\n");
    Trace drawn = draws(sectionOf(trace, ">> frame 1"));
    ASSERT_FALSE(drawn.empty());
    Game game;
    check::ElementBoxes boxes = game.boxes(fullHd, "typical");
    int64_t drawnArea = 0;
    for (const sim::TraceCall& call : drawn) {
        check::Box area;
        if (call.operation == "Print") {
            std::string text = call.arguments[0].substr(1, call.arguments[0].size() - 2);
            area = {static_cast<int>(std::lround(std::stof(call.arguments[2]))),
                    static_cast<int>(std::lround(std::stof(call.arguments[3]))), picture::measureTextWidth(text, 14),
                    picture::textLineHeight(14)};
        } else {
            size_t first = call.operation == "DrawTexture" ? 1 : 0;
            area = {intArgument(call, first), intArgument(call, first + 1), intArgument(call, first + 2),
                    intArgument(call, first + 3)};
        }
        drawnArea += int64_t{area.width} * area.height;
        int holders = 0;
        for (const check::Box& box : boxes) {
            if (area.x >= box.x && area.y >= box.y && area.x + area.width <= box.x + box.width &&
                area.y + area.height <= box.y + box.height) {
                ++holders;
            }
        }
        // The panel holds most of them too.
        EXPECT_GE(holders, 1) << call.text;
    }
    EXPECT_TRUE(sameBox(boxes[check::shadowPanel],
                        {intArgument(callsOf(drawn, "DrawBox")[0], 0), intArgument(callsOf(drawn, "DrawBox")[0], 1),
                         intArgument(callsOf(drawn, "DrawBox")[0], 2), intArgument(callsOf(drawn, "DrawBox")[0], 3)}));
    // Two stars side by side make the star's box; every element is drawn.
    for (int e = 0; e < check::elementCount; ++e) EXPECT_FALSE(boxes[e].empty()) << check::elementName(e);
    std::vector<sim::TraceCall> stars;
    for (const sim::TraceCall& call : callsOf(drawn, "DrawTexture")) {
        if (intArgument(call, 2) == boxes[check::elementNamed("star")].y) stars.push_back(call);
    }
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(boxes[check::elementNamed("star")].width, intArgument(stars[1], 1) + intArgument(stars[1], 3) -
                                                             intArgument(stars[0], 1));
    EXPECT_GT(drawnArea, 0);
}

// Each element in turn moved by ten layout units: its box moves by as
// much on the screen (30 px across at 1920, 24 or 25 down at 1080), and
// no other box moves.
TEST(ElementBoxes, MovingAnAnchorMovesItsElementAlone) {
    Game game;
    check::ElementBoxes before = game.boxes(fullHd, "widest");
    for (int e = 0; e < check::elementCount; ++e) {
        HudLayout layout = game.layout();
        layout.*layoutEntries[2 * e].field += 10;
        layout.*layoutEntries[2 * e + 1].field += 10;
        check::ElementBoxes after = game.finder().boxes(layout, true, fullHd, *check::stateNamed("widest"));
        for (int other = 0; other < check::elementCount; ++other) {
            if (other == e) continue;
            EXPECT_TRUE(sameBox(after[other], before[other])) << check::elementName(e) << " moved " << check::elementName(other);
        }
        EXPECT_EQ(after[e].x - before[e].x, 30) << check::elementName(e);
        EXPECT_GE(after[e].y - before[e].y, 24) << check::elementName(e);
        EXPECT_LE(after[e].y - before[e].y, 25) << check::elementName(e);
        EXPECT_EQ(after[e].width, before[e].width) << check::elementName(e);
    }
}

TEST(ElementBoxes, WhatTheStateDoesNotShowHasNoBox) {
    Game game;
    check::ElementBoxes bare = game.boxes(small, "bare");
    for (const char* name : {"armourBar", "armourLabel", "star", "ammo"}) {
        EXPECT_TRUE(bare[check::elementNamed(name)].empty()) << name;
    }
    EXPECT_FALSE(bare[check::elementNamed("fist")].empty());
    // The widest name: 24 characters and "[999]".
    check::ElementBoxes widest = game.boxes(small, "widest");
    EXPECT_EQ(widest[check::elementNamed("playername")].width,
              picture::measureTextWidth("Konstantin_Aleksandrovic[999]", 14));
    EXPECT_EQ(widest[check::elementNamed("star")].width, 13 * 5 + 10);
}

// Measuring leaves the plugin's layout and flags and the host as they were:
// a frame drawn afterwards is the same as one drawn before.
TEST(ElementBoxes, LeaveThePluginAndTheHostAsTheyWere) {
    Game game(std::string("[Panels]\r\nshadowPanelX=7\r\n"));
    game.step({{"screen", false}, {"800", false}, {"600", false}});
    game.step({{"set", false}, {"health", false}, {"33", false}});
    game.step({{"frame", false}});
    const picture::Image first = sim::state().presented;
    const int frames = sim::state().framesPresented;
    HudLayout layout = game.layout();
    game.boxes(fullHd, "widest");
    EXPECT_EQ(game.layout().shadowPanelX, 7);
    HudLayout after = game.layout();
    EXPECT_EQ(std::memcmp(&layout, &after, sizeof layout), 0);
    EXPECT_EQ(sim::state().framesPresented, frames);
    EXPECT_EQ(sim::state().screenWidth, 800);
    EXPECT_EQ(sim::state().game.health, 33.0f);
    game.step({{"frame", false}});
    EXPECT_EQ(sim::state().presented.rgba, first.rgba);
}

// A checked frame is the picture the game shows in that state on that
// screen, set as a scenario sets it (its clock read in UTC, in a session on
// local time too), and the game is as it was after it.
TEST(ElementBoxes, ACheckedFrameIsTheGameInThatState) {
    platform::useLocalClock();
    const char* zone = std::getenv("TZ");
    const std::string zoneBefore = zone != nullptr ? zone : "";
    // Five hours east of UTC.
    setenv("TZ", "KLV-5", 1);
    tzset();
    const check::GameState& widest = *check::stateNamed("widest");
    Game shown;
    shown.step({{"screen", false}, {"1280", false}, {"1024", false}});
    for (const sim::GameValue& value : sim::gameValueTable()) {
        shown.step({{"set", false}, {value.name, false}, {sim::valueWord(value, widest.values), true}});
    }
    shown.step({{"frame", false}});
    const picture::Image set = sim::state().presented;
    platform::useLocalClock();
    shown.step({{"screen", false}, {"800", false}, {"600", false}});
    shown.step({{"set", false}, {"health", false}, {"33", false}});
    shown.step({{"frame", false}});
    const picture::Image before = sim::state().presented;
    check::presentCheckedFrame(check::runningPlugin(), {1280, 1024}, widest);
    EXPECT_EQ(sim::state().presented.width, 1280);
    EXPECT_EQ(sim::state().presented.rgba, set.rgba);
    EXPECT_EQ(sim::state().screenWidth, 800);
    EXPECT_EQ(sim::state().game.health, 33.0f);
    EXPECT_FALSE(platform::usesUtcClock());
    EXPECT_STREQ(std::getenv("TZ"), "KLV-5");
    shown.step({{"frame", false}});
    EXPECT_EQ(sim::state().presented.rgba, before.rgba);
    if (zone != nullptr) setenv("TZ", zoneBefore.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

// The built-in layout at the layout's own canvas: the name runs into the
// clock, the clock off the right edge, the bar values over one another and
// the money over the stars; at 1920x1080 nothing.
TEST(LayoutCheck, FindsTheBuiltInLayoutsFaultsAt640x448AndNoneAt1920x1080) {
    Game game;
    check::CheckReport report = game.checkAt({small, fullHd});
    std::vector<std::string> typical = linesOf(report, "typical");
    std::vector<std::string> expected = {
        "640x448 typical: time is partly off the screen, 24 px past the right edge: 64x16 at (600, 81)",
        "640x448 typical: oxygenBar and healthBar overlap: 32x6 at (550, 22)",
        "640x448 typical: oxygenLabel and healthLabel overlap: 16x6 at (617, 20)",
        "640x448 typical: healthBar and armourBar overlap: 26x6 at (550, 32)",
        "640x448 typical: healthLabel and armourLabel overlap: 16x6 at (617, 30)",
        "640x448 typical: armourBar and money overlap: 26x7 at (550, 41)",
        "640x448 typical: money and star overlap: 23x5 at (550, 52)",
        "640x448 typical: playername and time overlap: 9x16 at (600, 81)",
        "640x448 typical: playername and ammo overlap: 48x1 at (505, 81)",
        "640x448 typical: note: playername reaches outside shadowPanel, 3 px past its bottom edge: 104x17 at (505, 81)",
        "640x448 typical: note: time reaches outside shadowPanel, 29 px past its right edge and 2 px past its bottom "
        "edge: 64x16 at (600, 81)",
    };
    EXPECT_EQ(typical, expected);
    for (const check::Finding& f : report.findings) EXPECT_EQ(check::screenName(f.screen), "640x448") << check::findingText(f);
    EXPECT_EQ(report.cleanFrom, 1u);
    EXPECT_EQ(check::summaryText(report), "summary: clean from 1920x1080 up; " + std::to_string(report.faults) +
                                              " faults, " + std::to_string(report.notes) + " notes");
    // The bare state has no armour: nothing of it is found.
    for (const std::string& line : linesOf(report, "bare")) EXPECT_EQ(line.find("armour"), std::string::npos) << line;
}

TEST(LayoutCheck, FindsOverlapsAndElementsOffTheScreen) {
    struct Case {
        const char* settings;
        check::FindingKind kind;
        const char* element;
        const char* other;
    };
    const Case cases[] = {
        // The money drawn where the stars are.
        {"[Other]\r\nmoneyX=550\r\nmoneyY=52\r\n", check::FindingKind::overlap, "money", "star"},
        // The clock far to the right, and half out.
        {"[Other]\r\ntimeX=2000\r\n", check::FindingKind::offScreen, "time", ""},
        {"[Other]\r\ntimeX=630\r\n", check::FindingKind::partlyOffScreen, "time", ""},
        // The panel above the screen: off it, and no longer around the bars.
        {"[Panels]\r\nshadowPanelY=-200\r\n", check::FindingKind::offScreen, "shadowPanel", ""},
        {"[Health]\r\nhealthBarX=-5\r\n", check::FindingKind::partlyOffScreen, "healthBar", ""},
        {"[Health]\r\nhealthBarX=-5\r\n", check::FindingKind::outsidePanel, "healthBar", "shadowPanel"},
    };
    for (const Case& c : cases) {
        Game game(std::string(c.settings));
        check::CheckReport report = game.checkAt({fullHd});
        const check::Finding* f = findingOf(report, c.kind, "typical", c.element, c.other);
        ASSERT_NE(f, nullptr) << c.settings << check::reportText(report);
        const check::Box whole{0, 0, 1920, 1080};
        if (c.kind == check::FindingKind::overlap) {
            // The common part lies in both boxes.
            EXPECT_GE(f->area.x, std::max(f->box.x, f->otherBox.x));
            EXPECT_LE(f->area.x + f->area.width, std::min(f->box.x + f->box.width, f->otherBox.x + f->otherBox.width));
            EXPECT_GT(f->area.width * f->area.height, 0);
        } else if (c.kind == check::FindingKind::partlyOffScreen) {
            EXPECT_EQ(f->past.right, std::max(0, f->box.x + f->box.width - whole.width)) << check::findingText(*f);
            EXPECT_EQ(f->past.left, std::max(0, -f->box.x)) << check::findingText(*f);
        } else if (c.kind == check::FindingKind::offScreen) {
            EXPECT_TRUE(f->box.x >= 1920 || f->box.y + f->box.height <= 0) << check::findingText(*f);
        }
        EXPECT_EQ(f->fault(), c.kind != check::FindingKind::outsidePanel);
        EXPECT_EQ(report.cleanFrom, c.kind == check::FindingKind::outsidePanel ? 1u : 1u) << c.settings;
    }
}

// Edges that touch do not overlap; a pixel more does. At 640x448 a layout
// unit is a pixel and a bar is 16 high. The panel, the background,
// overlaps nothing.
TEST(LayoutCheck, TouchingEdgesDoNotOverlap) {
    for (int gap : {16, 15}) {
        Game game(std::string("[Armour]\r\narmourBarY=" + std::to_string(22 + gap) + "\r\n"));
        check::CheckReport report = game.checkAt({small});
        const check::Finding* f = findingOf(report, check::FindingKind::overlap, "typical", "healthBar", "armourBar");
        if (gap == 16) {
            EXPECT_EQ(f, nullptr) << check::findingText(*f);
        } else {
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->area.height, 1);
        }
        for (const check::Finding& finding : report.findings) {
            EXPECT_FALSE(finding.kind == check::FindingKind::overlap && finding.element == check::shadowPanel);
        }
    }
}

TEST(KelvoSimCheck, ExitsWithZeroWhenCleanOneWhenNotAndTwoOnMisuse) {
    TemporaryFolder folder;
    std::string overlapping = folder / "overlapping.ini";
    std::ofstream(overlapping, std::ios::binary) << std::string("[Other]\r\nmoneyX=550\r\nmoneyY=52\r\nstarX=x\r\n");
    std::string notesOnly = folder / "notes.ini";
    std::ofstream(notesOnly, std::ios::binary) << std::string("[Panels]\r\nshadowPanelY=12\r\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"check", "--screen", "1920x1080"}, 0, "summary: clean at every listed screen; 0 faults, 0 notes\n"},
        {{"check", "--screen", "1920x1080", "--screen", "640x448"}, 1, "not clean at the last listed screen, 640x448"},
        {{"check"}, 1, "summary: clean from 3840x2160 up"},
        {{"check", "--settings", overlapping, "--screen", "1920x1080"}, 1, "money and star overlap"},
        // What the plugin said of the file: the entry it could not use is built-in.
        {{"check", "--settings", overlapping, "--screen", "1920x1080"}, 1,
         "kelvo-sim: check: chat: {99ff33}Kelvo: {3399ff}SAMPFUNCS\\kelvo.ini: unusable Other/starX; built-in values used"},
        // Notes alone leave the layout clean.
        {{"check", "--settings", notesOnly, "--screen", "1920x1080"}, 0, "note: oxygenLabel reaches outside shadowPanel"},
        {{"check", "--screen", "12"}, 2, "--screen takes WIDTHxHEIGHT"},
        {{"check", "--screen", "0x10"}, 2, "--screen takes WIDTHxHEIGHT"},
        {{"check", "--screen"}, 2, "--screen needs WIDTHxHEIGHT"},
        {{"check", "--settings", folder / "missing.ini"}, 2, "cannot read the settings file"},
        {{"check", "--lots"}, 2, "check: unknown option or word '--lots'"},
        {{"check", "--help"}, 0, "usage: kelvo-sim check"},
        {{"check", "--plugin", folder / "no-plugin.so"}, 1, "kelvo-sim: check: cannot load the plugin"},
    };
    for (const Case& c : cases) {
        SimOutcome outcome = startSim(folder, c.args);
        EXPECT_EQ(outcome.status, c.status) << c.args.back() << outcome.err;
        EXPECT_NE((outcome.out + outcome.err).find(c.says), std::string::npos) << outcome.out << outcome.err;
    }
}

// The name's underscore is drawn a row below its line: a bar whose top
// border lies on that row is over the name.
TEST(KelvoSimCheck, FindsWhatTouchesTheInkBelowTheLine) {
    TemporaryFolder folder;
    std::string file = folder / "settings.ini";
    std::ofstream(file, std::ios::binary) << std::string("[Health]\r\nhealthBarY=97\r\n");
    SimOutcome outcome = startSim(folder, {"check", "--settings", file, "--screen", "640x448"});
    EXPECT_NE(outcome.out.find("640x448 typical: healthBar and playername overlap: "), std::string::npos)
        << outcome.out;
}

// A file that holds none of the layout's entries leaves the built-in
// layout: the wrong file or a typo, which the check says and fails on,
// rather than call the built-in layout clean.
TEST(KelvoSimCheck, SaysWhenTheFileHoldsNoLayout) {
    TemporaryFolder folder;
    struct Case {
        const char* what;
        std::string bytes;
        int entries;
    };
    const Case cases[] = {
        {"a picture", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), 0},
        {"an empty file", "", 0},
        {"a section of another name", "[Panel]\r\nshadowPanelX=500\r\n", 0},
        {"keys of other names", "[Panels]\r\nshadowpanelx2=500\r\n", 0},
        {"the clock alone", "[Bools]\r\ntime=1\r\n", 1},
        {"one coordinate", "[Panels]\r\nshadowPanelX=500\r\n", 1},
        {"a coordinate the plugin cannot use", "[Panels]\r\nshadowPanelX=abc\r\n", 1},
    };
    const std::string said = "settings: the file holds none of the layout's 27 entries, so the built-in layout was checked\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = folder / "settings.ini";
        std::ofstream(file, std::ios::binary) << c.bytes;
        SimOutcome text = startSim(folder, {"check", "--settings", file, "--screen", "1920x1080"});
        EXPECT_EQ(text.status, c.entries == 0 ? 1 : 0) << text.out;
        EXPECT_EQ(text.out.find(said) != std::string::npos, c.entries == 0) << text.out;
        SimOutcome json = startSim(folder, {"check", "--json", "--settings", file, "--screen", "1920x1080"});
        EXPECT_NE(json.out.find("\"settingsEntries\": " + std::to_string(c.entries) + ",\n"), std::string::npos)
            << json.out;
    }
    EXPECT_NE(startSim(folder, {"check", "--json", "--screen", "1920x1080"}).out.find("\"settingsEntries\": null,\n"),
              std::string::npos);
}

// The report is held whole: the screens of one check are bounded, and a
// command line past the bound is refused before anything runs.
TEST(KelvoSimCheck, TakesAtMostTheLargestNumberOfScreens) {
    TemporaryFolder folder;
    std::vector<std::string> args = {"check"};
    for (size_t i = 0; i < sim::largestCheckScreens; ++i) args.insert(args.end(), {"--screen", "1x1"});
    SimOutcome most = startSim(folder, args);
    EXPECT_EQ(most.status, 1) << most.err;
    EXPECT_NE(most.out.find("summary: not clean at the last listed screen, 1x1"), std::string::npos);
    args.insert(args.end(), {"--screen", "1x1"});
    SimOutcome past = startSim(folder, args);
    EXPECT_EQ(past.status, 2);
    EXPECT_EQ(past.err.rfind("kelvo-sim: check: at most " + std::to_string(sim::largestCheckScreens) +
                                 " screens in one check, not " + std::to_string(sim::largestCheckScreens + 1) + "\n",
                             0),
              0u)
        << past.err;
    EXPECT_EQ(past.out, "");
}

// --summary: one line a problem across screens and states, faults first
// and the most widespread first; the JSON holds the same problems, and
// every finding is in exactly one.
TEST(KelvoSimCheck, SummaryGroupsTheFindingsIntoProblems) {
    TemporaryFolder folder;
    SimOutcome summary = startSim(folder, {"check", "--summary"});
    SimOutcome json = startSim(folder, {"check", "--json"});
    ASSERT_EQ(summary.status, 1);
    std::vector<std::string> lines = splitLines(summary.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "time is partly off the screen, past the right edge, at 640x448 to 800x600 (typical, widest, bare)"),
              lines.end())
        << summary.out;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "fist and ammo overlap, at 2560x1080, 3440x1440 (typical, widest)"),
              lines.end())
        << summary.out;
    EXPECT_EQ(lines.back(), splitLines(startSim(folder, {"check"}).out).back());
    JsonReader reader(json.out);
    Json document = reader.document();
    ASSERT_EQ(reader.error, "");
    const Json& groups = document["groups"];
    ASSERT_EQ(groups.items.size(), lines.size() - 1);
    double counted = 0;
    bool notesBegun = false;
    std::vector<int> held(document["findings"].items.size());
    for (size_t i = 0; i < groups.items.size(); ++i) {
        const Json& g = groups.items[i];
        EXPECT_EQ(g["text"].text, lines[i]);
        counted += g["findings"].value;
        EXPECT_EQ(g["members"].items.size(), g["findings"].value) << lines[i];
        if (g["text"].text.rfind("time is partly off the screen, past the right edge, at ", 0) == 0) {
            ASSERT_EQ(g["runs"].items.size(), 1u);
            EXPECT_EQ(g["runs"].items[0].items.size(), 2u);
            EXPECT_EQ(g["runs"].items[0].items[0].text, "640x448");
            EXPECT_EQ(g["runs"].items[0].items[1].text, "800x600");
        }
        // Each member is a finding of the group's elements.
        for (const Json& member : g["members"].items) {
            const Json& finding = document["findings"].items.at(static_cast<size_t>(member.value));
            EXPECT_EQ(finding["elements"].items.at(0).text, g["elements"].items.at(0).text) << lines[i];
            ++held.at(static_cast<size_t>(member.value));
        }
        EXPECT_FALSE(notesBegun && g["fault"].flag) << "a fault after a note: " << lines[i];
        notesBegun = notesBegun || !g["fault"].flag;
        if (i > 0 && g["fault"].flag == groups.items[i - 1]["fault"].flag) {
            EXPECT_LE(g["findings"].value, groups.items[i - 1]["findings"].value) << lines[i];
        }
    }
    EXPECT_EQ(counted, document["faults"].value + document["notes"].value);
    EXPECT_EQ(std::count(held.begin(), held.end(), 1), static_cast<long>(held.size())) << "every finding in one group";
}

// Standard error carries what the plugin said of the settings file, not
// what it says on every start.
TEST(KelvoSimCheck, StandardErrorHoldsThePluginsNotesOfTheFileAlone) {
    TemporaryFolder folder;
    std::string file = folder / "settings.ini";
    std::ofstream(file, std::ios::binary) << std::string("[Other]\r\nstarX=x\r\n");
    SimOutcome noted = startSim(folder, {"check", "--settings", file, "--screen", "1920x1080"});
    EXPECT_EQ(noted.err, "kelvo-sim: check: chat: {99ff33}Kelvo: {3399ff}SAMPFUNCS\\kelvo.ini: unusable Other/starX; "
                         "built-in values used\n");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string("[Other]\r\nstarX=500\r\n");
    EXPECT_EQ(startSim(folder, {"check", "--settings", file, "--screen", "1920x1080"}).err, "");
}

// The JSON holds the same findings as the text, in the same order.
TEST(KelvoSimCheck, JsonParsesAndHoldsTheTextsFindings) {
    TemporaryFolder folder;
    SimOutcome text = startSim(folder, {"check", "--screen", "640x448", "--screen", "2560x1080", "--screen", "1920x1080"});
    SimOutcome json = startSim(folder, {"check", "--screen", "640x448", "--screen", "2560x1080", "--screen", "1920x1080", "--json"});
    ASSERT_EQ(text.status, 1);
    ASSERT_EQ(json.status, 1);
    JsonReader reader(json.out);
    Json document = reader.document();
    ASSERT_EQ(reader.error, "") << json.out;
    std::vector<std::string> lines = splitLines(text.out);
    ASSERT_FALSE(lines.empty());
    const Json& findings = document["findings"];
    ASSERT_EQ(findings.items.size(), lines.size() - 1);
    int faults = 0;
    for (size_t i = 0; i < findings.items.size(); ++i) {
        const Json& f = findings.items[i];
        EXPECT_EQ(f["text"].text, lines[i]);
        // The text is made of the finding's own fields.
        std::string screen = f["screen"]["name"].text;
        EXPECT_EQ(lines[i].rfind(screen + " " + f["state"].text + ": ", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(f["elements"].items[0].text), std::string::npos);
        const Json& box = f["kind"].text == "overlap" ? f["area"] : f["boxes"].items[0];
        std::string where = std::to_string(static_cast<int>(box["width"].value)) + "x" +
                            std::to_string(static_cast<int>(box["height"].value)) + " at (" +
                            std::to_string(static_cast<int>(box["x"].value)) + ", " +
                            std::to_string(static_cast<int>(box["y"].value)) + ")";
        EXPECT_NE(lines[i].find(where), std::string::npos) << lines[i];
        EXPECT_EQ(f["fault"].flag, f["kind"].text != "outside-panel");
        if (f["fault"].flag) ++faults;
    }
    EXPECT_EQ(document["faults"].value, faults);
    EXPECT_EQ(document["summary"].text, lines.back());
    EXPECT_FALSE(document["clean"].flag);
    // Clean at the last listed screen alone.
    EXPECT_EQ(document["cleanFrom"]["name"].text, "1920x1080");
    EXPECT_EQ(document["screens"].items.size(), 3u);
    EXPECT_EQ(document["states"].items.size(), 3u);
}

// A settings file to a code and back, on the command line: the plugin
// loads the file it gives as it loaded the first.
TEST(KelvoSimCode, TurnsASettingsFileIntoACodeAndBack) {
    TemporaryFolder folder;
    std::string mine = folder / "mine.ini";
    std::ofstream(mine, std::ios::binary) << std::string("[Bools]\r\ntime=0\r\n[Other]\r\nstarX=-30\r\nfistY=400\r\n");
    SimOutcome encoded = startSim(folder, {"code", "--settings", mine, "--state", "widest"});
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    std::string code = encoded.out.substr(0, encoded.out.find('\n'));
    std::string back = folder / "back.ini";
    SimOutcome decoded = startSim(folder, {"code", "--decode", code, "-o", back});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_NE(decoded.out.find("set playerName \"Konstantin_Aleksandrovic\"\nset weapon 31\n"), std::string::npos)
        << decoded.out;
    EXPECT_EQ(decoded.out.rfind("settings written to " + back + "\n", 0), 0u);
    std::string layoutOfMine = linesStarting(runTrace(writeSettings(fileBytes(mine)) + "load\nmainloop\nlayout\n"), "## layout")[0];
    std::string layoutOfBack = linesStarting(runTrace(writeSettings(fileBytes(back)) + "load\nmainloop\nlayout\n"), "## layout")[0];
    EXPECT_EQ(layoutOfBack, layoutOfMine);
    EXPECT_EQ(layoutField(layoutOfBack, "starX"), "-30");
    EXPECT_EQ(layoutField(layoutOfBack, "showTime"), "false");
    // The same code again from the file it wrote.
    SimOutcome again = startSim(folder, {"code", "--settings", back, "--state", "widest"});
    EXPECT_EQ(again.out, encoded.out);

    std::string damaged = code;
    damaged[8] = damaged[8] == 'A' ? 'B' : 'A';
    SimOutcome refused = startSim(folder, {"code", "--decode", damaged, "-o", folder / "no.ini"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "kelvo-sim: code: the code is damaged: part of it is missing or changed (copy it again, whole)\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "no.ini"));
    // The shipped settings file is the built-in layout.
    EXPECT_EQ(startSim(folder, {"code", "--settings", std::string(sourceDir) + "/kelvo.ini"}).out, startSim(folder, {"code"}).out);
    EXPECT_EQ(startSim(folder, {"code", "--decode", code}).status, 2);
    EXPECT_EQ(startSim(folder, {"code", "--state", "fancy"}).status, 2);
}

// A picture twice as wide as high behind a 640x448 screen: it is scaled to
// the screen's height and its middle shown, so the left half of the
// screen is the picture's red half and the right half its blue one; a JPEG
// shows as well as a PNG.
TEST(KelvoSimPreview, ShowsABackgroundBehindTheHud) {
    TemporaryFolder folder;
    picture::Image halves = picture::makeImage(200, 100, 0xFFFF0000);
    for (int y = 0; y < 100; ++y) {
        for (int x = 100; x < 200; ++x) {
            uint8_t* p = &halves.rgba[(static_cast<size_t>(y) * 200 + x) * 4];
            p[0] = 0;
            p[2] = 255;
        }
    }
    std::string png = folder / "shot.png";
    ASSERT_TRUE(picture::savePng(halves, png));
    std::string out = folder / "out.png";
    SimOutcome outcome = startSim(folder, {"preview", "--screen", "640x448", "--background", png, "-o", out});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    picture::Image frame;
    ASSERT_TRUE(picture::loadPicture(out, picture::PictureUse::background, frame).loaded());
    EXPECT_EQ(picture::pixelAt(frame, 5, 440), 0xFFFF0000u);
    EXPECT_EQ(picture::pixelAt(frame, 310, 300), 0xFFFF0000u);
    EXPECT_EQ(picture::pixelAt(frame, 330, 300), 0xFF0000FFu);
    EXPECT_EQ(picture::pixelAt(frame, 635, 440), 0xFF0000FFu);
    // The HUD is drawn over it: the panel, black at alpha 150, darkens the blue.
    EXPECT_EQ(picture::pixelAt(frame, 502, 94), 0xFF000000u | ((255u * 105 + 127) / 255));

    std::string jpeg = folder / "shot.jpg";
    picture::Image flat = picture::makeImage(64, 48, 0xFF408020);
    ASSERT_TRUE(picture::savePng(flat, folder / "flat.png"));
    std::ofstream(jpeg, std::ios::binary) << jpegOf(flat);
    std::string fromJpeg = folder / "jpeg.png";
    ASSERT_EQ(startSim(folder, {"preview", "--background", jpeg, "-o", fromJpeg}).status, 0);
    ASSERT_TRUE(picture::loadPicture(fromJpeg, picture::PictureUse::background, frame).loaded());
    uint32_t corner = picture::pixelAt(frame, 10, 1070);
    for (int shift : {16, 8, 0}) {
        EXPECT_NEAR(static_cast<int>((corner >> shift) & 0xFF), static_cast<int>((0xFF408020u >> shift) & 0xFF), 3);
    }
    SimOutcome notAPicture = startSim(folder, {"preview", "--background", folder / "flat.png" + std::string("x"), "-o", out});
    EXPECT_EQ(notAPicture.status, 2);
    std::ofstream(folder / "text.png", std::ios::binary) << "not a picture";
    SimOutcome text = startSim(folder, {"preview", "--background", folder / "text.png", "-o", out});
    EXPECT_EQ(text.status, 2);
    EXPECT_NE(text.err.find("is not a PNG or JPEG picture"), std::string::npos) << text.err;
}
