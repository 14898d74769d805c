// kelvo-sim at its limits, as a user or a hostile input pushes it: files
// that are not regular files or are too large, output that cannot be
// written, steps that cannot do their job, signals, CRLF scenarios and
// running out of memory. Each case runs the program itself, bounded in time.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "picture/canvas.h"
#include "picture/placeholder_icons.h"
#include "sim/limits.h"
#include "sim/trace.h"
#include "tests/file_bytes.h"
#include "tests/picture_fixtures.h"
#include "tests/scenario_support.h"
#include "tests/temporary_folder.h"
#include "build_paths.h"

namespace fs = std::filesystem;
using testing_support::fileBytes;
using testing_support::TemporaryFolder;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

const uid_t nobody = 65534;

struct Launch {
    // NOLINTNEXTLINE(google-explicit-constructor): cases are written as their arguments
    Launch(std::vector<std::string> args, std::string out = "") : args(std::move(args)), out(std::move(out)) {}
    std::vector<std::string> args;
    std::string out;        // where standard output goes; a file of the folder when empty
    std::string tempDir;    // TMPDIR, where a temporary game folder is made
    rlim_t addressSpace = 0;  // a limit on the address space, none when 0
    rlim_t fileSize = 0;      // a limit on the size of a file written, none when 0
    bool asNobody = false;  // the ordinary user 65534, when run as root
};

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Starts kelvo-sim; a run that hangs is killed by its alarm after 60 s,
// which shows as status 128 + SIGALRM.
pid_t start(const Launch& launch, const std::string& errPath) {
    std::vector<std::string> words = {simPath};
    words.insert(words.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid != 0) return pid;
    int out = open(launch.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(120);
    if (!launch.tempDir.empty()) setenv("TMPDIR", launch.tempDir.c_str(), 1);
    if (launch.addressSpace != 0) {
        struct rlimit limit = {launch.addressSpace, launch.addressSpace};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(121);
    }
    if (launch.fileSize != 0) {
        struct rlimit limit = {launch.fileSize, launch.fileSize};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
        signal(SIGXFSZ, SIG_IGN);
    }
    if (launch.asNobody && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(122);
    }
    alarm(60);
    execv(simPath, argv.data());
    _exit(123);
}

// Whether the ordinary user can start kelvo-sim where the build put it: not
// from a clone inside a folder only root may enter (mktemp -d makes one).
bool nobodyCanStartSim() {
    if (geteuid() != 0) return true;
    pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
        _exit(access(simPath, X_OK) == 0 ? 0 : 1);
    }
    int wait = 0;
    return pid > 0 && waitpid(pid, &wait, 0) == pid && WIFEXITED(wait) && WEXITSTATUS(wait) == 0;
}

int finish(pid_t pid) {
    int wait = 0;
    if (waitpid(pid, &wait, 0) != pid) return -1;
    return WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
}

// Standard output is read back from the folder's file, not from a device given.
Outcome run(const TemporaryFolder& folder, Launch launch) {
    bool ownOut = launch.out.empty();
    if (ownOut) launch.out = folder / "stdout";
    std::string errPath = folder / "stderr";
    Outcome outcome;
    outcome.status = finish(start(launch, errPath));
    if (ownOut) outcome.out = fileBytes(launch.out);
    outcome.err = fileBytes(errPath);
    return outcome;
}

std::string write(const TemporaryFolder& folder, const std::string& name, const std::string& text) {
    std::string path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Why kelvo-sim refuses the file: its error output's first line.
std::string refusalLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Folders anyone may enter, for the runs as the ordinary user.
void openToAll(const fs::path& path) {
    fs::permissions(path, fs::perms::all, fs::perm_options::add);
}

}  // namespace

