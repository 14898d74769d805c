// Paths of the game folder: every form that could lead out of it is
// refused, and nothing beside the game folder changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenario/scenario.h"
#include "tests/file_bytes.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;
using testing_support::fileBytes;
using testing_support::TemporaryFolder;

namespace {

// Every file and folder below root, with the bytes of each file.
std::string listing(const fs::path& root) {
    std::string text;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        text += entry.path().lexically_relative(root).string();
        if (entry.is_regular_file()) text += " = " + fileBytes(entry.path());
        text += "\n";
    }
    return text;
}

struct Refused {
    const char* step;
    const char* error;
};

// A game folder three levels down, a sentinel file beside it and one at
// each level above, so that up to three `..` stay inside the test's folder.
class GamePaths : public ::testing::Test {
protected:
    GamePaths() : game(folder.path() / "one" / "two" / "game") {
        fs::create_directories(game / "SAMPFUNCS");
        std::ofstream(folder.path() / "one" / "two" / "sentinel") << "keep";
        std::ofstream(folder.path() / "one" / "sentinel") << "keep";
        std::ofstream(folder.path() / "sentinel") << "keep";
        fs::create_directories(folder.path() / "outside");
        std::ofstream(folder.path() / "outside" / "sentinel") << "keep";
    }

    // The run's error, "" when it ran through.
    std::string run(const std::string& scenario) {
        runner::RunOptions options;
        options.gameDir = game.string();
        try {
            runner::runScenario(scenario, "test.scn", options, [](const std::string&) {});
        } catch (const runner::ScenarioError& e) {
            return e.what();
        }
        return "";
    }

    std::string outside() { return listing(folder.path()); }

    // Each step fails with its error, and no file of the test's folder changes.
    template <size_t N>
    void expectRefused(const Refused (&cases)[N]) {
        std::string before = outside();
        for (const Refused& c : cases) {
            EXPECT_EQ(run(std::string(c.step) + "\n"), c.error) << c.step;
            EXPECT_EQ(outside(), before) << c.step;
        }
    }

    TemporaryFolder folder;
    fs::path game;
};

TEST_F(GamePaths, EveryFormThatLeadsOutIsRefusedAndNothingBesideChanges) {
    const Refused cases[] = {
        {"remove ..", "test.scn:1: a game path cannot go up with \"..\": \"..\""},
        {"remove ..\\..", "test.scn:1: a game path cannot go up with \"..\": \"..\\\\..\""},
        {"remove SAMPFUNCS\\..\\..\\sentinel",
         "test.scn:1: a game path cannot go up with \"..\": \"SAMPFUNCS\\\\..\\\\..\\\\sentinel\""},
        {"write ../../../sentinel \"x\"",
         "test.scn:1: a game path cannot go up with \"..\": \"../../../sentinel\""},
        {"dump ..\\sentinel", "test.scn:1: a game path cannot go up with \"..\": \"..\\\\sentinel\""},
        {"readonly ..\\sentinel", "test.scn:1: a game path cannot go up with \"..\": \"..\\\\sentinel\""},
        {"writable ...\\sentinel", "test.scn:1: a game path cannot go up with \"..\": \"...\\\\sentinel\""},
        {"remove \".. \\\\sentinel\"", "test.scn:1: a game path cannot go up with \"..\": \".. \\\\sentinel\""},
        {"remove \\sentinel", "test.scn:1: game paths are relative to the game folder: \"\\\\sentinel\""},
        {"remove \\\\server\\share\\x",
         "test.scn:1: game paths are relative to the game folder: \"\\\\\\\\server\\\\share\\\\x\""},
        {"write C:\\sentinel \"x\"", "test.scn:1: game paths are relative to the game folder: \"C:\\\\sentinel\""},
        {"write C:sentinel \"x\"", "test.scn:1: game paths are relative to the game folder: \"C:sentinel\""},
        {"write \"SAMPFUNCS\\\\k\\0.ini\" \"x\"",
         "test.scn:1: a game path cannot hold a NUL byte: \"SAMPFUNCS\\\\k\\x00.ini\""},
        {"write \"\" \"x\"", "test.scn:1: a game path cannot be empty"},
        {"remove .", "test.scn:1: \".\" names the game folder itself"},
        {"write SAMPFUNCS\\con.ini \"x\"", "test.scn:1: a game path cannot name a device: \"SAMPFUNCS\\\\con.ini\""},
        {"dump \"Lpt1 .txt\"", "test.scn:1: a game path cannot name a device: \"Lpt1 .txt\""},
        {"remove SAMPFUNCS\\..", "test.scn:1: a game path cannot go up with \"..\": \"SAMPFUNCS\\\\..\""},
    };
    std::string before = outside();
    expectRefused(cases);
    std::string absolute = (folder.path() / "sentinel").string();
    EXPECT_EQ(run("remove \"" + absolute + "\"\n"),
              "test.scn:1: game paths are relative to the game folder: \"" + absolute + "\"");
    EXPECT_EQ(outside(), before);
}

