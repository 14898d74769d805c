// kelvo-sim: runs the plugin in the simulated game from a scenario file,
// or makes a preview picture of a settings file.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "runner/check_command.h"
#include "runner/command_line.h"
#include "runner/fit_command.h"
#include "runner/output.h"
#include "runner/pack_command.h"
#include "runner/preview.h"
#include "runner/user_files.h"
#include "scenario/scenario.h"
#include "sim/limits.h"
#include "sim/memory.h"

namespace fs = std::filesystem;

namespace {

// Held from the start and given back when memory runs out, so that the
// last words and the clean-up have room. In small blocks: the heap keeps
// those for the small allocations to come, where a large block would go
// back to the system (the Windows heap then wants a new segment, which a
// full 32-bit address space does not have).
char* reserve[256] = {};
bool previewing = false;

// Out of memory in any module the runner controls: the message, the
// temporary game folder removed, exit status 1. Nothing unwinds, since an
// exception cannot cross from one module's run-time into another's.
[[noreturn]] void outOfMemory() {
    static bool leaving = false;
    if (leaving) std::_Exit(1);
    leaving = true;
    for (char*& block : reserve) {
        delete[] block;
        block = nullptr;
    }
    std::fflush(stdout);
    const scenario::RunInProgress& run = scenario::runInProgress();
    const char* place = previewing ? "preview" : run.place.c_str();
    std::fputs("kelvo-sim: ", stderr);
    if (place[0] != '\0') {
        std::fputs(place, stderr);
        std::fputs(": ", stderr);
    }
    std::fputs("out of memory\n", stderr);
    if (!run.temporaryFolder.empty()) {
#if defined(_WIN32)
        // Windows removes no file that is open, and memory may have run out
        // while a picture was read: every module's streams are msvcrt's.
        _fcloseall();
#endif
        std::error_code ignored;
        fs::path folder = run.temporaryFolder;
        // Windows cannot remove the current folder.
        fs::current_path(folder.parent_path(), ignored);
        for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(folder, ignored);
    }
    std::_Exit(1);
}

extern "C" void askToStop(int signal) {
    scenario::stopSignal = signal;
}

// SIGINT, SIGTERM and SIGHUP fail the run's next step (or the next pass of
// one), so that it gives back its game folder on the way out.
void catchStopSignals() {
#if defined(_WIN32)
    std::signal(SIGINT, askToStop);
    std::signal(SIGTERM, askToStop);
#else
    struct sigaction action {};
    action.sa_handler = askToStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write blocked on a full pipe gives up at once.
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
#endif
}

int runFile(const runner::Invocation& invocation) {
    std::string text = runner::readUserFile(invocation.scenario, "scenario", sim::largestScenarioBytes);
    if (!invocation.options.gameDir.empty()) runner::makeUserFolder(invocation.options.gameDir, "--dir");
    try {
        scenario::runScenario(text, invocation.scenario, invocation.options, runner::writeLine);
    } catch (const scenario::ScenarioError& e) {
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
        case runner::Action::preview: previewing = true; return runner::preview(invocation.preview, invocation.options);
        case runner::Action::check: return runner::checkCommand(invocation.commandWords, invocation.options);
        case runner::Action::code: return runner::codeCommand(invocation.commandWords, invocation.options);
        case runner::Action::fit: return runner::fitCommand(invocation.commandWords, invocation.options);
        case runner::Action::pack: return runner::packCommand(invocation.commandWords, invocation.options);
        case runner::Action::run: break;
    }
    return runFile(invocation);
}

int carryOutCommandLine(int argc, char** argv) {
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

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    // Lines end in \n as they do elsewhere, so that traces compare byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    for (char*& block : reserve) block = new char[4096];
    std::set_new_handler(outOfMemory);
    sim::setHostNewHandler(outOfMemory);
    catchStopSignals();
    int status = carryOutCommandLine(argc, argv);
    // Stopped by a signal: the conventional status, whatever the run had come to.
    if (scenario::stopSignal != 0) status = 128 + scenario::stopSignal;
    return runner::finishOutput(status);
}
