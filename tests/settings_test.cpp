// Loading the layout from the settings file, and what start-up tells the
// player when entries are missing or unreadable.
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

// The shipped file with one entry's line replaced (or dropped when line is empty).
std::string settingsWith(const std::string& key, const std::string& line) {
    std::string text = defaultSettings();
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

const char* const noUsableEntry =
    "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}Kelvo: {3399ff}SAMPFUNCS\\\\kelvo.ini has no usable entry "
    "(missing, empty or unreadable); built-in layout used\")";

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
        {"time=on", "true", true},   {"time=true", "true", true}, {"time=4294967297", "true", true},
        // Empty or absent, as the plugin's own position save leaves a new file: on, and nothing to note.
        {"time=", "true", false},    {"", "true", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StartUp s = startWith(writeSettings(settingsWith("time", c.line)));
        EXPECT_EQ(layoutField(s.layout, "showTime"), c.showTime);
        ASSERT_EQ(s.chat.size(), c.noted ? 2u : 1u);
        if (c.noted) {
            EXPECT_EQ(s.chat[1], "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}Kelvo: {3399ff}"
                                 "SAMPFUNCS\\\\kelvo.ini: missing or invalid Bools/time; built-in values used\")");
        }
    }
}

TEST(Settings, CoordinatesConvertLikeStrtolAndStayInThe32BitRange) {
    struct Case {
        const char* text;
        const char* loaded;
    };
    const Case cases[] = {
        {"+12", "12"}, {"-40", "-40"}, {"12.9", "12"}, {"0x20", "0"}, {"9999", "9999"},
        {"  77", "77"}, {"2147483647", "2147483647"}, {"-2147483648", "-2147483648"},
        {"007", "7"}, {"-0", "0"},
        // Unusable: the built-in 500 stays.
        {"2147483648", "500"}, {"-2147483649", "500"}, {"99999999999999999999", "500"},
        {"abc", "500"}, {"", "500"}, {"+", "500"}, {"- 5", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StartUp s = startWith(writeSettings(settingsWith("shadowPanelX", std::string("shadowPanelX=") + c.text)));
        EXPECT_EQ(layoutField(s.layout, "shadowPanelX"), c.loaded);
        // The entries after it load all the same.
        EXPECT_EQ(layoutField(s.layout, "ammoY"), "66");
        bool noted = std::string(c.loaded) == "500";
        EXPECT_EQ(s.chat.size(), noted ? 2u : 1u);
    }
}

TEST(Settings, MissingEntriesKeepBuiltInValuesAndAreNamedOnce) {
    std::string text = defaultSettings();
    for (const char* key : {"moneyY", "ammoX"}) {
        size_t at = text.find(std::string(key) + "=");
        text.erase(at, text.find("\r\n", at) + 2 - at);
    }
    text.replace(text.find("fistX=503"), 9, "fistX=77");
    text.replace(text.find("starY=52"), 8, "starY=x");
    StartUp s = startWith(writeSettings(text) + "mainloop 2\n");
    EXPECT_EQ(layoutField(s.layout, "moneyY"), "41");
    EXPECT_EQ(layoutField(s.layout, "ammoX"), "505");
    EXPECT_EQ(layoutField(s.layout, "starY"), "52");
    EXPECT_EQ(layoutField(s.layout, "fistX"), "77");
    ASSERT_EQ(s.chat.size(), 2u);
    EXPECT_EQ(s.chat[0], loadMessage);
    EXPECT_EQ(s.chat[1], "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}Kelvo: {3399ff}SAMPFUNCS\\\\kelvo.ini: "
                         "missing or invalid Other/moneyY, Other/starY, Other/ammoX; built-in values used\")");
    // Start-up completed, and nothing was written.
    EXPECT_EQ(linesStarting(s.lines, "SFRender::registerD3DCallback").size(), 1u);
    EXPECT_TRUE(linesStarting(s.lines, "WritePrivateProfileStringA").empty());
}

TEST(Settings, ManyUnusableEntriesAreCounted) {
    std::string text = defaultSettings();
    text.erase(text.find("[Health]"), text.find("[Other]") - text.find("[Health]"));
    StartUp s = startWith(writeSettings(text));
    ASSERT_EQ(s.chat.size(), 2u);
    EXPECT_EQ(s.chat[1], "stChatInfo::AddChatMessage(0xFFFFFFFF, \"{99ff33}Kelvo: {3399ff}SAMPFUNCS\\\\kelvo.ini: "
                         "8 entries missing or invalid; built-in values used\")");
    EXPECT_EQ(layoutField(s.layout, "armourLabelY"), "30");
}

TEST(Settings, NoFileAtAllStartsWithTheBuiltInLayout) {
    StartUp s = startWith("", "dump SAMPFUNCS\\kelvo.ini\n");
    EXPECT_EQ(s.layout, builtInLayoutLine);
    ASSERT_EQ(s.chat.size(), 2u);
    EXPECT_EQ(s.chat[1], noUsableEntry);
    EXPECT_EQ(linesStarting(s.lines, "SFRender::registerD3DCallback").size(), 1u);
    EXPECT_EQ(linesStarting(s.lines, "## dump")[0], "## dump \"SAMPFUNCS\\\\kelvo.ini\" absent");
}

// A file the position save made from nothing holds the 26 coordinates and
// no clock entry: it loads without a note.
TEST(Settings, FileMadeByThePositionSaveLoadsWithoutANote) {
    // The game folder has its SAMPFUNCS folder, as it has in the game.
    StartUp s = startWith("icons\nscreen 640 448\nset cursor 100 200\nset rightButton 1\nload\nmainloop\nchat /hudmove\nframe\n"
                          "unload\n");
    ASSERT_EQ(s.chat.size(), 4u);
    EXPECT_EQ(s.chat[1], noUsableEntry);
    EXPECT_EQ(s.chat[2].find("Could not save"), std::string::npos) << s.chat[2];
    EXPECT_EQ(s.chat[3], loadMessage);
    EXPECT_EQ(layoutField(s.layout, "shadowPanelX"), "100");
    EXPECT_EQ(layoutField(s.layout, "showTime"), "true");
}

// A file that is there but gives nothing usable is not called missing.
TEST(Settings, FileWithNoUsableEntryIsSaidSo) {
    const std::string cases[] = {
        writeSettings("garbage \x01\x02 no sections at all"),
        writeSettings(std::string(1 << 20, 'x')),
        writeSettings("[Panels]\r\nshadowPanelX=left\r\n"),
        "write SAMPFUNCS\\kelvo.ini\\inside \"a folder in the file's place\"\n",
    };
    for (const std::string& setup : cases) {
        SCOPED_TRACE(setup.substr(0, 60));
        StartUp s = startWith(setup);
        EXPECT_EQ(s.layout, builtInLayoutLine);
        ASSERT_EQ(s.chat.size(), 2u);
        EXPECT_EQ(s.chat[1], noUsableEntry);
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
