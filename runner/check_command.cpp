#include "runner/check_command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "check/layout_check.h"
#include "check/share_code.h"
#include "host/windows_api.h"
#include "layout/hud_layout.h"
#include "runner/command_line.h"
#include "runner/output.h"
#include "runner/user_files.h"
#include "scenario/game_paths.h"
#include "scenario/run.h"
#include "scenario/values.h"
#include "scenario/verbs.h"
#include "sim/host_state.h"
#include "sim/limits.h"

namespace fs = std::filesystem;

namespace runner {

std::string checkHelpText() {
    return "usage: kelvo-sim check [--settings FILE] [--screen WxH]... [--summary | --json] [--plugin PATH]\n"
    "\n"
    "Runs the plugin with a settings file and finds, at every screen and in three\n"
    "game states (typical, widest, bare), the elements off the screen or partly\n"
    "off it and the elements over one another, and notes the elements reaching\n"
    "outside the shadow panel. One line a finding, then a summary: from which\n"
    "listed screen up the layout is clean. With --settings, what the plugin said\n"
    "in chat about the file goes to standard error.\n"
    "\n"
    "  --settings FILE  the settings file to check (default: the built-in layout)\n"
    "  --screen WxH     a screen to check, each side from 1 to " + std::to_string(sim::largestScreenSide) +
    "; once for\n"
    "                   each, at most " + std::to_string(sim::largestCheckScreens) +
    " (default: 640x448 to 3840x2160, thirteen)\n"
    "  --summary        one line a problem across screens and states, worst first\n"
    "  --json           the findings and the problems as JSON (docs/check.md)\n"
    "  --plugin PATH    the plugin module to load\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when clean (notes allowed), 1 when a fault was found, the\n"
    "settings file holds none of the layout's entries or the run failed, 2 for a\n"
    "bad command line.\n";
}

const char* const codeHelpText =
    "usage: kelvo-sim code [--settings FILE] [--state NAME] [--plugin PATH]\n"
    "       kelvo-sim code --decode CODE -o FILE [--plugin PATH]\n"
    "\n"
    "Prints the share code of a settings file's layout with a game state, or\n"
    "writes the settings file of a code and prints its game state as scenario\n"
    "steps. The code's format is in docs/check.md.\n"
    "\n"
    "  --settings FILE  the settings file (default: the built-in layout)\n"
    "  --state NAME     typical, widest or bare (default: typical)\n"
    "  --decode CODE    the code to read\n"
    "  -o FILE          where the settings file of the code goes\n"
    "  --plugin PATH    the plugin module to load\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when done, 1 for a damaged code or a failed run, 2 for a bad\n"
    "command line.\n";

namespace {

std::string valueOf(const std::vector<std::string>& args, size_t& i, const std::string& needs) {
    const std::string& option = args[i];
    if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError{option + " needs " + needs};
    return args[++i];
}

std::string pluginPathOf(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) throw UsageError{"cannot resolve " + path + ": " + error.message()};
    return absolute.string();
}

scenario::Step stepOf(std::vector<scenario::Word> words) {
    return scenario::Step{std::move(words), std::string()};
}

// A run of its own in a fresh game folder: the placeholder icons, the
// settings file if one is given, and the plugin loaded and started by one
// pass of the main loop, as in the game.
class StartedPlugin {
public:
    StartedPlugin(const scenario::RunOptions& options, const std::string& settingsBytes, bool withSettings)
        : run(quietOptions(options), quiet) {
        if (withSettings) {
            scenario::runStep(run, stepOf({{"write", false}, {settingsPath, true}, {settingsBytes, true}}));
        }
        scenario::runStep(run, stepOf({{"icons", false}}));
        runStep(run, stepOf({{"load", false}}));
        runStep(run, stepOf({{"mainloop", false}}));
        if (run.plugin.layout() == nullptr || run.plugin.showTime() == nullptr) {
            scenario::fail("the plugin's layout cannot be reached");
        }
    }
    // How many of the 26 coordinates and the clock the settings file in
    // the game folder holds, empty or not as the profile functions read it.
    int settingsEntries() {
        scenario::TraceMuted muted(quiet);
        int held = 0;
        char value[2];
        auto holds = [&](const char* section, const char* key) {
            return GetPrivateProfileStringA(section, key, "", value, sizeof value, settingsPath) > 0;
        };
        for (const LayoutEntry& entry : layoutEntries) held += holds(entry.section, entry.key) ? 1 : 0;
        return held + (holds(clockSection, clockKey) ? 1 : 0);
    }
    const HudLayout& layout() const { return *run.plugin.layout(); }
    bool showTime() const { return *run.plugin.showTime(); }
    scenario::PluginSession& plugin() { return run.plugin; }

private:
    static scenario::RunOptions quietOptions(const scenario::RunOptions& options) {
        scenario::RunOptions mine;
        mine.pluginPath = options.pluginPath;
        return mine;
    }
    scenario::LineSink quiet = [](const std::string&) {};
    scenario::Run run;
};

std::string settingsOf(const std::string& path) {
    return path.empty() ? std::string() : readUserFile(path, "settings file", sim::largestSettingsBytes);
}

// The run's failures: a plugin that cannot be loaded or watched.
int runFailed(const char* command, const std::string& reason) {
    std::cout.flush();
    std::cerr << "kelvo-sim: " << command << ": " << reason << "\n";
    return 1;
}

// The settings file of a shared layout, written as the plugin's own save
// writes it: through the profile functions, in a game folder of its own.
std::string settingsBytes(const check::SharedLayout& shared, const scenario::RunOptions& options) {
    scenario::LineSink quiet = [](const std::string&) {};
    scenario::RunOptions mine;
    mine.pluginPath = options.pluginPath;
    scenario::Run run(mine, quiet);
    std::error_code error;
    fs::create_directories(scenario::joinedPath(run.gamePath("SAMPFUNCS")), error);
    bool written = !error;
    {
        scenario::TraceMuted muted(quiet);
        written = written && WritePrivateProfileStringA(clockSection, clockKey, shared.showTime ? "1" : "0",
                                                        settingsPath) != FALSE;
        for (const LayoutEntry& entry : layoutEntries) {
            written = written && WritePrivateProfileStringA(entry.section, entry.key,
                                                            std::to_string(shared.layout.*entry.field).c_str(),
                                                            settingsPath) != FALSE;
        }
    }
    if (!written) scenario::fail("cannot write the settings file in the game folder");
    std::ifstream file(scenario::joinedPath(run.gamePath(settingsPath)), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file) scenario::fail("cannot read the settings file back");
    return bytes.str();
}

}  // namespace

