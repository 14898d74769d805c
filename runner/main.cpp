// kelvo-sim: runs the plugin in the simulated game from a scenario file,
// or makes a preview picture of a settings file.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "runner/check_command.h"
#include "runner/command_line.h"
#include "runner/preview.h"
#include "runner/user_files.h"
#include "scenario/scenario.h"

namespace {

void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

int runFile(const runner::Invocation& invocation) {
    std::string text = runner::readUserFile(invocation.scenario, "scenario");
    if (!invocation.options.gameDir.empty()) runner::makeUserFolder(invocation.options.gameDir, "--dir");
    try {
        runner::runScenario(text, invocation.scenario, invocation.options, printLine);
    } catch (const runner::ScenarioError& e) {
        std::fflush(stdout);
        std::cerr << "kelvo-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

int carryOut(const runner::Invocation& invocation) {
    switch (invocation.action) {
        case runner::Action::help: std::cout << runner::usageText << "\n" << runner::helpText; return 0;
        case runner::Action::previewHelp: std::cout << runner::previewHelpText; return 0;
        case runner::Action::version: std::cout << "kelvo-sim " << KELVO_VERSION << "\n"; return 0;
        case runner::Action::preview: return runner::preview(invocation.preview, invocation.options);
        case runner::Action::check: return runner::checkCommand(invocation.commandWords, invocation.options);
        case runner::Action::code: return runner::codeCommand(invocation.commandWords, invocation.options);
        case runner::Action::run: break;
    }
    return runFile(invocation);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    // Lines end in \n as they do elsewhere, so that traces compare byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    try {
        return carryOut(runner::readCommandLine(std::vector<std::string>(argv + 1, argv + argc)));
    } catch (const runner::UsageError& e) {
        std::cerr << "kelvo-sim: " << e.reason << "\n" << runner::usageText;
        return 2;
    } catch (const std::exception& e) {
        // Whatever else goes wrong ends with a message, never an abort.
        std::cerr << "kelvo-sim: " << e.what() << "\n";
        return 1;
    }
}
