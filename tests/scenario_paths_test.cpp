// Paths of the game folder: every form that could lead out of it is
// refused, and nothing beside the game folder changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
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
        scenario::RunOptions options;
        options.gameDir = game.string();
        try {
            scenario::runScenario(scenario, "test.scn", options, [](const std::string&) {});
        } catch (const scenario::ScenarioError& e) {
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
        {"write \"COM\\xB9\" \"x\"", "test.scn:1: a game path cannot name a device: \"COM\\xB9\""},
        {"write \"SAMPFUNCS\\\\lpt\\xB3.ini\" \"x\"",
         "test.scn:1: a game path cannot name a device: \"SAMPFUNCS\\\\lpt\\xB3.ini\""},
        {"dump \"Com\\xB2 .txt\"", "test.scn:1: a game path cannot name a device: \"Com\\xB2 .txt\""},
        {"write CONIN$ \"x\"", "test.scn:1: a game path cannot name a device: \"CONIN$\""},
        {"write SAMPFUNCS\\conout$.ini \"x\"", "test.scn:1: a game path cannot name a device: \"SAMPFUNCS\\\\conout$.ini\""},
        {"readonly Clock$", "test.scn:1: a game path cannot name a device: \"Clock$\""},
    };
    std::string before = outside();
    expectRefused(cases);
    std::string absolute = (folder.path() / "sentinel").string();
    EXPECT_EQ(run("remove \"" + absolute + "\"\n"),
              "test.scn:1: game paths are relative to the game folder: \"" + absolute + "\"");
    EXPECT_EQ(outside(), before);
}

// No step follows a link, whether it leads out, nowhere or inside.
TEST_F(GamePaths, NoStepFollowsALink) {
    fs::create_directory_symlink(folder.path() / "outside", game / "out");
    fs::create_symlink(folder.path() / "outside" / "made", game / "nowhere");
    fs::create_symlink(folder.path() / "outside" / "sentinel", game / "file");
    fs::create_directories(game / "inside");
    std::ofstream(game / "inside" / "f") << "in";
    fs::create_directory_symlink("inside", game / "inl");
    const Refused cases[] = {
        {"write out\\x \"y\"", "test.scn:1: \"out\\\\x\" passes through a link, which paths never follow"},
        {"remove out\\sentinel", "test.scn:1: \"out\\\\sentinel\" passes through a link, which paths never follow"},
        {"dump out\\sentinel", "test.scn:1: \"out\\\\sentinel\" passes through a link, which paths never follow"},
        {"readonly out\\sentinel", "test.scn:1: \"out\\\\sentinel\" passes through a link, which paths never follow"},
        // A link to a file that does not exist yet would create it outside.
        {"write nowhere \"y\"", "test.scn:1: \"nowhere\" passes through a link, which paths never follow"},
        {"dump nowhere", "test.scn:1: \"nowhere\" passes through a link, which paths never follow"},
        {"write file \"y\"", "test.scn:1: \"file\" passes through a link, which paths never follow"},
        {"dump file", "test.scn:1: \"file\" passes through a link, which paths never follow"},
        {"readonly file", "test.scn:1: \"file\" passes through a link, which paths never follow"},
        {"dump inl\\f", "test.scn:1: \"inl\\\\f\" passes through a link, which paths never follow"},
        {"write inl/g \"y\"", "test.scn:1: \"inl/g\" passes through a link, which paths never follow"},
    };
    expectRefused(cases);
}

// `remove` of a link removes the link, never what it leads to, and so does
// `remove` of a folder that holds links.
TEST_F(GamePaths, RemoveOfALinkRemovesTheLinkItself) {
    fs::create_directories(game / "inside");
    std::ofstream(game / "inside" / "f") << "in";
    fs::create_directory_symlink("inside", game / "inl");
    fs::create_directory_symlink(folder.path() / "outside", game / "out");
    fs::create_symlink(folder.path() / "outside" / "sentinel", game / "file");
    fs::create_symlink(folder.path() / "outside" / "made", game / "nowhere");
    fs::create_directories(game / "holder" / "deeper");
    fs::create_directory_symlink(folder.path() / "outside", game / "holder" / "out");
    fs::create_symlink(folder.path() / "outside" / "sentinel", game / "holder" / "deeper" / "file");
    EXPECT_EQ(run("remove inl\nremove out\nremove file\nremove nowhere\nremove holder\n"), "");
    for (const char* link : {"inl", "out", "file", "nowhere", "holder"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(game / link))) << link;
    }
    EXPECT_EQ(fileBytes(game / "inside" / "f"), "in");
    EXPECT_EQ(fileBytes(folder.path() / "outside" / "sentinel"), "keep");
    EXPECT_FALSE(fs::exists(folder.path() / "outside" / "made"));
}