int checkCommand(const std::vector<std::string>& args, const scenario::RunOptions& given) {
    scenario::RunOptions options = given;
    std::string settings;
    std::vector<check::Screen> screens;
    bool json = false;
    bool summary = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--settings") settings = valueOf(args, i, "a settings file");
        else if (a == "--screen") screens.push_back(screenOption(valueOf(args, i, "WIDTHxHEIGHT, such as 1920x1080")));
        else if (a == "--json") json = true;
        else if (a == "--summary") summary = true;
        else if (a == "--plugin") options.pluginPath = pluginPathOf(valueOf(args, i, "the plugin module"));
        else if (a == "--help" || a == "-h") {
            std::cout << checkHelpText();
            return 0;
        } else throw UsageError{"check: unknown option or word '" + a + "'"};
    }
    // The report is held whole until it is written.
    if (screens.size() > sim::largestCheckScreens) {
        throw UsageError{"check: at most " + std::to_string(sim::largestCheckScreens) + " screens in one check, not " +
                         std::to_string(screens.size())};
    }
    if (screens.empty()) screens = check::listedScreens();
    std::string bytes = settingsOf(settings);
    check::CheckReport report;
    try {
        // What the plugin says whatever the file (its load message), to
        // tell apart what it says of this one.
        std::vector<std::string> unrelated;
        if (!settings.empty()) {
            StartedPlugin bare(options, std::string(), false);
            unrelated = sim::state().chatLines;
        }
        StartedPlugin started(options, bytes, !settings.empty());
        // What the plugin thought of the file: entries it could not use
        // keep their built-in values, and those are what is checked.
        for (const std::string& line : settings.empty() ? std::vector<std::string>() : sim::state().chatLines) {
            auto same = std::find(unrelated.begin(), unrelated.end(), line);
            if (same != unrelated.end()) unrelated.erase(same);
            else std::cerr << "kelvo-sim: check: chat: " << line << "\n";
        }
        check::ElementFinder finder(started.plugin());
        report = check::checkLayout(finder, started.layout(), started.showTime(), screens, check::checkedStates());
        if (!settings.empty()) report.settingsEntries = started.settingsEntries();
    } catch (const scenario::StepError& e) {
        return runFailed("check", e.reason);
    } catch (const scenario::ScenarioError& e) {
        return runFailed("check", e.reason());
    } catch (const std::runtime_error& e) {
        return runFailed("check", e.what());
    }
    writeOutput(json ? check::reportJson(report) : summary ? check::reportSummaryText(report) : check::reportText(report));
    return report.faults == 0 && report.settingsEntries != 0 ? 0 : 1;
}