TEST_F(GamePaths, LinksInsideTheGameFolderCannotLeadOut) {
    fs::create_directory_symlink(folder.path() / "outside", game / "out");
    fs::create_symlink(folder.path() / "outside" / "made", game / "nowhere");
    const Refused cases[] = {
        {"write out\\x \"y\"", "test.scn:1: \"out\\\\x\" leads outside the game folder"},
        {"remove out\\sentinel", "test.scn:1: \"out\\\\sentinel\" leads outside the game folder"},
        {"dump out\\sentinel", "test.scn:1: \"out\\\\sentinel\" leads outside the game folder"},
        {"readonly out\\sentinel", "test.scn:1: \"out\\\\sentinel\" leads outside the game folder"},
        {"remove out", "test.scn:1: \"out\" leads outside the game folder"},
        // A link to a file that does not exist yet would create it outside.
        {"write nowhere \"y\"", "test.scn:1: \"nowhere\" leads outside the game folder"},
    };
    expectRefused(cases);
}

TEST_F(GamePaths, AFolderOfLinksOutStopsTheStepsThatUseIt) {
    fs::remove(game / "SAMPFUNCS");
    fs::create_directory_symlink(folder.path() / "outside", game / "SAMPFUNCS");
    const Refused cases[] = {
        {"icons", "test.scn:1: \"SAMPFUNCS\\\\weapons_icons\" leads outside the game folder"},
        {"profile write Bools time 1", "test.scn:1: \"SAMPFUNCS\\\\kelvo.ini\" leads outside the game folder"},
    };
    expectRefused(cases);
}

TEST_F(GamePaths, PathsInsideWorkWithEitherSeparator) {
    std::vector<std::string> lines;
    runner::RunOptions options;
    options.gameDir = game.string();
    runner::runScenario(
        "write SAMPFUNCS\\.\\a..b.ini \"1\"\nwrite console.ini \"c\"\nwrite COM0 \"c\"\nwrite SAMPFUNCS/sub/c.ini \"2\"\ndump SAMPFUNCS/a..b.ini\n"
        "readonly SAMPFUNCS\\sub\\c.ini\nwritable SAMPFUNCS\\sub\\c.ini\nremove SAMPFUNCS\\sub\ndump SAMPFUNCS\\sub\\c.ini\n",
        "test.scn", options, [&](const std::string& line) { lines.push_back(line); });
    std::vector<std::string> expected = {"## dump \"SAMPFUNCS/a..b.ini\" \"1\"", "## dump \"SAMPFUNCS\\\\sub\\\\c.ini\" absent"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(fileBytes(game / "SAMPFUNCS" / "a..b.ini"), "1");
}

// Snapshots write below the output folder only, whatever the scenario names.
TEST_F(GamePaths, SnapshotsStayBelowTheOutputFolder) {
    fs::path output = folder.path() / "one" / "two";
    fs::create_directory_symlink(folder.path() / "outside", output / "out");
    fs::create_symlink(folder.path() / "outside" / "made.png", output / "nowhere.png");
    auto snapshot = [&](const std::string& path) {
        runner::RunOptions options;
        options.gameDir = game.string();
        options.outputDir = output.string();
        try {
            runner::runScenario("frame\nsnapshot " + path + "\n", "test.scn", options, [](const std::string&) {});
        } catch (const runner::ScenarioError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    std::string absolute = (folder.path() / "sentinel.png").string();
    const Refused cases[] = {
        {"../sentinel.png", "test.scn:2: a snapshot path cannot go up with \"..\": \"../sentinel.png\""},
        {"pics\\..\\..\\x.png", "test.scn:2: a snapshot path cannot go up with \"..\": \"pics\\\\..\\\\..\\\\x.png\""},
        {"C:\\x.png", "test.scn:2: snapshot paths are relative to the output folder: \"C:\\\\x.png\""},
        {"out/x.png", "test.scn:2: \"out/x.png\" leads outside the output folder"},
        // A link to a picture that does not exist yet would make it outside.
        {"nowhere.png", "test.scn:2: \"nowhere.png\" leads outside the output folder"},
        {"...\\x.png", "test.scn:2: a snapshot path cannot go up with \"..\": \"...\\\\x.png\""},
    };
    std::string before = outside();
    for (const Refused& c : cases) {
        EXPECT_EQ(snapshot(c.step), c.error) << c.step;
        EXPECT_EQ(outside(), before) << c.step;
    }
    EXPECT_EQ(snapshot("\"" + absolute + "\""),
              "test.scn:2: snapshot paths are relative to the output folder: \"" + absolute + "\"");
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_EQ(snapshot("pics/a.png"), "");
    EXPECT_TRUE(fs::is_regular_file(output / "pics" / "a.png"));
}

TEST_F(GamePaths, DumpOfAFolderIsAnError) {
    EXPECT_EQ(run("write d\\x \"1\"\ndump d\n"), "test.scn:2: cannot dump \"d\": it is a folder");
}

}  // namespace
