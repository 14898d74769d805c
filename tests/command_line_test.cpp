// kelvo-sim's command line: what it reads from its arguments, and the
// program itself as a user starts it, from a folder whose name has a space.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture/canvas.h"
#include "picture/picture_reader.h"
#include "picture/png_file.h"
#include "runner/command_line.h"
#include "tests/file_bytes.h"
#include "tests/run_sim.h"
#include "tests/temporary_folder.h"
#include "build_paths.h"

namespace fs = std::filesystem;
using testing_support::fileBytes;
using testing_support::SimOutcome;
using testing_support::startSim;
using testing_support::TemporaryFolder;

namespace {

// What kelvo-sim says is wrong, the line above its usage.
std::string complaintLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(CommandLine, ReadsEachOptionWithItsValue) {
    runner::Invocation run = runner::readCommandLine({"--dir", "game", "--", "-odd.scn"});
    EXPECT_EQ(run.action, runner::Action::run);
    EXPECT_EQ(run.options.gameDir, "game");
    EXPECT_EQ(run.scenario, "-odd.scn");

    runner::Invocation preview = runner::readCommandLine(
        {"preview", "--settings", "a\\n\"b\".ini", "--icons", "c\nd", "--screen", "8192x1", "-o", "e\\x41.png"});
    EXPECT_EQ(preview.action, runner::Action::preview);
    EXPECT_EQ(preview.preview.settings, "a\\n\"b\".ini");
    EXPECT_EQ(preview.preview.icons, "c\nd");
    EXPECT_EQ(preview.preview.width, 8192);
    EXPECT_EQ(preview.preview.height, 1);
    EXPECT_EQ(preview.preview.output, "e\\x41.png");

    runner::Invocation defaults = runner::readCommandLine({"preview"});
    EXPECT_EQ(defaults.preview.settings, "");
    EXPECT_EQ(defaults.preview.output, "kelvo-preview.png");
    EXPECT_EQ(defaults.preview.width, 1920);
    EXPECT_EQ(defaults.preview.height, 1080);

    EXPECT_EQ(runner::readCommandLine({"--version"}).action, runner::Action::version);
    EXPECT_EQ(runner::readCommandLine({"--help"}).action, runner::Action::help);
    EXPECT_EQ(runner::readCommandLine({"preview", "--help"}).action, runner::Action::previewHelp);
}

TEST(CommandLine, EachMisuseSaysWhatIsWrong) {
    const std::string screen = "--screen takes WIDTHxHEIGHT, each from 1 to 8192 (such as 1920x1080), not ";
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const Case cases[] = {
        {{}, "no scenario given"},
        {{"--dir"}, "--dir needs a folder"},
        {{"--dir", "", "a.scn"}, "--dir needs a folder"},
        {{"a.scn", "--plugin"}, "--plugin needs the plugin module"},
        {{"a.scn", "b.scn"}, "one scenario at a time"},
        {{"--fly", "a.scn"}, "unknown option --fly"},
        {{"preview", "--settings"}, "--settings needs a settings file"},
        {{"preview", "--icons"}, "--icons needs a folder of icons"},
        {{"preview", "-o"}, "-o needs a file name for the picture"},
        {{"preview", "-o", ""}, "-o needs a file name for the picture"},
        {{"preview", "--screen"}, "--screen needs WIDTHxHEIGHT, such as 1920x1080"},
        {{"preview", "a.scn"}, "preview: unknown option or word 'a.scn'"},
        {{"preview", "--screen", "1920x1080x3"}, screen + "'1920x1080x3'"},
        {{"preview", "--screen", "1920x1080junk"}, screen + "'1920x1080junk'"},
        {{"preview", "--screen", "12by3"}, screen + "'12by3'"},
        {{"preview", "--screen", "0x10"}, screen + "'0x10'"},
        {{"preview", "--screen", "8193x10"}, screen + "'8193x10'"},
        {{"preview", "--screen", "16384x16384"}, screen + "'16384x16384'"},
        {{"preview", "--screen", "+640x448"}, screen + "'+640x448'"},
        {{"preview", "--screen", " 640x448"}, screen + "' 640x448'"},
        {{"preview", "--screen", "640x"}, screen + "'640x'"},
        {{"preview", "--screen", "0000640x448"}, screen + "'0000640x448'"},
    };
    for (const Case& c : cases) {
        std::string reason = "(accepted)";
        try {
            runner::readCommandLine(c.args);
        } catch (const runner::UsageError& e) {
            reason = e.reason;
        }
        EXPECT_EQ(reason, c.reason) << ::testing::PrintToString(c.args);
    }
}

TEST(KelvoSim, SaysItsVersionAndDescribesEachOption) {
    TemporaryFolder folder;
    SimOutcome version = startSim(folder, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("kelvo-sim ") + KELVO_VERSION + "\n");

    SimOutcome help = startSim(folder, {"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"--dir DIR", "(default: a fresh temporary folder", "--plugin PATH",
                             "(default: the one kelvo-sim was built with)", "--version", "preview --help"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    SimOutcome previewHelp = startSim(folder, {"preview", "--help"});
    EXPECT_EQ(previewHelp.status, 0);
    for (const char* part : {"--settings FILE", "--icons DIR", "(default: the placeholder icons)", "--screen WxH",
                             "(default: 1920x1080)", "-o FILE.png", "(default: kelvo-preview.png)", "--plugin PATH"}) {
        EXPECT_NE(previewHelp.out.find(part), std::string::npos) << part;
    }
}

TEST(KelvoSim, EveryMisuseExitsWithTwoAndAMessage) {
    TemporaryFolder folder;
    std::string file = folder / "plain file";
    std::ofstream(file) << "keep";
    std::string missing = folder / "missing.scn";
    std::string scenario = folder / "ok.scn";
    std::ofstream(scenario) << "screen 640 448\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--dir"}, "kelvo-sim: --dir needs a folder"},
        {{"--dir", file, scenario}, "kelvo-sim: --dir: cannot make the folder " + file},
        {{"--dir", file + "/game", scenario}, "kelvo-sim: --dir: cannot make the folder " + file + "/game"},
        {{folder.path().string()}, "kelvo-sim: the scenario " + folder.path().string() + " is a folder"},
        {{missing}, "kelvo-sim: cannot read the scenario " + missing},
        {{"preview", "-o", ""}, "kelvo-sim: -o needs a file name for the picture"},
        {{"preview", "-o", folder.path().string()}, "kelvo-sim: -o: " + folder.path().string() + " is a folder"},
        {{"preview", "--settings", missing}, "kelvo-sim: cannot read the settings file " + missing},
        {{"preview", "--settings", folder.path().string()},
         "kelvo-sim: the settings file " + folder.path().string() + " is a folder"},
        {{"preview", "--icons", file}, "kelvo-sim: --icons: " + file + " is not a folder"},
        {{"preview", "--screen", "1920x1080x3"},
         "kelvo-sim: --screen takes WIDTHxHEIGHT, each from 1 to 8192 (such as 1920x1080), not '1920x1080x3'"},
    };
    for (const Case& c : cases) {
        SimOutcome outcome = startSim(folder, c.args);
        EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(c.args);
        EXPECT_EQ(complaintLine(outcome.err).substr(0, c.message.size()), c.message) << ::testing::PrintToString(c.args);
        EXPECT_NE(outcome.err.find("usage: kelvo-sim"), std::string::npos) << ::testing::PrintToString(c.args);
    }
    EXPECT_EQ(fileBytes(file), "keep");
}

TEST(KelvoSim, ABadStepExitsWithOneAndItsFileAndLine) {
    TemporaryFolder folder;
    std::string scenario = folder / "bad.scn";
    std::ofstream(scenario) << "load\nframe x\n";
    SimOutcome outcome = startSim(folder, {scenario});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "kelvo-sim: " + scenario + ":2: the count must be a whole number, not \"x\"\n");
}

