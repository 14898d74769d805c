#include "web/studio_session.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "check/started_plugin.h"
#include "host/windows_api.h"
#include "layout/hud_layout.h"
#include "picture/png_file.h"
#include "picture/stream_bytes.h"
#include "platform/platform.h"
#include "scenario/game_paths.h"
#include "scenario/run.h"
#include "scenario/scenario.h"
#include "scenario/simulation.h"
#include "scenario/values.h"
#include "scenario/verbs.h"
#include "scenario/words.h"
#include "sim/host_state.h"

namespace web {

namespace {

// The picture of the last frame, in a one-off run's output folder.
const char* const lastFrameFile = "kelvo-studio-last-frame.png";
const char* const outOfMemory = "the game needs more memory than the page's WebAssembly can have (2 GB)";
const char* const noSession = "the game is not running: Start over makes a new one";

std::string pendingTrace;
const scenario::LineSink collect = [](const std::string& line) { pendingTrace += line + "\n"; };
std::unique_ptr<scenario::Run> live;

std::string fileBytes(const std::filesystem::path& path, bool& read) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes = picture::streamBytes(file);
    read = static_cast<bool>(file) || file.eof();
    return bytes;
}

// The files of one folder into another, which is made, each read and
// written whole: the library's copy of a file goes byte by byte.
void copyFiles(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& failed) {
    std::filesystem::create_directories(to, failed);
    if (failed) return;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(from, failed)) {
        bool read = false;
        const std::string bytes = fileBytes(entry.path(), read);
        std::ofstream file(to / entry.path().filename(), std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!read || !file) {
            failed = std::make_error_code(std::errc::io_error);
            return;
        }
    }
}

}  // namespace