TEST_F(GamePaths, AFolderOfLinksOutStopsTheStepsThatUseIt) {
    fs::remove(game / "SAMPFUNCS");
    fs::create_directory_symlink(folder.path() / "outside", game / "SAMPFUNCS");
    const Refused cases[] = {
        {"icons", "test.scn:1: \"SAMPFUNCS\\\\weapons_icons\\\\fist.png\" passes through a link, which paths never follow"},
    };
    expectRefused(cases);
}

// Every icon is written on its own: a link among them is refused, never
// written through, whether it leads to a file or nowhere.
TEST_F(GamePaths, IconsAreNeverWrittenThroughALink) {
    fs::path icons = game / "SAMPFUNCS" / "weapons_icons";
    fs::create_directories(icons);
    fs::create_symlink(folder.path() / "outside" / "sentinel", icons / "fist.png");
    fs::create_symlink(folder.path() / "outside" / "made.png", icons / "star.png");
    std::string before = outside();
    EXPECT_EQ(run("icons\n"), "test.scn:1: \"SAMPFUNCS\\\\weapons_icons\\\\fist.png\" passes through a link, which paths never follow");
    EXPECT_EQ(outside(), before);
    fs::remove(icons / "fist.png");
    EXPECT_EQ(run("icons\n"), "test.scn:1: \"SAMPFUNCS\\\\weapons_icons\\\\star.png\" passes through a link, which paths never follow");
    EXPECT_EQ(fileBytes(folder.path() / "outside" / "sentinel"), "keep");
    EXPECT_FALSE(fs::exists(folder.path() / "outside" / "made.png"));
    EXPECT_TRUE(fs::is_regular_file(icons / "fist.png"));
}

// The profile functions find the settings file in any case of its names,
// and a link found so, to the file or to its folder, fails them as a file
// that cannot be opened: the plugin's own saves included.
TEST_F(GamePaths, TheSettingsFileIsNeverReachedThroughALinkInAnyCase) {
    struct Layout {
        const char* name;
        void (*make)(const fs::path& game, const fs::path& outside);
    };
    const Layout layouts[] = {
        {"file link in another case",
         [](const fs::path& g, const fs::path& o) { fs::create_symlink(o / "sentinel", g / "SAMPFUNCS" / "KELVO.INI"); }},
        {"folder link in another case",
         [](const fs::path& g, const fs::path& o) {
             fs::remove(g / "SAMPFUNCS");
             fs::create_directory_symlink(o, g / "sampfuncs");
         }},
        {"folder link of the exact name",
         [](const fs::path& g, const fs::path& o) {
             fs::remove(g / "SAMPFUNCS");
             fs::create_directory_symlink(o, g / "SAMPFUNCS");
         }},
        {"file link of the exact name, through the plugin",
         [](const fs::path& g, const fs::path& o) { fs::create_symlink(o / "sentinel", g / "SAMPFUNCS" / "kelvo.ini"); }},
    };
    for (const Layout& layout : layouts) {
        fs::remove_all(game);
        fs::create_directories(game / "SAMPFUNCS");
        layout.make(game, folder.path() / "outside");
        std::string before = outside();
        std::vector<std::string> lines;
        scenario::RunOptions options;
        options.gameDir = game.string();
        bool throughPlugin = std::string(layout.name).find("through the plugin") != std::string::npos;
        std::string scenario = throughPlugin ? "load\nmainloop\nchat /hudtime\n"
                                     : "profile write Bools time 0\nprofile read Bools time\nload\nmainloop\nchat /hudtime\n";
        scenario::runScenario(scenario, "test.scn", options, [&](const std::string& line) { lines.push_back(line); });
        std::vector<std::string> writes;
        for (const std::string& line : lines) {
            if (line.rfind("WritePrivateProfileStringA", 0) == 0 || line.rfind("## profile", 0) == 0) writes.push_back(line);
        }
        std::vector<std::string> expected = {
            "WritePrivateProfileStringA(\"Bools\", \"time\", \"0\", \"SAMPFUNCS\\\\kelvo.ini\") -> false"};
        if (!throughPlugin) {
            expected.insert(expected.begin(), {"## profile write \"Bools\" \"time\" \"0\" -> false",
                                               "## profile read \"Bools\" \"time\" -> 0 \"\""});
        }
        EXPECT_EQ(writes, expected) << layout.name;
        EXPECT_EQ(outside(), before) << layout.name;
    }
}

