// The chat commands /hudhelp, /hudreload and /hudtime.
#include <gtest/gtest.h>

#include "tests/scenario_support.h"

using namespace testing_support;

namespace {

std::string started(const std::string& settings) {
    return writeSettings(settings) + "load\nmainloop\n";
}

const char* const timeOn = "[Bools]\r\ntime=1\r\n";
const char* const timeOff = "[Bools]\r\ntime=0\r\n";

}  // namespace

TEST(Commands, HelpPrintsThreeLinesMoveReloadTime) {
    for (const char* typed : {"/hudhelp", "/hudhelp me now", "/HUDHELP"}) {
        SCOPED_TRACE(typed);
        auto lines = calls(section(runTrace(started(defaultSettings()) + "chat " + typed + "\n"),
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
    auto lines = runTrace(started(defaultSettings()) + "chat /hudhelp\n");
    auto messages = linesStarting(calls(section(lines, ">> chat \"/hudhelp\"")), "stChatInfo::AddChatMessage");
    ASSERT_EQ(messages.size(), 3u);
    // Each escaped byte (\xNN) stands for one byte of the message.
    const size_t lengths[] = {78, 48, 50};
    for (int i = 0; i < 3; ++i) {
        std::string text = messages[i].substr(messages[i].find('"') + 1);
        text.pop_back();
        text.pop_back();
        size_t bytes = 0;
        for (size_t j = 0; j < text.size(); ++j, ++bytes) {
            if (text[j] == '\\') j += text[j + 1] == 'x' ? 3 : 1;
        }
        EXPECT_EQ(bytes, lengths[i]);
    }
}

TEST(Commands, TimeSwitchesTheClockStoresItAndSaysNothing) {
    auto lines = runTrace(started(defaultSettings()) + "chat /hudtime\ndump SAMPFUNCS\\kelvo.ini\nlayout\n"
                          "chat /hudtime with words\nlayout\nframe\n");
    auto first = calls(section(lines, ">> chat \"/hudtime\""));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], "WritePrivateProfileStringA(\"Bools\", \"time\", \"0\", \"SAMPFUNCS\\\\kelvo.ini\") -> true");
    auto second = calls(section(lines, ">> chat \"/hudtime with words\""));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], "WritePrivateProfileStringA(\"Bools\", \"time\", \"1\", \"SAMPFUNCS\\\\kelvo.ini\") -> true");
    auto layouts = linesStarting(lines, "## layout");
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_NE(layouts[0].find("showTime=false"), std::string::npos);
    EXPECT_NE(layouts[1].find("showTime=true"), std::string::npos);
    // The file held "0" after the first, in place of the old value.
    auto dump = linesStarting(lines, "## dump")[0];
    EXPECT_NE(dump.find("[Bools]\\r\\ntime=0\\r\\n"), std::string::npos) << dump;
}

TEST(Commands, TimeFromAStoredTwoTurnsTheClockOn) {
    auto lines = runTrace(started(std::string("[Bools]\r\ntime=2\r\n")) + "layout\nchat /hudtime\nlayout\n");
    auto layouts = linesStarting(lines, "## layout");
    EXPECT_NE(layouts[0].find("showTime=false"), std::string::npos);
    EXPECT_NE(layouts[1].find("showTime=true"), std::string::npos);
    EXPECT_EQ(calls(section(lines, ">> chat \"/hudtime\""))[0],
              "WritePrivateProfileStringA(\"Bools\", \"time\", \"1\", \"SAMPFUNCS\\\\kelvo.ini\") -> true");
}

TEST(Commands, FailedTimeWriteStillSwitchesAndSaysItWasNotStored) {
    auto lines = runTrace(started(timeOn) + "readonly SAMPFUNCS\\kelvo.ini\nchat /hudtime\nlayout\n"
                          "dump SAMPFUNCS\\kelvo.ini\n");
    auto typed = calls(section(lines, ">> chat \"/hudtime\""));
    std::vector<std::string> expected = {
        "WritePrivateProfileStringA(\"Bools\", \"time\", \"0\", \"SAMPFUNCS\\\\kelvo.ini\") -> false",
        "SAMPFUNCS::getSAMP() -> SFSAMP", "SFSAMP::getChat() -> stChatInfo",
        "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}Kelvo: {3399ff}Could not store the clock setting in "
        "SAMPFUNCS\\\\kelvo.ini\")",
    };
    EXPECT_EQ(joined(typed), joined(expected));
    EXPECT_NE(linesStarting(lines, "## layout")[0].find("showTime=false"), std::string::npos);
    EXPECT_EQ(linesStarting(lines, "## dump")[0], "## dump \"SAMPFUNCS\\\\kelvo.ini\" \"[Bools]\\r\\ntime=1\\r\\n\"");
}

TEST(Commands, TimeTwiceLeavesTheSecondValueForTheNextStart) {
    auto lines = runTrace(started(timeOff) + "chat /hudtime\nchat /hudtime\nunload\nload\nmainloop\nlayout\n");
    EXPECT_NE(linesStarting(lines, "## layout")[0].find("showTime=false"), std::string::npos);
    auto writes = linesStarting(lines, "WritePrivateProfileStringA");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_NE(writes[0].find("\"1\""), std::string::npos);
    EXPECT_NE(writes[1].find("\"0\""), std::string::npos);
}
