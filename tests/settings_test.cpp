// Loading the layout from the settings file, and what start-up tells the
// player when entries hold values it cannot use.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "layout/hud_layout.h"
#include "tests/scenario_support.h"

using namespace testing_support;

namespace {

const char* const builtInLayoutLine =
    "## layout shadowPanelX=500 shadowPanelY=5 oxygenBarX=550 oxygenBarY=12 oxygenLabelX=617 "
    "oxygenLabelY=10 healthBarX=550 healthBarY=22 healthLabelX=617 healthLabelY=20 armourBarX=550 "
    "armourBarY=32 armourLabelX=617 armourLabelY=30 moneyX=550 moneyY=41 starX=550 starY=52 "
    "playernameX=505 playernameY=81 timeX=600 timeY=81 fistX=503 fistY=12 ammoX=505 ammoY=66 "
    "showTime=true moveMode=false";

// The file with one entry's line replaced (or dropped when line is empty);
// the shipped one by default.
std::string settingsWith(const std::string& key, const std::string& line, std::string text = defaultSettings()) {
    size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) at = text.find(key + "=") - 1;
    size_t end = text.find("\r\n", at + 1);
    text.replace(at + 1, end + 2 - (at + 1), line.empty() ? "" : line + "\r\n");
    return text;
}

struct StartUp {
    std::vector<std::string> lines;
    std::string layout;
    std::vector<std::string> chat;
};

StartUp startWith(const std::string& settings, const std::string& extra = "") {
    StartUp result;
    result.lines = runTrace(settings + "load\nmainloop\nlayout\n" + extra);
    auto layouts = linesStarting(result.lines, "## layout");
    if (!layouts.empty()) result.layout = layouts[0];
    result.chat = linesStarting(result.lines, "stChatInfo::AddChatMessage");
    return result;
}

const char* const loadMessage =
    "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}[0.2] Kelvo Loaded: {3399ff}c0d3d by Mirnox - "
    "{ff8000}/hudhelp\")";

std::string note(const std::string& text) {
    return "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}Kelvo: {3399ff}SAMPFUNCS\\\\kelvo.ini: " + text +
           "; built-in values used\")";
}

}  // namespace

TEST(Settings, ShippedFileLoadsTheBuiltInLayoutWithoutANote) {
    StartUp s = startWith(writeSettings(defaultSettings()));
    EXPECT_EQ(s.layout, builtInLayoutLine);
    ASSERT_EQ(s.chat.size(), 1u);
    EXPECT_EQ(s.chat[0], loadMessage);
}

// The shipped file holds exactly the layout table's entries at their
// built-in values, and the clock on, each in its section.
TEST(Settings, ShippedFileMatchesTheLayoutTable) {
    std::map<std::string, std::string> entries;
    std::string section;
    std::istringstream lines(defaultSettings());
    std::string line;
    while (std::getline(lines, line)) {
        ASSERT_TRUE(!line.empty() && line.back() == '\r') << "CRLF line ends: " << line;
        line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t equals = line.find('=');
        ASSERT_NE(equals, std::string::npos) << line;
        EXPECT_TRUE(entries.emplace(section + "/" + line.substr(0, equals), line.substr(equals + 1)).second) << line;
    }
    std::map<std::string, std::string> expected = {{std::string(clockSection) + "/" + clockKey, "1"}};
    for (const LayoutEntry& entry : layoutEntries) {
        expected[std::string(entry.section) + "/" + entry.key] = std::to_string(entry.builtIn);
    }
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(static_cast<int>(entries.size()), settingsEntryCount);
}

TEST(Settings, ReadsTheTwentySevenEntriesInOrder) {
    StartUp s = startWith(writeSettings(defaultSettings()));
    const char* const expected[27][3] = {
        {"Bools", "time", "1"},
        {"Panels", "shadowPanelX", "500"}, {"Panels", "shadowPanelY", "5"},
        {"Oxygen", "oxygenBarX", "550"}, {"Oxygen", "oxygenBarY", "12"},
        {"Oxygen", "oxygenLabelX", "617"}, {"Oxygen", "oxygenLabelY", "10"},
        {"Health", "healthBarX", "550"}, {"Health", "healthBarY", "22"},
        {"Health", "healthLabelX", "617"}, {"Health", "healthLabelY", "20"},
        {"Armour", "armourBarX", "550"}, {"Armour", "armourBarY", "32"},
        {"Armour", "armourLabelX", "617"}, {"Armour", "armourLabelY", "30"},
        {"Other", "moneyX", "550"}, {"Other", "moneyY", "41"}, {"Other", "starX", "550"},
        {"Other", "starY", "52"}, {"Other", "playernameX", "505"}, {"Other", "playernameY", "81"},
        {"Other", "timeX", "600"}, {"Other", "timeY", "81"}, {"Other", "fistX", "503"},
        {"Other", "fistY", "12"}, {"Other", "ammoX", "505"}, {"Other", "ammoY", "66"},
    };
    auto reads = linesStarting(s.lines, "GetPrivateProfileStringA(");
    ASSERT_EQ(reads.size(), 27u);
    for (int i = 0; i < 27; ++i) {
        std::string v = expected[i][2];
        EXPECT_EQ(reads[i], std::string("GetPrivateProfileStringA(\"") + expected[i][0] + "\", \"" + expected[i][1] +
                                "\", null, 256, \"SAMPFUNCS\\\\kelvo.ini\") -> " + std::to_string(v.size()) +
                                ", \"" + v + "\"");
    }
    // Loading only reads.
    EXPECT_TRUE(linesStarting(s.lines, "WritePrivateProfileStringA").empty());
}