int codeCommand(const std::vector<std::string>& args, const scenario::RunOptions& given) {
    scenario::RunOptions options = given;
    std::string settings;
    std::string code;
    std::string output;
    std::string stateName = "typical";
    bool decode = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--settings") settings = valueOf(args, i, "a settings file");
        else if (a == "--state") stateName = valueOf(args, i, "typical, widest or bare");
        else if (a == "--decode") {
            code = valueOf(args, i, "a code");
            decode = true;
        } else if (a == "-o") output = valueOf(args, i, "a file name for the settings");
        else if (a == "--plugin") options.pluginPath = pluginPathOf(valueOf(args, i, "the plugin module"));
        else if (a == "--help" || a == "-h") {
            std::cout << codeHelpText;
            return 0;
        } else throw UsageError{"code: unknown option or word '" + a + "'"};
    }
    const check::GameState* state = check::stateNamed(stateName);
    if (state == nullptr) throw UsageError{"--state takes typical, widest or bare, not '" + stateName + "'"};
    if (decode && !settings.empty()) throw UsageError{"code: --decode and --settings do not go together"};
    if (decode && output.empty()) throw UsageError{"code: --decode needs -o FILE for the settings file"};
    if (!decode && !output.empty()) throw UsageError{"code: -o goes with --decode"};
    try {
        if (!decode) {
            StartedPlugin started(options, settingsOf(settings), !settings.empty());
            check::SharedLayout shared{started.layout(), started.showTime(), *state};
            std::cout << check::encodeShareCode(shared) << "\n";
            return 0;
        }
        needNoFolder(output, "-o");
        check::SharedLayout shared = check::decodeShareCode(code);
        std::string bytes = settingsBytes(shared, options);
        std::ofstream file(output, std::ios::binary | std::ios::trunc);
        file << bytes;
        file.close();
        if (!file) return runFailed("code", "cannot write " + output);
        std::cout << "settings written to " << output << "\n"
                  << "# the game state of the code, as scenario steps:\n"
                  << check::stateSteps(shared.state);
        return 0;
    } catch (const check::BadShareCode& e) {
        return runFailed("code", e.what());
    } catch (const scenario::StepError& e) {
        return runFailed("code", e.reason);
    } catch (const scenario::ScenarioError& e) {
        return runFailed("code", e.reason());
    }
}

}  // namespace runner