TEST(KelvoSim, RunsInTheGameFolderItIsGiven) {
    TemporaryFolder folder;
    std::string scenario = folder / "write.scn";
    std::ofstream(scenario) << "write SAMPFUNCS\\kelvo.ini \"[Bools]\"\n";
    std::string game = folder / "my game";
    SimOutcome outcome = startSim(folder, {"--dir", game, scenario});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(fileBytes(fs::path(game) / "SAMPFUNCS" / "kelvo.ini"), "[Bools]");
}

TEST(Preview, DrawsASettingsFileAtTheAskedResolution) {
    TemporaryFolder folder;
    std::string settings = folder / "mine.ini";
    std::ofstream(settings, std::ios::binary)
        << "[Bools]\r\ntime=0\r\n[Panels]\r\nshadowPanelX=0\r\nshadowPanelY=0\r\n[Other]\r\ntimeX=left\r\n";
    std::string png = folder / "mine.png";
    SimOutcome outcome = startSim(folder, {"preview", "--settings", settings, "--screen", "1280x720", "-o", png});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    picture::Image image;
    ASSERT_TRUE(picture::loadPicture(png, picture::PictureUse::background, image).loaded());
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 720);
    // The panel moved to the top-left corner: black at alpha 150 over the sky.
    uint32_t sky = picture::screenColourAt(720, 1);
    uint32_t expected = 0xFF000000;
    for (int shift : {16, 8, 0}) expected |= ((((sky >> shift) & 0xFF) * 105 + 127) / 255) << shift;
    EXPECT_EQ(picture::pixelAt(image, 1, 1), expected);
    // It says what the plugin said of the file: the entries it lacks keep
    // their built-in values without a word, the unusable one is named.
    EXPECT_NE(outcome.out.find("Kelvo: {3399ff}SAMPFUNCS\\\\kelvo.ini: unusable Other/timeX; built-in values used"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("preview written to " + png + "\n"), std::string::npos) << outcome.out;
}

