// kelvo-sim: runs the plugin in the simulated game from a scenario file,
// or makes a preview picture of a settings file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "platform/portable.h"
#include "scenario/scenario.h"

namespace fs = std::filesystem;

namespace {

const char* const usage =
    "usage: kelvo-sim [--dir DIR] [--plugin PATH] SCENARIO\n"
    "       kelvo-sim preview [--settings FILE] [--icons DIR] [--screen WxH] [-o FILE.png] [--plugin PATH]\n";

int usageError(const std::string& reason) {
    std::cerr << "kelvo-sim: " << reason << "\n" << usage;
    return 2;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    text = bytes.str();
    return true;
}

void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

int runFile(const std::string& path, const runner::RunOptions& options) {
    std::string text;
    if (!readFile(path, text)) return usageError("cannot read scenario " + path);
    try {
        runner::runScenario(text, path, options, printLine);
    } catch (const runner::ScenarioError& e) {
        std::fflush(stdout);
        std::cerr << "kelvo-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// The settings file and icons go into a throwaway game folder, then one
// frame with a typical game state is drawn and saved.
int preview(const std::vector<std::string>& args, runner::RunOptions options) {
    std::string settings;
    std::string icons;
    std::string output = "kelvo-preview.png";
    int width = 1920;
    int height = 1080;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--settings" && hasValue) settings = args[++i];
        else if (a == "--icons" && hasValue) icons = args[++i];
        else if (a == "-o" && hasValue) output = args[++i];
        else if (a == "--plugin" && hasValue) options.pluginPath = fs::absolute(args[++i]).string();
        else if (a == "--screen" && hasValue) {
            // NOLINTNEXTLINE(cert-err34-c): five digits at most cannot overflow an int.
            if (std::sscanf(args[++i].c_str(), "%5dx%5d", &width, &height) != 2 || width < 1 || height < 1 ||
                width > 16384 || height > 16384) {
                return usageError("--screen takes WIDTHxHEIGHT, such as 1920x1080");
            }
        } else {
            return usageError("preview: unexpected '" + a + "'");
        }
    }
    std::string name = runner::makeTemporaryFolder("kelvo-preview-");
    if (name.empty()) return usageError("cannot make a temporary folder");
    fs::path game = name;
    std::error_code error;
    fs::create_directories(game / "SAMPFUNCS" / "weapons_icons", error);
    if (!settings.empty() && !fs::copy_file(settings, game / "SAMPFUNCS" / "kelvo.ini", error)) {
        fs::remove_all(game, error);
        return usageError("cannot read settings file " + settings);
    }
    if (!icons.empty()) {
        for (const auto& entry : fs::directory_iterator(icons, error)) {
            fs::copy_file(entry.path(), game / "SAMPFUNCS" / "weapons_icons" / entry.path().filename(), error);
        }
        if (error) {
            fs::remove_all(game, error);
            return usageError("cannot read icons folder " + icons);
        }
    }
    options.gameDir = game.string();
    // The snapshot path in forward slashes: a quoted step reads backslashes as escapes.
    std::string scenario = (icons.empty() ? "icons\n" : "") + std::string("screen ") + std::to_string(width) + " " +
                           std::to_string(height) +
                           "\nset health 76\nset armour 42\nset oxygen 2000\nset money 12850\nset wanted 2\n"
                           "set playerName \"Player_One\"\nset playerId 7\nset weapon 31\nset slot 5\n"
                           "set clip 38\nset total 288\nset time 77265\nload\nmainloop\nframe\nsnapshot " +
                           std::string("\"") + fs::absolute(output).generic_string() + "\"\n";
    std::vector<std::string> chat;
    int status = 0;
    try {
        runner::runScenario(scenario, "preview", options, [&](const std::string& line) {
            // The chat shows what the plugin thought of the settings file.
            if (line.rfind("stChatInfo::AddChatMessage", 0) == 0) chat.push_back(line);
        });
        for (const std::string& line : chat) std::cout << line << "\n";
        std::cout << "preview written to " << fs::absolute(output).string() << "\n";
    } catch (const runner::ScenarioError& e) {
        std::cerr << "kelvo-sim: " << e.what() << "\n";
        status = 1;
    }
    fs::remove_all(game, error);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    // Lines end in \n as they do elsewhere, so that traces compare byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    runner::RunOptions options;
    if (!args.empty() && args[0] == "preview") return preview({args.begin() + 1, args.end()}, options);
    std::string scenario;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--dir" && i + 1 < args.size()) options.gameDir = args[++i];
        // Absolute, because the run takes place in the game folder.
        else if (a == "--plugin" && i + 1 < args.size()) options.pluginPath = fs::absolute(args[++i]).string();
        else if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        } else if (!a.empty() && a[0] == '-') return usageError("unknown option " + a);
        else if (scenario.empty()) scenario = a;
        else return usageError("one scenario at a time");
    }
    if (scenario.empty()) return usageError("no scenario given");
    return runFile(scenario, options);
}