bool beginSession(std::string& error) {
    live.reset();
    pendingTrace.clear();
    try {
        live = std::make_unique<scenario::Run>(scenario::RunOptions{}, collect);
    } catch (const std::bad_alloc&) {
        error = outOfMemory;
        return false;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

// Making the placeholder set takes a fifth of a second: the page makes it
// once and lays copies of all its files into each new game folder.
bool layPlaceholderIcons(std::string& error) {
    namespace fs = std::filesystem;
    if (!live) {
        error = noSession;
        return false;
    }
    const fs::path made = "/kelvo/placeholder-icons";
    const fs::path icons = scenario::joinedPath(live->gamePath("SAMPFUNCS\\weapons_icons"));
    std::error_code failed;
    if (!fs::exists(made, failed)) {
        if (!runLiveStep({scenario::Word{"icons", false}}, error)) return false;
        copyFiles(icons, made, failed);
    } else {
        copyFiles(made, icons, failed);
    }
    if (failed) error = "cannot lay the placeholder icons: " + failed.message();
    return !failed;
}

bool runLiveStep(const std::vector<scenario::Word>& words, std::string& error, std::string* refusal) {
    if (!live || words.empty()) {
        error = live ? "an empty step" : noSession;
        return false;
    }
    // A word list has no text of its own: what follows the verb is the
    // values joined, as the chat step reads it.
    std::string rest;
    for (size_t i = 1; i < words.size(); ++i) rest += (i > 1 ? " " : "") + words[i].text;
    try {
        scenario::runStep(*live, scenario::Step{words, rest});
    } catch (const scenario::StepError& e) {
        error = e.reason;
        if (refusal != nullptr) *refusal = e.json;
        return false;
    } catch (const std::bad_alloc&) {
        // A screen of many millions of pixels, in the page's memory.
        error = outOfMemory;
        return false;
    } catch (const std::exception& e) {
        // ScenarioError, or the file system's own.
        error = e.what();
        return false;
    }
    return true;
}

std::string takeTrace() {
    std::string lines;
    lines.swap(pendingTrace);
    return lines;
}

const std::vector<std::string>& chatLines() {
    return sim::state().chatLines;
}

const picture::Image* presentedFrame() {
    const sim::HostState& s = sim::state();
    return s.framesPresented > 0 ? &s.presented : nullptr;
}

std::vector<int32_t> pluginLayout() {
    std::vector<int32_t> values;
    if (!live || live->plugin.layout() == nullptr) return values;
    const HudLayout& layout = *live->plugin.layout();
    for (const LayoutEntry& entry : layoutEntries) values.push_back(layout.*entry.field);
    values.push_back(*live->plugin.showTime() ? 1 : 0);
    values.push_back(*live->plugin.moveMode() ? 1 : 0);
    return values;
}

bool setLayoutEntry(int index, int32_t value) {
    if (!live || live->plugin.layout() == nullptr || index < 0 || index >= layoutEntryCount) return false;
    // The plugin's own memory, which it shows its host read-only.
    auto* layout = const_cast<HudLayout*>(live->plugin.layout());
    layout->*layoutEntries[index].field = value;
    return true;
}

std::string saveSettings() {
    if (!live) return std::string();
    std::vector<int32_t> values = pluginLayout();
    {
        // The page's calls, not the plugin's: they stay out of the trace.
        scenario::TraceMuted muted(collect);
        for (int i = 0; i < layoutEntryCount && !values.empty(); ++i) {
            const LayoutEntry& entry = layoutEntries[i];
            WritePrivateProfileStringA(entry.section, entry.key, std::to_string(values[i]).c_str(), settingsPath);
        }
    }
    std::string bytes;
    readGameFile(settingsPath, bytes);
    return bytes;
}

bool readGameFile(const std::string& path, std::string& bytes) {
    if (!live) return false;
    try {
        bool read = false;
        bytes = fileBytes(scenario::joinedPath(live->gamePath(path)), read);
        return read;
    } catch (const scenario::StepError&) {
        return false;
    }
}

std::string presentedPng() {
    const picture::Image* frame = presentedFrame();
    std::string folder = platform::makeTemporaryFolder("kelvo-studio-");
    std::filesystem::path file = std::filesystem::path(folder) / lastFrameFile;
    bool read = false;
    std::string bytes;
    if (frame != nullptr && !folder.empty() && picture::savePng(*frame, file.string())) bytes = fileBytes(file, read);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return bytes;
}

namespace {

// The trace goes out in pieces of this size, so that the program's memory
// never holds more of it.
const size_t tracePiece = 1u << 20;

// The steps of a scenario and the frames its `frame` steps ask for, read
// as the run reads them; a step that will fail counts as asking for one.
ScenarioProgress plannedWork(const std::string& text) {
    ScenarioProgress planned;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<scenario::Word> words;
        try {
            words = scenario::splitWords(line);
        } catch (const std::invalid_argument&) {
            ++planned.totalSteps;
            continue;
        }
        if (words.empty()) continue;
        ++planned.totalSteps;
        if (words[0].text != "frame") continue;
        long long count = 1;
        try {
            if (words.size() > 1) count = scenario::parseWhole(words[1].text, 1, 100000, "the count");
        } catch (const scenario::StepError&) {
            count = 1;
        }
        planned.totalFrames += count;
    }
    return planned;
}

}  // namespace

// The scenario's own steps, then one that keeps its last frame: a failure
// of that added step alone means that no frame was presented.
ScenarioResult runWholeScenario(const std::string& text, const ScenarioListener& listener) {
    live.reset();
    pendingTrace.clear();
    ScenarioResult result;
    ScenarioProgress progress = plannedWork(text);
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) ++count;
    const std::string name = "scenario";
    const std::string keepFrame = std::string("snapshot ") + lastFrameFile;
    const std::string keepFramePlace = name + ":" + std::to_string(count + 1) + ": ";
    const std::string tooLong = "the trace passed " + std::to_string(largestScenarioTrace / 1000000) +
                                " MB, the most the page gives back as text; kelvo-sim prints it whole";
    int step = 0;
    bool ownStep = false;
    bool full = false;
    size_t traced = 0;
    std::string piece;
    scenario::RunOptions options;
    options.outputDir = platform::makeTemporaryFolder("kelvo-studio-");
    options.stepStarting = [&](int number) {
        step = number;
        // The added step's own line is no part of the scenario's trace.
        ownStep = number > count;
        if (ownStep) return;
        ++progress.steps;
        listener.progress(progress);
    };
    const scenario::LineSink out = [&](const std::string& traceLine) {
        if (ownStep || full) return;
        traced += traceLine.size() + 1;
        if (traced > largestScenarioTrace) {
            full = true;
            // Not while the run is being unwound already: that error stands.
            if (std::uncaught_exceptions() == 0) scenario::fail(tooLong);
            return;
        }
        piece += traceLine;
        piece += '\n';
        if (piece.size() >= tracePiece) {
            listener.trace(piece);
            piece.clear();
        }
        long long frames = sim::state().framesPresented;
        if (frames != progress.frames) {
            progress.frames = frames;
            listener.progress(progress);
        }
    };
    bool kept = false;
    // An error of the program rather than of the scenario, placed at its step.
    auto placed = [&](const std::string& reason) {
        return step > 0 ? name + ":" + std::to_string(step) + ": " + reason : reason;
    };
    try {
        std::string steps = text;
        if (!steps.empty() && steps.back() != '\n') steps += '\n';
        scenario::runScenario(steps + keepFrame + "\n", name, options, out);
        kept = true;
    } catch (const scenario::ScenarioError& e) {
        std::string what = e.what();
        if (what.rfind(keepFramePlace, 0) != 0) result.error = what;
    } catch (const std::bad_alloc&) {
        result.error = placed(std::string(outOfMemory) + "; kelvo-sim runs the scenario with all it needs");
    } catch (const std::exception& e) {
        result.error = placed(e.what());
    }
    if (full && result.error.empty()) result.error = tooLong;
    if (!piece.empty()) listener.trace(piece);
    if (kept) {
        bool read = false;
        result.png = fileBytes(std::filesystem::path(options.outputDir) / lastFrameFile, read);
    }
    std::error_code ignored;
    std::filesystem::remove_all(options.outputDir, ignored);
    return result;
}

check::SettingsFit fitSettingsFile(const std::optional<std::string>& settings, const check::FitRequest& request) {
    live.reset();
    pendingTrace.clear();
    return check::fitSettings("", settings, request);
}

check::CheckReport checkSettingsFile(const std::string& settings) {
    live.reset();
    pendingTrace.clear();
    check::StartedPlugin started("", settings);
    check::ElementFinder finder(started.plugin());
    check::CheckReport report =
        check::checkLayout(finder, started.layout(), started.showTime(), check::listedScreens(), check::checkedStates());
    report.settingsEntries = started.settingsEntries();
    return report;
}

}  // namespace web
