#include "runner/fit_command.h"

#include <fstream>
#include <iostream>

#include "check/layout_check.h"
#include "check/settings_fit.h"
#include "runner/command_line.h"
#include "runner/command_words.h"
#include "runner/output.h"
#include "runner/user_files.h"
#include "scenario/values.h"
#include "sim/limits.h"

namespace runner {

std::string fitHelpText() {
    return "usage: kelvo-sim fit [--settings FILE] [--screen WxH]... [--keep NAME]... -o FILE [--plugin PATH]\n"
    "\n"
    "Writes the layout nearest to a settings file's (the least movement, in layout\n"
    "units over the 26 coordinates) that the checker finds clean at every screen\n"
    "in its three game states, the elements kept in their arrangement, as the\n"
    "plugin's own save writes it. Prints what moved. When no layout is clean, says\n"
    "why and writes nothing.\n"
    "\n"
    "  --settings FILE  the settings file to fit (default: the built-in layout)\n"
    "  --screen WxH     a screen the layout must be clean at, each side from 1 to " +
    std::to_string(sim::largestScreenSide) + ";\n"
    "                   once for each, at most " + std::to_string(sim::largestFitScreens) +
    " (default: the checker's thirteen)\n"
    "  --keep NAME      an element that does not move, named as the checker names it\n"
    "                   (shadowPanel, money, ...); once for each\n"
    "  -o FILE          where the fitted settings file goes\n"
    "  --plugin PATH    the plugin module to load\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when written, 1 when no layout is clean, the settings file\n"
    "holds none of the layout's entries or the run failed, 2 for a bad command line.\n";
}

int fitAndWrite(const char* command, const std::string& pluginPath, const std::optional<std::string>& settings,
                bool usersFile, const check::FitRequest& request, const std::string& output) {
    check::SettingsFit fit;
    try {
        fit = check::fitSettings(pluginPath, settings, request);
    } catch (...) {
        return runFailedNow(command);
    }
    if (usersFile) {
        for (const std::string& line : fit.chat) std::cerr << "kelvo-sim: " << command << ": chat: " << line << "\n";
    }
    if (fit.settingsEntries == 0) {
        return runFailed(command, "the settings file holds none of the layout's " +
                                      std::to_string(settingsEntryCount) + " entries: there is no layout to fit");
    }
    if (!fit.bytes) return runFailed(command, "no layout is clean at every screen: " + check::refusalText(fit.refusal));
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << *fit.bytes;
    file.close();
    if (!file) return runFailed(command, "cannot write " + output);
    writeOutput(check::movesText(fit.given, fit.fitted) + "clean at " + std::to_string(request.screens.size()) +
                (request.screens.size() == 1 ? " screen" : " screens") + " in " +
                std::to_string(check::checkedStates().size()) +
                " states, with a fault wherever one coordinate goes a unit back\nsettings written to " + output +
                "\n");
    return 0;
}

int fitCommand(const std::vector<std::string>& args, const scenario::RunOptions& given) {
    scenario::RunOptions options = given;
    std::string settings;
    std::string output;
    check::FitRequest request;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--settings") settings = valueOf(args, i, "a settings file");
        else if (a == "--screen") {
            request.screens.push_back(screenOption(valueOf(args, i, "WIDTHxHEIGHT, such as 1920x1080")));
        } else if (a == "--keep") {
            const std::string name = valueOf(args, i, "an element's name, such as money");
            const int element = check::elementNamed(name);
            if (element < 0) throw UsageError{"--keep takes an element's name (shadowPanel, money, ...), not '" + name + "'"};
            request.kept[element] = true;
        } else if (a == "-o") output = valueOf(args, i, "a file name for the settings");
        else if (a == "--plugin") options.pluginPath = pluginPathOf(valueOf(args, i, "the plugin module"));
        else if (a == "--help" || a == "-h") {
            std::cout << fitHelpText();
            return 0;
        } else throw UsageError{"fit: unknown option or word '" + a + "'"};
    }
    if (request.screens.size() > sim::largestFitScreens) {
        throw UsageError{"fit: at most " + std::to_string(sim::largestFitScreens) + " screens in one fit, not " +
                         std::to_string(request.screens.size())};
    }
    if (output.empty()) throw UsageError{"fit: -o FILE names where the fitted settings file goes"};
    needNoFolder(output, "-o");
    if (request.screens.empty()) request.screens = check::listedScreens();
    return fitAndWrite("fit", options.pluginPath, settingsOf(settings), !settings.empty(), request, output);
}

}  // namespace runner
