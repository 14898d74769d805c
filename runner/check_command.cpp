#include "runner/check_command.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>

#include "check/layout_check.h"
#include "check/share_code.h"
#include "check/started_plugin.h"
#include "layout/hud_layout.h"
#include "runner/command_line.h"
#include "runner/command_words.h"
#include "runner/fit_command.h"
#include "runner/output.h"
#include "runner/user_files.h"
#include "scenario/scenario.h"
#include "scenario/values.h"
#include "sim/host_state.h"
#include "sim/limits.h"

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
    "       kelvo-sim code --decode CODE [--fit WxH] -o FILE [--plugin PATH]\n"
    "\n"
    "Prints the share code of a settings file's layout with a game state, or\n"
    "writes the settings file of a code and prints its game state as scenario\n"
    "steps; with --fit, the code's layout fitted to that one screen, as\n"
    "`kelvo-sim fit` fits it. The code's format is in docs/check.md.\n"
    "\n"
    "  --settings FILE  the settings file (default: the built-in layout)\n"
    "  --state NAME     typical, widest or bare (default: typical)\n"
    "  --decode CODE    the code to read\n"
    "  --fit WxH        move only what must move for the layout to be clean there\n"
    "  -o FILE          where the settings file of the code goes\n"
    "  --plugin PATH    the plugin module to load\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when done, 1 for a damaged code, a layout that cannot fit or a\n"
    "failed run, 2 for a bad command line.\n";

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
    const std::optional<std::string> bytes = settingsOf(settings);
    check::CheckReport report;
    try {
        // What the plugin says whatever the file (its load message), to
        // tell apart what it says of this one.
        std::vector<std::string> unrelated;
        if (!settings.empty()) {
            check::StartedPlugin bare(options.pluginPath, std::nullopt);
            unrelated = sim::state().chatLines;
        }
        check::StartedPlugin started(options.pluginPath, bytes);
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
    } catch (...) {
        return runFailedNow("check");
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
    std::optional<check::Screen> fitTo;
    bool decode = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--settings") settings = valueOf(args, i, "a settings file");
        else if (a == "--state") stateName = valueOf(args, i, "typical, widest or bare");
        else if (a == "--decode") {
            code = valueOf(args, i, "a code");
            decode = true;
        } else if (a == "--fit") fitTo = screenOption(valueOf(args, i, "WIDTHxHEIGHT, such as 1366x768"));
        else if (a == "-o") output = valueOf(args, i, "a file name for the settings");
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
    if (!decode && fitTo) throw UsageError{"code: --fit goes with --decode"};
    try {
        if (!decode) {
            check::StartedPlugin started(options.pluginPath, settingsOf(settings));
            check::SharedLayout shared{started.layout(), started.showTime(), *state};
            std::cout << check::encodeShareCode(shared) << "\n";
            return 0;
        }
        needNoFolder(output, "-o");
        check::SharedLayout shared = check::decodeShareCode(code);
        std::string bytes = check::savedSettings(std::nullopt, shared.layout, shared.showTime);
        if (fitTo) {
            const int status = fitAndWrite("code", options.pluginPath, bytes, false, {{*fitTo}, {}, {}}, output);
            if (status != 0) return status;
        } else {
            std::ofstream file(output, std::ios::binary | std::ios::trunc);
            file << bytes;
            file.close();
            if (!file) return runFailed("code", "cannot write " + output);
            writeOutput("settings written to " + output + "\n");
        }
        writeOutput("# the game state of the code, as scenario steps:\n" + check::stateSteps(shared.state));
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
