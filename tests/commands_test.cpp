// The chat commands /hudhelp, /hudreload and /hudtime.
#include <gtest/gtest.h>

#include "tests/scenario_support.h"

using namespace testing_support;

namespace {

// A run with these settings, the plugin loaded and its main loop called once.
std::string startedWith(const std::string& settings) {
    return writeSettings(settings) + "load\nmainloop\n";
}

const char* const timeOn = "[Bools]\r\ntime=1\r\n";
const char* const timeOff = "[Bools]\r\ntime=0\r\n";

}  // namespace

TEST(Commands, HelpPrintsThreeLinesMoveReloadTime) {
    for (const char* typed : {"/hudhelp", "/hudhelp me now", "/HUDHELP"}) {
        SCOPED_TRACE(typed);
        auto lines = calls(section(runTrace(startedWith(defaultSettings()) + "chat " + typed + "\n"),
                                   std::string(">> chat \"") + typed + "\""));
        std::vector<std::string> expected = {
            "SAMPFUNCS::getSAMP() -> SFSAMP", "SFSAMP::getChat() -> stChatInfo",
            "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}/hudmove: {3399ff}\\xE8\\xE7\\xEC\\xE5\\xED\\xE5\\xED"
            "\\xE8\\xE5 \\xEF\\xEE\\xE7\\xE8\\xF6\\xE8\\xE8 \\xF5\\xF3\\xE4\\xE0 (\\xCF\\xCA\\xCC \\xF7\\xF2\\xEE\\xE1"
            "\\xFB \\xF1\\xEE\\xF5\\xF0\\xE0\\xED\\xE8\\xF2\\xFC \\xEF\\xEE\\xE7\\xE8\\xF6\\xE8\\xFE)\")",
            "SAMPFUNCS::getSAMP() -> SFSAMP", "SFSAMP::getChat() -> stChatInfo",
            "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}/hudreload: {3399ff}\\xEF\\xE5\\xF0\\xE5\\xE7\\xE0\\xE3"
            "\\xF0\\xF3\\xE7\\xE8\\xF2\\xFC \\xE8\\xEA\\xEE\\xED\\xEA\\xE8\")",
            "SAMPFUNCS::getSAMP() -> SFSAMP", "SFSAMP::getChat() -> stChatInfo",
            "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}/hudtime: {3399ff}\\xEF\\xEE\\xEA\\xE0\\xE7 \\xEB\\xEE"
            "\\xEA\\xE0\\xEB\\xFC\\xED\\xEE\\xE3\\xEE \\xE2\\xF0\\xE5\\xEC\\xE5\\xED\\xE8\")",
        };
        EXPECT_EQ(joined(lines), joined(expected));
    }
}

TEST(Commands, HelpTextsHaveTheirWindows1251Lengths) {
    Trace help = sectionOf(runCalls(startedWith(defaultSettings()) + "chat /hudhelp\n"), ">> chat \"/hudhelp\"");
    Trace messages = callsOf(help, "AddChatMessage");
    ASSERT_EQ(messages.size(), 3u);
    // Each escaped byte (\xNN) stands for one byte of the message.
    const size_t lengths[] = {78, 48, 50};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(messages[i].arguments.size(), 2u);
        const std::string& quotedText = messages[i].arguments[1];
        std::string text = quotedText.substr(1, quotedText.size() - 2);
        size_t bytes = 0;
        for (size_t j = 0; j < text.size(); ++j, ++bytes) {
            if (text[j] == '\\') j += text[j + 1] == 'x' ? 3 : 1;
        }
        EXPECT_EQ(bytes, lengths[i]);
    }
}

TEST(Commands, TimeSwitchesTheClockStoresItAndSaysNothing) {
    auto lines = runTrace(startedWith(defaultSettings()) + "chat /hudtime\ndump SAMPFUNCS\\kelvo.ini\nlayout\n"
                          "chat /hudtime with words\nlayout\nframe\n");
    auto first = calls(section(lines, ">> chat \"/hudtime\""));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], "WritePrivateProfileStringA(\"Bools\", \"time\", \"0\", \"SAMPFUNCS\\\\kelvo.ini\") -> true");
    auto second = calls(section(lines, ">> chat \"/hudtime with words\""));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], "WritePrivateProfileStringA(\"Bools\", \"time\", \"1\", \"SAMPFUNCS\\\\kelvo.ini\") -> true");
    auto layouts = linesStarting(lines, "## layout");
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layoutField(layouts[0], "showTime"), "false");
    EXPECT_EQ(layoutField(layouts[1], "showTime"), "true");
    // The file held "0" after the first, in place of the old value.
    auto dump = linesStarting(lines, "## dump")[0];
    EXPECT_NE(dump.find("[Bools]\\r\\ntime=0\\r\\n"), std::string::npos) << dump;
}

TEST(Commands, TimeFromAStoredTwoTurnsTheClockOn) {
    auto lines = runTrace(startedWith(std::string("[Bools]\r\ntime=2\r\n")) + "layout\nchat /hudtime\nlayout\n");
    auto layouts = linesStarting(lines, "## layout");
    EXPECT_EQ(layoutField(layouts[0], "showTime"), "false");
    EXPECT_EQ(layoutField(layouts[1], "showTime"), "true");
    EXPECT_EQ(calls(section(lines, ">> chat \"/hudtime\""))[0],
              "WritePrivateProfileStringA(\"Bools\", \"time\", \"1\", \"SAMPFUNCS\\\\kelvo.ini\") -> true");
}

TEST(Commands, FailedTimeWriteStillSwitchesAndSaysItWasNotStored) {
    auto lines = runTrace(startedWith(timeOn) + "readonly SAMPFUNCS\\kelvo.ini\nchat /hudtime\nlayout\n"
                          "dump SAMPFUNCS\\kelvo.ini\n");
    auto typed = calls(section(lines, ">> chat \"/hudtime\""));
    std::vector<std::string> expected = {
        "WritePrivateProfileStringA(\"Bools\", \"time\", \"0\", \"SAMPFUNCS\\\\kelvo.ini\") -> false",
        "SAMPFUNCS::getSAMP() -> SFSAMP", "SFSAMP::getChat() -> stChatInfo",
        "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}Kelvo: {3399ff}Could not store the clock setting in "
        "SAMPFUNCS\\\\kelvo.ini\")",
    };
    EXPECT_EQ(joined(typed), joined(expected));
    EXPECT_EQ(layoutField(linesStarting(lines, "## layout")[0], "showTime"), "false");
    EXPECT_EQ(linesStarting(lines, "## dump")[0], "## dump \"SAMPFUNCS\\\\kelvo.ini\" \"[Bools]\\r\\ntime=1\\r\\n\"");
}

TEST(Commands, TimeTwiceLeavesTheSecondValueForTheNextStart) {
    Trace trace = runCalls(startedWith(timeOff) + "chat /hudtime\nchat /hudtime\nunload\nload\nmainloop\nlayout\n");
    EXPECT_EQ(layoutField(linesStarting(texts(trace), "## layout")[0], "showTime"), "false");
    Trace writes = callsOf(trace, "WritePrivateProfileStringA");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].arguments[2], "\"1\"");
    EXPECT_EQ(writes[1].arguments[2], "\"0\"");
}
