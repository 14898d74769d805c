// The scenario runner: its steps, its errors and the trace's value texts.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "scenario/scenario.h"
#include "sim/trace.h"
#include "tests/scenario_support.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;
using namespace testing_support;

TEST(Runner, BadLinesNameFileLineAndReason) {
    struct Case {
        const char* scenario;
        const char* error;
    };
    const Case cases[] = {
        {"load\nfly away\n", "test.scn:2: unknown step 'fly'"},
        {"# comment\n\nscreen 640\n", "test.scn:3: 'screen' takes 2 value(s), 1 given"},
        {"screen 640 abc\n", "test.scn:1: the height must be a whole number, not \"abc\""},
        {"set health lots\n", "test.scn:1: health must be a number, not \"lots\""},
        {"set weapon 256\n", "test.scn:1: weapon must be from 0 to 255, not 256"},
        {"set colour 3\n", "test.scn:1: unknown value 'colour' for 'set'"},
        {"set cursor 5\n", "test.scn:1: 'set cursor' takes 2 value(s), 1 given"},
        {"write a.txt \"open\n", "test.scn:1: a quoted string is not closed"},
        {"write a.txt \"\\q\"\n", "test.scn:1: unknown escape \\q"},
        {"entry thread-attach\n", "test.scn:1: the plugin is not loaded"},
        {"load\nload\n", "test.scn:2: the plugin is loaded already"},
        {"load\nentry sideways\n",
         "test.scn:2: unknown entry reason 'sideways' (thread-attach, thread-detach, process-detach)"},
        {"snapshot x.png\n", "test.scn:1: no frame has been presented yet"},
        {"write /etc/x \"y\"\n", "test.scn:1: game paths are relative to the game folder: \"/etc/x\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runError(c.scenario), c.error) << c.scenario;
    }
}

TEST(Runner, FilesAreWrittenDumpedAndRemovedByteForByte) {
    auto lines = runTrace(
        "write SAMPFUNCS\\a\\b.ini \"x=\\\"1\\\"\\r\\n\\xCF\\\\\"\n"
        "dump SAMPFUNCS\\a\\b.ini\nremove SAMPFUNCS\\a\\b.ini\ndump SAMPFUNCS\\a\\b.ini\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "## dump \"SAMPFUNCS\\\\a\\\\b.ini\" \"x=\\\"1\\\"\\r\\n\\xCF\\\\\"");
    EXPECT_EQ(lines[1], "## dump \"SAMPFUNCS\\\\a\\\\b.ini\" absent");
}

TEST(Runner, ChatWithoutAMatchingCommandIsSaidSo) {
    auto lines = runTrace("chat /nothing here\nchat hello\n");
    std::vector<std::string> expected = {
        ">> chat \"/nothing here\"", "## no command takes \"/nothing here\"",
        ">> chat \"hello\"", "## no command takes \"hello\"",
    };
    EXPECT_EQ(joined(lines), joined(expected));
}

TEST(Runner, EachStepIsAnnouncedByItsLineBeforeItRuns) {
    scenario::RunOptions options;
    std::vector<std::string> heard;
    options.stepStarting = [&](int line) { heard.push_back("step " + std::to_string(line)); };
    std::string error;
    try {
        scenario::runScenario("# the clock\n\nset time 60\n   \nchat hello\nfly\nload\n", "test.scn", options,
                            [&](const std::string& line) { heard.push_back(line); });
    } catch (const scenario::ScenarioError& e) {
        error = e.what();
    }
    // Comments and blank lines are no steps; a failing step is announced
    // too, and nothing after it runs.
    std::vector<std::string> expected = {
        "step 3", "step 5", ">> chat \"hello\"", "## no command takes \"hello\"", "step 6",
    };
    EXPECT_EQ(joined(heard), joined(expected));
    EXPECT_EQ(error, "test.scn:6: unknown step 'fly'");
}

TEST(TraceText, ValuesAreWrittenInTheirOneForm) {
    EXPECT_EQ(sim::quoted(nullptr), "null");
    EXPECT_EQ(sim::quoted("a\"b\\c\x01\xCF~"), "\"a\\\"b\\\\c\\x01\\xCF~\"");
    EXPECT_EQ(sim::colour(0x96000000), "0x96000000");
    EXPECT_EQ(sim::colour(0xff3399ff), "0xFF3399FF");
    EXPECT_EQ(sim::number(1851.0f), "1851");
    EXPECT_EQ(sim::number(2000.0f * 0.025018763f), "50.037525");
    EXPECT_EQ(sim::number(0.5f), "0.5");
    EXPECT_EQ(sim::number(-0.0f), "-0");
    EXPECT_EQ(sim::number(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// However a run ends, it gives back what it took: its temporary game
// folder, the current folder, the trace sink and the plugin.
TEST(Runner, AFailedRunGivesBackEverythingItTook) {
    TemporaryFolder temp;
    const char* oldTemp = std::getenv("TMPDIR");
    std::string savedTemp = oldTemp != nullptr ? oldTemp : "";
    setenv("TMPDIR", temp.path().c_str(), 1);
    fs::path before = fs::current_path();
    std::vector<std::string> lines;
    std::string error;
    try {
        scenario::runScenario("load\nwrite SAMPFUNCS\\x.ini \"1\"\nreadonly SAMPFUNCS\\x.ini\nfly\n", "test.scn",
                            scenario::RunOptions(), [&](const std::string& line) { lines.push_back(line); });
    } catch (const scenario::ScenarioError& e) {
        error = e.what();
    }
    if (oldTemp != nullptr) setenv("TMPDIR", savedTemp.c_str(), 1);
    else unsetenv("TMPDIR");
    EXPECT_EQ(error, "test.scn:4: unknown step 'fly'");
    EXPECT_TRUE(fs::is_empty(temp.path()));
    EXPECT_EQ(fs::current_path(), before);
    size_t printed = lines.size();
    sim::emitLine("after the run");
    EXPECT_EQ(lines.size(), printed);
    // The module was unloaded: the next load starts over with a new host object.
    std::vector<std::string> again = runTrace("load\n");
    ASSERT_GE(again.size(), 2u);
    EXPECT_EQ(again[1], "SAMPFUNCS::SAMPFUNCS()");
}