// What is read is read whole at once: a FIFO, a device or a file beyond
// its limit is refused at once with a message, never waited on.
TEST(Limits, OnlyRegularFilesOfBoundedSizeAreRead) {
    TemporaryFolder folder;
    std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string scenario = write(folder, "ok.scn", "screen 640 448\n");
    std::string bigScenario = folder / "big.scn";
    std::ofstream(bigScenario) << "";
    fs::resize_file(bigScenario, sim::largestScenarioBytes + 1);
    std::string bigSettings = folder / "big.ini";
    std::ofstream(bigSettings) << "";
    fs::resize_file(bigSettings, sim::largestSettingsBytes + 1);
    fs::path icons = folder.path() / "icons";
    fs::create_directory(icons);
    ASSERT_EQ(mkfifo((icons / "star.png").c_str(), 0644), 0);
    std::string bigBackground = folder / "big.jpg";
    std::ofstream(bigBackground) << "";
    fs::resize_file(bigBackground, sim::largestBackgroundBytes + 1);
    fs::path bigIcons = folder.path() / "big icons";
    fs::create_directory(bigIcons);
    std::ofstream(bigIcons / "star.png") << "";
    fs::resize_file(bigIcons / "star.png", sim::largestIconBytes + 1);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string notRegular = ": it is not a regular file";
    const Case cases[] = {
        {{fifo}, "kelvo-sim: cannot read the scenario " + fifo + notRegular},
        {{"/dev/zero"}, "kelvo-sim: cannot read the scenario /dev/zero" + notRegular},
        {{bigScenario}, "kelvo-sim: cannot read the scenario " + bigScenario + ": it is larger than 16777216 bytes"},
        {{"preview", "--settings", fifo}, "kelvo-sim: cannot read the settings file " + fifo + notRegular},
        {{"preview", "--settings", "/dev/zero"}, "kelvo-sim: cannot read the settings file /dev/zero" + notRegular},
        {{"preview", "--settings", bigSettings},
         "kelvo-sim: cannot read the settings file " + bigSettings + ": it is larger than 1048576 bytes"},
        {{"preview", "--icons", icons.string()},
         "kelvo-sim: cannot read the icon " + (icons / "star.png").string() + notRegular},
        {{"preview", "--background", bigBackground},
         "kelvo-sim: --background: " + bigBackground +
             " is 67108865 bytes, more than the 67108864 a background may have"},
        {{"preview", "--icons", bigIcons.string()},
         "kelvo-sim: --icons: " + (bigIcons / "star.png").string() +
             " is 16777217 bytes, more than the 16777216 an icon may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Outcome outcome = run(folder, {c.args});
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(refusalLine(outcome.err), c.message);
    }
    EXPECT_EQ(run(folder, {{scenario}}).status, 0);
}

// The plugin module too is read only from a regular file: the loader
// would wait on a FIFO for ever.
TEST(Limits, APluginModuleThatIsNoRegularFileIsRefusedAtOnce) {
    TemporaryFolder folder;
    std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string scenario = write(folder, "load.scn", "load\n");
    for (const std::string& plugin : {fifo, std::string("/dev/zero"), folder.path().string()}) {
        const std::vector<std::string> runs[] = {
            {"--plugin", plugin, scenario},
            {"check", "--plugin", plugin},
            {"preview", "--plugin", plugin, "-o", folder / "p.png"},
        };
        for (const std::vector<std::string>& args : runs) {
            SCOPED_TRACE(::testing::PrintToString(args));
            Outcome outcome = run(folder, {args});
            EXPECT_EQ(outcome.status, 1);
            EXPECT_NE(outcome.err.find(": cannot load the plugin: " + plugin + " is not a regular file\n"),
                      std::string::npos)
                << outcome.err;
        }
    }
}

// In the game folder: a FIFO to dump fails the step; a FIFO as the
// settings file reads as no file, so start-up neither waits nor notes.
TEST(Limits, AFifoInTheGameFolderNeitherBlocksNorIsRead) {
    TemporaryFolder folder;
    fs::path game = folder.path() / "game";
    fs::create_directories(game / "SAMPFUNCS");
    ASSERT_EQ(mkfifo((game / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((game / "SAMPFUNCS" / "kelvo.ini").c_str(), 0644), 0);
    std::string dump = write(folder, "dump.scn", "dump pipe\n");
    Outcome dumped = run(folder, {{"--dir", game.string(), dump}});
    EXPECT_EQ(dumped.status, 1);
    EXPECT_EQ(dumped.err, "kelvo-sim: " + dump + ":1: cannot dump \"pipe\": it is not a regular file\n");

    std::string start = write(folder, "start.scn", "load\nmainloop\nlayout\nprofile write Panels shadowPanelX 1\n");
    Outcome started = run(folder, {{"--dir", game.string(), start}});
    EXPECT_EQ(started.status, 0) << started.err;
    EXPECT_NE(started.out.find("## layout shadowPanelX=500 "), std::string::npos);
    EXPECT_EQ(started.out.find("Kelvo: "), std::string::npos);
    EXPECT_NE(started.out.find("## profile write \"Panels\" \"shadowPanelX\" \"1\" -> false"), std::string::npos);
}

// Output that cannot be written is an error, with the system's reason for
// the write that failed, whether the output is long or short.
TEST(Limits, OutputThatCannotBeWrittenFailsTheRun) {
    TemporaryFolder folder;
    std::string scenario = write(folder, "frames.scn", "screen 64 48\nload\nmainloop\nframe 20\n");
    std::string png = folder / "p.png";
    const std::vector<std::string> runs[] = {
        {scenario}, {"preview", "--screen", "64x48", "-o", png}, {"check"}, {"check", "--json"}, {"code"}, {"--help"}};
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(::testing::PrintToString(args));
        Outcome outcome = run(folder, {args, "/dev/full"});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "kelvo-sim: cannot write the output: No space left on device\n");
    }
}

// A step that cannot do its job stops the run at its line. The ordinary
// user cannot remove a file from a read-only folder; root could, so the
// run is made as that user.
TEST(Limits, ARemoveThatFailsStopsTheRun) {
    if (!nobodyCanStartSim()) GTEST_SKIP() << "the ordinary user cannot reach " << simPath << " in this clone's folders";
    TemporaryFolder folder;
    openToAll(folder.path());
    fs::path game = folder.path() / "game";
    fs::create_directories(game / "locked");
    std::ofstream(game / "locked" / "file.txt") << "kept";
    std::string scenario = write(folder, "remove.scn", "remove locked\\file.txt\nwrite after.txt \"x\"\n");
    if (geteuid() == 0) {
        ASSERT_EQ(chown(game.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown((game / "locked").c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown((game / "locked" / "file.txt").c_str(), nobody, nobody), 0);
    }
    fs::permissions(game / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    Launch launch{{"--dir", game.string(), scenario}};
    launch.asNobody = true;
    Outcome outcome = run(folder, launch);
    fs::permissions(game / "locked", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "kelvo-sim: " + scenario + ":1: cannot remove \"locked\\\\file.txt\": Permission denied\n");
    EXPECT_EQ(fileBytes(game / "locked" / "file.txt"), "kept");
    EXPECT_FALSE(fs::exists(game / "after.txt"));
}

// A write that does not reach the disk, to its last byte, stops the run;
// the file size limit stands in for a full disk.
TEST(Limits, AWriteThatFailsStopsTheRun) {
    TemporaryFolder folder;
    fs::path game = folder.path() / "game";
    std::string scenario = write(folder, "write.scn", "write small.txt \"x\"\nwrite big.txt \"" +
                                                          std::string(800, 'y') + "\"\nwrite after.txt \"x\"\n");
    Launch launch{{"--dir", game.string(), scenario}};
    // Less than the file stream's buffer: the bytes go out when it is closed.
    launch.fileSize = 512;
    Outcome outcome = run(folder, launch);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "kelvo-sim: " + scenario + ":2: cannot write \"big.txt\": File too large\n");
    EXPECT_EQ(fileBytes(game / "small.txt"), "x");
    EXPECT_FALSE(fs::exists(game / "after.txt"));
}

// SIGINT, SIGTERM and SIGHUP end a run with 128 + the signal, and its
// temporary game folder goes with it.
TEST(Limits, AStoppedRunRemovesItsTemporaryGameFolder) {
    TemporaryFolder folder;
    std::string scenario = write(folder, "long.scn", "screen 1920 1080\nload\nmainloop\nframe 100000\n");
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::path temp = folder.path() / ("temp" + std::to_string(signal));
        fs::create_directory(temp);
        Launch launch{{scenario}, folder / ("stdout" + std::to_string(signal))};
        launch.tempDir = temp.string();
        pid_t pid = start(launch, folder / "stderr");
        // Under way: its game folder made and frames drawn.
        for (int i = 0; i < 3000 && fileBytes(launch.out).find(">> frame 2\n") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(fs::is_empty(temp));
        kill(pid, signal);
        EXPECT_EQ(finish(pid), 128 + signal);
        EXPECT_EQ(fileBytes(folder / "stderr").rfind("kelvo-sim: " + scenario + ":4: stopped by signal " +
                                                        std::to_string(signal) + "\n", 0), 0u);
        EXPECT_TRUE(fs::is_empty(temp));
    }
}

// Scenarios saved with CRLF line ends run as with LF: the CR is dropped
// from the words and from the rest of the line alike.
TEST(Limits, CrlfScenariosRunAsLfOnes) {
    const std::string lf = "icons\nload\nmainloop\nchat /hudtime\nchat /hudmove\nlayout\nwrite a.txt \"x\" # note\ndump a.txt\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::vector<std::string> lines = testing_support::runTrace(crlf);
    EXPECT_EQ(lines, testing_support::runTrace(lf));
    EXPECT_TRUE(testing_support::linesStarting(lines, "## no command").empty());
    EXPECT_EQ(testing_support::linesStarting(lines, ">> chat \"/hudtime\"").size(), 1u);
}

// Out of memory is a message and exit status 1, never an abort: a screen
// too large for the memory left, a background decoded into it, and
// textures reloaded until none fits.
// The address-space limit stands in for a full 32-bit process; under
// AddressSanitizer, which reserves terabytes of address space, it cannot.
TEST(Limits, OutOfMemoryIsAnErrorAndCleansUp) {
    if (addressSanitizer) GTEST_SKIP() << "an address-space limit cannot hold under AddressSanitizer";
    TemporaryFolder folder;
    fs::path temp = folder.path() / "temp";
    fs::create_directory(temp);
    std::string reloads = "icons\nload\nmainloop\n";
    for (int i = 0; i < 400; ++i) reloads += "chat /hudreload\n";
    std::string scenario = write(folder, "reload.scn", reloads);
    Launch screen{{"preview", "--screen", "8192x8192", "-o", folder / "big.png"}};
    screen.addressSpace = 600u << 20;
    Outcome big = run(folder, screen);
    EXPECT_EQ(big.status, 1);
    EXPECT_EQ(big.err, "kelvo-sim: preview: out of memory\n");
    EXPECT_FALSE(fs::exists(folder / "big.png"));

    // The largest background there may be, decoded: real memory, not the
    // decoder's budget, runs out.
    const std::string largest = write(folder, "largest.png", testing_support::blackPng({8192, 8192, 6, 8, false}));
    Launch background{{"preview", "--background", largest, "-o", folder / "behind.png"}};
    background.addressSpace = 300u << 20;
    Outcome behind = run(folder, background);
    EXPECT_EQ(behind.status, 1);
    EXPECT_EQ(behind.err, "kelvo-sim: preview: out of memory\n");

    Launch reload{{scenario}};
    reload.addressSpace = 400u << 20;
    reload.tempDir = temp.string();
    Outcome many = run(folder, reload);
    EXPECT_EQ(many.status, 1);
    EXPECT_EQ(many.err.rfind("kelvo-sim: " + scenario + ":", 0), 0u) << many.err;
    EXPECT_NE(many.err.find(": out of memory\n"), std::string::npos) << many.err;
    EXPECT_TRUE(fs::is_empty(temp));
}

// Each picture is checked before it is decoded and a PNG stopped as it
// inflates past its size: every bomb is refused by name with the reason,
// within an address space of 200 MB where it used to take gigabytes. The
// limit cannot hold under AddressSanitizer.
TEST(Limits, PictureBombsAreRefusedInLittleMemory) {
    if (addressSanitizer) GTEST_SKIP() << "an address-space limit cannot hold under AddressSanitizer";
    using testing_support::zerosPng;
    TemporaryFolder folder;
    const picture::Image small = picture::makeImage(16, 16, 0xFF336699);
    const std::string jpeg =
        write(folder, "shot.jpg", testing_support::withFrameSize(testing_support::jpegOf(small), 23170, 23170));
    const std::string grey = write(folder, "grey.png", zerosPng({23170, 23170, 0, 8, false}, 23170ull * 23171));
    const std::string rgba =
        write(folder, "rgba.png", zerosPng({16384, 16384, 6, 8, false}, 16384ull * (16384 * 4 + 1)));
    const std::string zeros = write(folder, "zeros.png", zerosPng({}, 2'200'000'000ull));
    // A size within the limit whose data goes on past it: stopped at its
    // first growth past the size declared, far below the budget's end.
    const std::string declared = write(folder, "declared.png", zerosPng({3072, 3072, 6, 8, false}, 2'200'000'000ull));
    // Icon folders of links to one bomb: the icons of one stay within the
    // folder's limit together, each refused alone; those of the other pass it.
    const fs::path rgbaIcons = folder.path() / "rgba icons", zeroIcons = folder.path() / "zero icons";
    for (const auto& [icons, bomb] : {std::pair{rgbaIcons, rgba}, {zeroIcons, zeros}}) {
        fs::create_directory(icons);
        for (const std::string& name : picture::placeholderIconFileNames()) fs::create_hard_link(bomb, icons / name);
    }
    ASSERT_LT(fs::file_size(rgba) * 44, sim::largestIconFolderBytes);
    ASSERT_GT(fs::file_size(zeros) * 44, sim::largestIconFolderBytes);
    const std::string background = " pixels, more than the 67108864 (8192 x 8192) a background may have";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--background", jpeg}, "--background: " + jpeg + " is 23170 x 23170" + background},
        {{"--background", grey}, "--background: " + grey + " is 23170 x 23170" + background},
        {{"--background", rgba}, "--background: " + rgba + " is 16384 x 16384" + background},
        {{"--background", zeros}, "--background: " + zeros + " is a PNG whose data inflates past its declared size"},
        {{"--background", declared},
         "--background: " + declared + " is a PNG whose data inflates past its declared size"},
        {{"--icons", rgbaIcons.string()},
         "--icons: " + (rgbaIcons / "fist.png").string() +
             " is 16384 x 16384 pixels, wider or higher than the 1024 x 1024 an icon may have"},
        {{"--icons", zeroIcons.string()},
         "--icons: the icons in " + zeroIcons.string() + " are " + std::to_string(fs::file_size(zeros) * 44) +
             " bytes together, more than the 67108864 the icons of one folder may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = {"preview", "-o", folder / "out.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Launch launch{args};
        launch.addressSpace = 200u << 20;
        Outcome outcome = run(folder, launch);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(refusalLine(outcome.err), "kelvo-sim: " + c.message);
    }

    // A scenario's bombs as icons: the host loads neither and says why.
    const std::string icons = "icons\nwrite SAMPFUNCS\\weapons_icons\\fist.png " + sim::quotedBytes(fileBytes(rgba)) +
                              "\nwrite SAMPFUNCS\\weapons_icons\\star.png " +
                              sim::quotedBytes(zerosPng({}, 1'000'000'000ull)) + "\nload\nmainloop\n";
    const std::string scenario = write(folder, "bombs.scn", icons);
    Launch launch{{scenario}};
    launch.addressSpace = 200u << 20;
    Outcome outcome = run(folder, launch);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::string note = "## \"SAMPFUNCS\\\\weapons_icons\\\\";
    EXPECT_NE(outcome.out.find("fist.png\") -> null\n" + note +
                               "fist.png\" is not loaded: it is 16384 x 16384 pixels, wider or higher than the 1024 x "
                               "1024 an icon may have\n"),
              std::string::npos);
    EXPECT_NE(outcome.out.find("star.png\") -> null\n" + note +
                               "star.png\" is not loaded: it is a PNG whose data inflates past its declared size\n"),
              std::string::npos);
}