// Names with the escapes of the scenario language, a newline and quotes:
// each names exactly the file it spells.
TEST(Preview, TakesEveryFileNameAsGiven) {
    TemporaryFolder folder;
    std::string settings = folder / "set\\x41 \"tings\"\n.ini";
    std::ofstream(settings, std::ios::binary) << "[Panels]\r\nshadowPanelX=0\r\nshadowPanelY=0\r\n";
    std::string icons = folder / "ic\\ons \"mine\"\nhere";
    fs::create_directory(icons);
    ASSERT_TRUE(picture::savePng(picture::makeImage(8, 8, 0xFF00FF00), (fs::path(icons) / "star.png").string()));
    std::string own = folder / "out\\new \"q\\\".png";
    std::string placeholders = folder / "placeholders.png";
    SimOutcome mine = startSim(folder, {"preview", "--settings", settings, "--icons", icons, "--screen", "640x448", "-o", own});
    ASSERT_EQ(mine.status, 0) << mine.err;
    SimOutcome usual = startSim(folder, {"preview", "--settings", settings, "--screen", "640x448", "-o", placeholders});
    ASSERT_EQ(usual.status, 0) << usual.err;
    EXPECT_NE(mine.out.find("preview written to " + own + "\n"), std::string::npos) << mine.out;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {icons, own, placeholders, settings};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    // The settings moved the panel to the corner, and the own star icon
    // replaced the placeholder's.
    picture::Image withOwn;
    picture::Image withPlaceholders;
    ASSERT_TRUE(picture::loadPicture(own, picture::PictureUse::background, withOwn).loaded());
    ASSERT_TRUE(picture::loadPicture(placeholders, picture::PictureUse::background, withPlaceholders).loaded());
    EXPECT_NE(picture::pixelAt(withPlaceholders, 1, 1), picture::screenColourAt(448, 1));
    EXPECT_NE(withOwn.rgba, withPlaceholders.rgba);
}

TEST(Preview, AnErrorOfTheRunSpeaksOfTheUsersInput) {
    TemporaryFolder folder;
    std::string file = folder / "plain file";
    std::ofstream(file) << "keep";
    std::string png = file + "/x.png";
    SimOutcome outcome = startSim(folder, {"preview", "--screen", "320x200", "-o", png});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "kelvo-sim: preview: cannot write \"" + png + "\"\n");
    EXPECT_EQ(fileBytes(file), "keep");
}

}  // namespace

// -o takes the name exactly as given: names Linux allows that a scenario's
// snapshot path would refuse, a backslash kept as a byte of the name.
TEST(Preview, ThePictureGoesExactlyWhereTheNameSays) {
    TemporaryFolder folder;
    for (const char* name : {"x:y.png", "...", " ..", "a\\b.png", "notes.txt"}) {
        std::string picture = folder / name;
        SimOutcome outcome = startSim(folder, {"preview", "--screen", "64x48", "-o", picture});
        EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.err;
        picture::Image image;
        EXPECT_TRUE(picture::loadPicture(picture, picture::PictureUse::background, image).loaded()) << name;
        EXPECT_EQ(image.width, 64) << name;
    }
    EXPECT_FALSE(fs::exists(folder.path() / "a"));
}