TEST(Settings, ClockFlagIsOnExactlyForTheNumberOne) {
    struct Case {
        const char* line;
        const char* showTime;
        bool noted;
    };
    const Case cases[] = {
        {"time=1", "true", false},   {"time= 1", "true", false}, {"time=1abc", "true", false},
        {"time=0", "false", false},  {"time=2", "false", false}, {"time=-1", "false", false},
        {"time=+1", "true", false},  {"time=01", "true", false},
        // Not a number or too large: the clock keeps its built-in state, on, and the entry is noted.
        {"time=on", "true", true},   {"time=true", "true", true},
        // Empty or absent, as the plugin's own position save leaves a new file: on, and nothing to note.
        {"time=", "true", false},    {"", "true", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StartUp s = startWith(writeSettings(settingsWith("time", c.line)));
        EXPECT_EQ(layoutField(s.layout, "showTime"), c.showTime);
        ASSERT_EQ(s.chat.size(), c.noted ? 2u : 1u);
        if (c.noted) {
            EXPECT_EQ(s.chat[1], note("unusable Bools/time"));
        }
    }
}

TEST(Settings, CoordinatesConvertLikeStrtolAndStayInThe32BitRange) {
    struct Case {
        const char* text;
        const char* loaded;
        const char* note = nullptr;  // what follows the entry's name in the note
    };
    const Case cases[] = {
        {"+12", "12"}, {"-40", "-40"}, {"12.9", "12"}, {"0x20", "0"}, {"9999", "9999"},
        {"  77", "77"}, {"2147483647", "2147483647"}, {"-2147483648", "-2147483648"},
        {"007", "7"}, {"-0", "0"},
        // Unusable: the built-in 500 stays, and the entry is noted.
        {"2147483648", "500", " (out of range)"}, {"-2147483649", "500", " (out of range)"},
        {"99999999999999999999", "500", " (out of range)"},
        {"abc", "500", ""}, {"+", "500", ""}, {"- 5", "500", ""},
        // Empty: the built-in value, without a word.
        {"", "500", nullptr}, {"   ", "500", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StartUp s = startWith(writeSettings(settingsWith("shadowPanelX", std::string("shadowPanelX=") + c.text)));
        EXPECT_EQ(layoutField(s.layout, "shadowPanelX"), c.loaded);
        // The entries after it load all the same.
        EXPECT_EQ(layoutField(s.layout, "ammoY"), "66");
        ASSERT_EQ(s.chat.size(), c.note != nullptr ? 2u : 1u);
        if (c.note != nullptr) {
            EXPECT_EQ(s.chat[1], note(std::string("unusable Panels/shadowPanelX") + c.note));
        }
    }
}

// Missing entries keep their built-in values silently; unusable ones are
// named, once, however often the main loop runs.
TEST(Settings, UnusableEntriesAreNamedOnceAndMissingOnesKeepQuiet) {
    std::string text = defaultSettings();
    for (const char* key : {"moneyY", "ammoX"}) {
        size_t at = text.find(std::string(key) + "=");
        text.erase(at, text.find("\r\n", at) + 2 - at);
    }
    text.replace(text.find("fistX=503"), 9, "fistX=77");
    text.replace(text.find("starY=52"), 8, "starY=x");
    text.replace(text.find("timeY=81"), 8, "timeY=5000000000");
    StartUp s = startWith(writeSettings(text) + "mainloop 2\n");
    EXPECT_EQ(layoutField(s.layout, "moneyY"), "41");
    EXPECT_EQ(layoutField(s.layout, "ammoX"), "505");
    EXPECT_EQ(layoutField(s.layout, "starY"), "52");
    EXPECT_EQ(layoutField(s.layout, "fistX"), "77");
    ASSERT_EQ(s.chat.size(), 2u);
    EXPECT_EQ(s.chat[0], loadMessage);
    EXPECT_EQ(s.chat[1], note("unusable Other/starY, Other/timeY (out of range)"));
    // Start-up completed, and nothing was written.
    EXPECT_EQ(linesStarting(s.lines, "SFRender::registerD3DCallback").size(), 1u);
    EXPECT_TRUE(linesStarting(s.lines, "WritePrivateProfileStringA").empty());
}

// Four are named, five and more counted, with those out of range.
TEST(Settings, MoreThanFourUnusableEntriesAreCounted) {
    struct Case {
        std::vector<std::string> values;
        std::string note;
    };
    const Case cases[] = {
        {{"a", "b", "c", "99999999999"},
         "unusable Panels/shadowPanelX, Panels/shadowPanelY, Oxygen/oxygenBarX, Oxygen/oxygenBarY (out of range)"},
        {{"a", "b", "c", "d", "e"}, "5 unusable entries"},
        {{"a", "-99999999999", "c", "d", "99999999999", "f"}, "6 unusable entries, 2 of them out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        std::string text = defaultSettings();
        for (size_t i = 0; i < c.values.size(); ++i) {
            text = settingsWith(layoutEntries[i].key, std::string(layoutEntries[i].key) + "=" + c.values[i], text);
        }
        StartUp s = startWith(writeSettings(text));
        ASSERT_EQ(s.chat.size(), 2u);
        EXPECT_EQ(s.chat[1], note(c.note));
        EXPECT_EQ(s.layout, builtInLayoutLine);
    }
}

// A first install has no settings file: the built-in layout, without a note.
TEST(Settings, NoFileAtAllStartsWithTheBuiltInLayoutWithoutANote) {
    StartUp s = startWith("", "dump SAMPFUNCS\\kelvo.ini\n");
    EXPECT_EQ(s.layout, builtInLayoutLine);
    ASSERT_EQ(s.chat.size(), 1u);
    EXPECT_EQ(s.chat[0], loadMessage);
    EXPECT_EQ(linesStarting(s.lines, "SFRender::registerD3DCallback").size(), 1u);
    EXPECT_EQ(linesStarting(s.lines, "## dump")[0], "## dump \"SAMPFUNCS\\\\kelvo.ini\" absent");
}

// The files the position save and /hudtime make from nothing hold their
// own entries alone: each loads without a note, before and after the other.
TEST(Settings, FilesMadeByThePluginsWritersLoadWithoutANote) {
    // The game folder has its SAMPFUNCS folder, as it has in the game.
    const std::string save = "screen 640 448\nset cursor 100 200\nset rightButton 1\nchat /hudmove\nframe\n";
    const std::string clock = "chat /hudtime\n";
    struct Case {
        std::string writers;
        const char* shadowPanelX;
        const char* showTime;
    };
    const Case cases[] = {
        {save, "100", "true"},
        {clock, "500", "false"},
        {save + clock, "100", "false"},
        {clock + save, "100", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writers);
        StartUp s = startWith("icons\nload\nmainloop\n" + c.writers + "unload\n");
        auto notes = linesStarting(s.chat, "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}Kelvo: {3399ff}SAMPFUNCS");
        EXPECT_TRUE(notes.empty()) << joined(notes);
        ASSERT_EQ(linesStarting(s.chat, loadMessage).size(), 2u);
        EXPECT_EQ(s.chat.back(), loadMessage);
        EXPECT_EQ(layoutField(s.layout, "shadowPanelX"), c.shadowPanelX);
        EXPECT_EQ(layoutField(s.layout, "showTime"), c.showTime);
    }
}

// A file in which the profile functions find no entry reads as no file;
// only an entry found with an unusable value is noted.
TEST(Settings, FileWithoutEntriesIsQuietAndAnUnusableOneIsNoted) {
    struct Case {
        std::string setup;
        const char* note;
    };
    const Case cases[] = {
        {writeSettings("garbage \x01\x02 no sections at all"), nullptr},
        {writeSettings(std::string(1 << 20, 'x')), nullptr},
        {writeSettings(""), nullptr},
        {"write SAMPFUNCS\\kelvo.ini\\inside \"a folder in the file's place\"\n", nullptr},
        {writeSettings("[Panels]\r\nshadowPanelX=left\r\n"), "unusable Panels/shadowPanelX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup.substr(0, 60));
        StartUp s = startWith(c.setup);
        EXPECT_EQ(s.layout, builtInLayoutLine);
        ASSERT_EQ(s.chat.size(), c.note != nullptr ? 2u : 1u);
        if (c.note != nullptr) {
            EXPECT_EQ(s.chat[1], note(c.note));
        }
    }
}

// Random bytes as the settings file never crash start-up nor leave it
// half done; under the sanitizers this also shows any read outside the
// file or the buffer.
TEST(Settings, RandomFilesNeverBreakStartUp) {
    std::mt19937 random(20261231);
    const std::string alphabet = "[]=;#\r\n \t\"'abcxyzPanelsOtherBoolstimeshadowPanelX0123456789-+\x01\xCF";
    for (int run = 0; run < 1500; ++run) {
        std::string bytes;
        size_t length = random() % 700;
        for (size_t i = 0; i < length; ++i) {
            bytes += random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        }
        if (run % 3 == 0) bytes = defaultSettings().substr(0, random() % 600) + bytes;
        auto lines = runTrace(writeSettings(bytes) + "load\nmainloop\nlayout\n");
        ASSERT_EQ(linesStarting(lines, "SFRender::registerD3DCallback").size(), 1u) << bytes;
        ASSERT_EQ(linesStarting(lines, "## layout").size(), 1u);
    }
}
