// Loading, the start-up gate, start-up itself, shutdown and unloading, as
// the host sees them.
#include <gtest/gtest.h>

#include "tests/scenario_support.h"

using namespace testing_support;

namespace {

const std::vector<std::string> hiddenComponents = {
    "CHud::hudSetComponentVisible(2, false)", "CHud::hudSetComponentVisible(4, false)",
    "CHud::hudSetComponentVisible(3, false)", "CHud::hudSetComponentVisible(0, false)",
    "CHud::hudSetComponentVisible(5, false)", "CHud::hudSetComponentVisible(1, false)",
    "CHud::hudSetComponentVisible(11, false)",
};

std::string startedGame() {
    return writeSettings(defaultSettings()) + "load\nmainloop\n";
}

}  // namespace

TEST(Lifecycle, LoadCreatesTheHostObjectThenAttaches) {
    auto lines = runTrace("load\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], ">> load");
    EXPECT_EQ(lines[1], "SAMPFUNCS::SAMPFUNCS()");
    EXPECT_EQ(lines[2], "SAMPFUNCS::initPlugin(fn#1, module) -> true");
    EXPECT_EQ(lines[3], "<< 1");
}

TEST(Lifecycle, StartUpRunsEveryStepInOrder) {
    auto lines = calls(section(runTrace(startedGame()), ">> onMainLoop"));
    // The gate, the 27 reads of the settings file, the 45 texture loads.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "CGame::gameSystemState() -> 9");
    EXPECT_EQ(lines[1], "SAMPFUNCS::getSAMP() -> SFSAMP");
    EXPECT_EQ(lines[2], "SFSAMP::IsInitialized() -> true");
    auto reads = linesStarting(lines, "GetPrivateProfileStringA(");
    auto loads = linesStarting(lines, "SFRender::LoadTextureFromFile(");
    EXPECT_EQ(reads.size(), 27u);
    EXPECT_EQ(loads.size(), 45u);

    // After the loads: the font, four commands, the load message, the two
    // callbacks and the seven hidden components, and nothing else.
    std::vector<std::string> rest;
    bool afterLoads = false;
    size_t loadsSeen = 0;
    for (const std::string& line : lines) {
        if (line.rfind("SFRender::LoadTextureFromFile(", 0) == 0 && ++loadsSeen == 45) {
            afterLoads = true;
            continue;
        }
        if (afterLoads && line.rfind("SAMPFUNCS::get", 0) != 0 && line != "CGame::gameHud() -> CHud") {
            rest.push_back(line);
        }
    }
    std::vector<std::string> expected = {
        "SFRender::CreateNewFont(\"Consolas\", 14, 4) -> font#1",
        "SFSAMP::registerChatCommand(\"hudreload\", fn#2) -> true",
        "SFSAMP::registerChatCommand(\"hudmove\", fn#3) -> true",
        "SFSAMP::registerChatCommand(\"hudtime\", fn#4) -> true",
        "SFSAMP::registerChatCommand(\"hudhelp\", fn#5) -> true",
        "SFSAMP::getChat() -> stChatInfo",
        "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}[0.2] Kelvo Loaded: {3399ff}c0d3d by Mirnox - "
        "{ff8000}/hudhelp\")",
        "SFGame::registerGameDestructorCallback(fn#6) -> true",
        "SFRender::registerD3DCallback(17, fn#7) -> true",
    };
    expected.insert(expected.end(), hiddenComponents.begin(), hiddenComponents.end());
    EXPECT_EQ(joined(rest), joined(expected));
}

TEST(Lifecycle, GateFailsInOrderAndDoesNothing) {
    struct Case {
        const char* name;
        const char* setup;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"no game", "set game 0\n", {}},
        {"system state 8", "set systemState 8\n", {"CGame::gameSystemState() -> 8"}},
        {"system state 10", "set systemState 10\n", {"CGame::gameSystemState() -> 10"}},
        {"system state 0", "set systemState 0\n", {"CGame::gameSystemState() -> 0"}},
        {"client not ready", "set sampInitialized 0\n",
         {"CGame::gameSystemState() -> 9", "SAMPFUNCS::getSAMP() -> SFSAMP", "SFSAMP::IsInitialized() -> false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = runTrace(std::string(c.setup) + "load\nmainloop 3\n");
        auto loops = linesStarting(lines, ">> onMainLoop");
        ASSERT_EQ(loops.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // Each call makes just the gate's calls, nothing more.
            std::vector<std::string> after;
            int seen = 0;
            bool inside = false;
            for (const std::string& line : lines) {
                if (line == ">> onMainLoop") inside = ++seen == i + 1;
                else if (inside) after.push_back(line);
            }
            EXPECT_EQ(joined(after), joined(c.calls));
        }
    }
}

TEST(Lifecycle, StartsOnFirstOpenGateAndNeverAgain) {
    auto lines = runTrace(writeSettings(defaultSettings()) +
                          "set systemState 7\nload\nmainloop\nset systemState 9\nmainloop\n"
                          "set systemState 3\nset sampInitialized 0\nmainloop 4\n");
    EXPECT_EQ(linesStarting(lines, "stChatInfo::AddChatMessage").size(), 1u);
    EXPECT_EQ(linesStarting(lines, "SFRender::registerD3DCallback").size(), 1u);
    // After start-up, onMainLoop makes no host call at all.
    std::vector<std::string> tail;
    int loops = 0;
    for (const std::string& line : lines) {
        if (line == ">> onMainLoop") ++loops;
        else if (loops > 2) tail.push_back(line);
    }
    EXPECT_EQ(loops, 6);
    EXPECT_TRUE(tail.empty()) << joined(tail);
}

TEST(Lifecycle, ShutdownShowsTheSevenComponentsAgain) {
    auto lines = calls(section(runTrace(startedGame() + "shutdown\n"), ">> shutdown"));
    std::vector<std::string> expected;
    for (std::string line : hiddenComponents) {
        expected.push_back("CGame::gameHud() -> CHud");
        expected.push_back(line.replace(line.find("false"), 5, "true"));
    }
    EXPECT_EQ(joined(lines), joined(expected));
}

TEST(Lifecycle, EntryFunctionAttachesOnlyForProcessAttach) {
    auto lines = runTrace("load\nentry thread-attach\nentry thread-detach\nentry process-detach\n");
    std::vector<std::string> expected = {
        ">> load", "SAMPFUNCS::SAMPFUNCS()", "SAMPFUNCS::initPlugin(fn#1, module) -> true", "<< 1",
        ">> entry thread-attach", "<< 1", ">> entry thread-detach", "<< 1",
        ">> entry process-detach", "<< 1",
    };
    EXPECT_EQ(joined(lines), joined(expected));
}

TEST(Lifecycle, SecondLoadStartsOverWithANewHostObject) {
    auto lines = runTrace(startedGame() + "unload\nload\nmainloop\n");
    EXPECT_EQ(linesStarting(lines, "SAMPFUNCS::SAMPFUNCS()").size(), 2u);
    EXPECT_EQ(linesStarting(lines, "SAMPFUNCS::initPlugin(").size(), 2u);
    // started was false again: the load message went out twice.
    EXPECT_EQ(linesStarting(lines, "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}[0.2]").size(), 2u);
    // Unloading itself calls nothing of the host.
    auto unload = section(lines, ">> unload");
    EXPECT_TRUE(unload.empty()) << joined(unload);
}

TEST(Lifecycle, NothingIsDrawnBeforeStartUp) {
    auto lines = runTrace("load\nframe 2\n");
    EXPECT_EQ(linesStarting(lines, ">> frame").size(), 2u);
    EXPECT_TRUE(calls(section(lines, ">> frame 1")).empty());
}

TEST(Lifecycle, OnlyAGameThatExistsIsDestroyed) {
    auto lines = runTrace(startedGame() + "shutdown\nshutdown\nset game 0\nshutdown\n");
    EXPECT_EQ(linesStarting(lines, ">> shutdown").size(), 1u);
    EXPECT_EQ(linesStarting(lines, "## no game to destroy").size(), 2u);
    EXPECT_EQ(linesStarting(lines, "CHud::hudSetComponentVisible(11, true)").size(), 1u);
}