// A folder of the path swapped for a link out, again and again while the
// steps run, never leads them out: each name is opened from the one before
// without following links. Bounded in runs and in time.
TEST_F(GamePaths, AFolderSwappedForALinkWhileStepsRunNeverLeadsOut) {
    fs::create_directories(game / "d");
    std::ofstream(folder.path() / "outside" / "b") << "keep";
    fs::create_directory_symlink(folder.path() / "outside", game / "l");
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::string folderName = (game / "d").string();
    std::string linkName = (game / "l").string();
    std::thread swapper([&] {
        while (!stop) {
            if (renameat2(AT_FDCWD, folderName.c_str(), AT_FDCWD, linkName.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
        }
    });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int runs = 0;
    for (; runs < 300 && std::chrono::steady_clock::now() < until; ++runs) {
        run("write d\\b \"x\"\nreadonly d\\b\nwritable d\\b\ndump d\\b\nremove d\\b\n");
    }
    stop = true;
    swapper.join();
    EXPECT_GT(swaps.load(), 0);
    EXPECT_GT(runs, 0);
    EXPECT_EQ(fileBytes(folder.path() / "outside" / "b"), "keep");
    EXPECT_EQ(fileBytes(folder.path() / "outside" / "sentinel"), "keep");
    EXPECT_EQ(fs::status(folder.path() / "outside" / "b").permissions() & fs::perms::owner_write, fs::perms::owner_write);
}

TEST_F(GamePaths, PathsInsideWorkWithEitherSeparator) {
    std::vector<std::string> lines;
    scenario::RunOptions options;
    options.gameDir = game.string();
    scenario::runScenario(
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
        scenario::RunOptions options;
        options.gameDir = game.string();
        options.outputDir = output.string();
        try {
            scenario::runScenario("frame\nsnapshot " + path + "\n", "test.scn", options, [](const std::string&) {});
        } catch (const scenario::ScenarioError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    std::string absolute = (folder.path() / "sentinel.png").string();
    const Refused cases[] = {
        {"../sentinel.png", "test.scn:2: a snapshot path cannot go up with \"..\": \"../sentinel.png\""},
        {"pics\\..\\..\\x.png", "test.scn:2: a snapshot path cannot go up with \"..\": \"pics\\\\..\\\\..\\\\x.png\""},
        {"C:\\x.png", "test.scn:2: snapshot paths are relative to the output folder: \"C:\\\\x.png\""},
        {"out/x.png", "test.scn:2: \"out/x.png\" passes through a link, which paths never follow"},
        {"out\\x.png", "test.scn:2: \"out\\\\x.png\" passes through a link, which paths never follow"},
        // A link to a picture that does not exist yet would make it outside.
        {"nowhere.png", "test.scn:2: \"nowhere.png\" passes through a link, which paths never follow"},
        {"notes.txt", "test.scn:2: a snapshot's name ends in .png: \"notes.txt\""},
        {"pics\\png", "test.scn:2: a snapshot's name ends in .png: \"pics\\\\png\""},
        {".png\\x", "test.scn:2: a snapshot's name ends in .png: \".png\\\\x\""},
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
    // Backslashes separate folders here too, and the ending is in any case.
    EXPECT_EQ(snapshot("pics\\b.PNG"), "");
    EXPECT_TRUE(fs::is_regular_file(output / "pics" / "b.PNG"));
}

TEST_F(GamePaths, DumpOfAFolderIsAnError) {
    EXPECT_EQ(run("write d\\x \"1\"\ndump d\n"), "test.scn:2: cannot dump \"d\": it is a folder");
}

}  // namespace
