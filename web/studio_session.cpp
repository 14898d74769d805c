#include "web/studio_session.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "host/windows_api.h"
#include "layout/hud_layout.h"
#include "picture/png_file.h"
#include "platform/platform.h"
#include "scenario/game_paths.h"
#include "scenario/run.h"
#include "scenario/scenario.h"
#include "scenario/simulation.h"
#include "scenario/values.h"
#include "scenario/verbs.h"
#include "sim/host_state.h"

namespace studio {

namespace {

const char* const settingsFile = "SAMPFUNCS\\kelvo.ini";
// The picture of the last frame, in a one-off run's output folder.
const char* const lastFrameFile = "kelvo-studio-last-frame.png";

std::string pendingTrace;
const runner::LineSink collect = [](const std::string& line) { pendingTrace += line + "\n"; };
std::unique_ptr<runner::Run> live;

std::string fileBytes(const std::filesystem::path& path, bool& read) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    read = static_cast<bool>(file) || file.eof();
    return bytes;
}

}  // namespace

bool beginSession(std::string& error) {
    live.reset();
    pendingTrace.clear();
    try {
        live = std::make_unique<runner::Run>(runner::RunOptions{}, collect);
    } catch (const runner::ScenarioError& e) {
        error = e.what();
        return false;
    }
    return true;
}

// Making the placeholder set takes a fifth of a second: the page makes it
// once and lays copies into each new game folder.
bool layPlaceholderIcons(std::string& error) {
    namespace fs = std::filesystem;
    if (!live) {
        error = "no session";
        return false;
    }
    const fs::path made = "/kelvo/placeholder-icons";
    std::error_code failed;
    if (!fs::exists(made)) {
        if (!runLiveStep({runner::Word{"icons", false}}, error)) return false;
        fs::copy(runner::joinedPath(live->gamePath("SAMPFUNCS\\weapons_icons")), made, failed);
    } else {
        fs::path icons = runner::joinedPath(live->gamePath("SAMPFUNCS\\weapons_icons"));
        fs::create_directories(icons, failed);
        if (!failed) fs::copy(made, icons, fs::copy_options::overwrite_existing, failed);
    }
    if (failed) error = "cannot lay the placeholder icons: " + failed.message();
    return !failed;
}

bool runLiveStep(const std::vector<runner::Word>& words, std::string& error) {
    if (!live || words.empty()) {
        error = live ? "an empty step" : "no session";
        return false;
    }
    // A word list has no text of its own: what follows the verb is the
    // values joined, as the chat step reads it.
    std::string rest;
    for (size_t i = 1; i < words.size(); ++i) rest += (i > 1 ? " " : "") + words[i].text;
    try {
        runner::runStep(*live, runner::Step{words, rest});
    } catch (const runner::StepError& e) {
        error = e.reason;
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

const sim::Image* presentedFrame() {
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
        runner::TraceMuted muted(collect);
        for (int i = 0; i < layoutEntryCount && !values.empty(); ++i) {
            const LayoutEntry& entry = layoutEntries[i];
            WritePrivateProfileStringA(entry.section, entry.key, std::to_string(values[i]).c_str(), settingsFile);
        }
    }
    std::string bytes;
    readGameFile(settingsFile, bytes);
    return bytes;
}

bool readGameFile(const std::string& path, std::string& bytes) {
    if (!live) return false;
    try {
        bool read = false;
        bytes = fileBytes(runner::joinedPath(live->gamePath(path)), read);
        return read;
    } catch (const runner::StepError&) {
        return false;
    }
}

std::string presentedPng() {
    const sim::Image* frame = presentedFrame();
    std::string folder = runner::makeTemporaryFolder("kelvo-studio-");
    std::filesystem::path file = std::filesystem::path(folder) / lastFrameFile;
    bool read = false;
    std::string bytes;
    if (frame != nullptr && !folder.empty() && sim::savePng(*frame, file.string())) bytes = fileBytes(file, read);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return bytes;
}

// The scenario's own steps, then one that keeps its last frame: a failure
// of that added step alone means that no frame was presented.
ScenarioResult runWholeScenario(const std::string& text) {
    live.reset();
    pendingTrace.clear();
    ScenarioResult result;
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) ++count;
    const std::string name = "scenario";
    const std::string keepFrame = std::string("snapshot ") + lastFrameFile;
    const std::string keepFramePlace = name + ":" + std::to_string(count + 1) + ": ";
    runner::RunOptions options;
    options.outputDir = runner::makeTemporaryFolder("kelvo-studio-");
    bool kept = false;
    try {
        std::string steps = text;
        if (!steps.empty() && steps.back() != '\n') steps += '\n';
        runner::runScenario(steps + keepFrame + "\n", name, options, collect);
        kept = true;
    } catch (const runner::ScenarioError& e) {
        std::string what = e.what();
        if (what.rfind(keepFramePlace, 0) != 0) result.error = what;
    }
    result.trace = takeTrace();
    if (kept) {
        // The added step's own line is no part of the scenario's trace.
        result.trace.erase(result.trace.rfind("## snapshot "));
        bool read = false;
        result.png = fileBytes(std::filesystem::path(options.outputDir) / lastFrameFile, read);
    }
    std::error_code ignored;
    std::filesystem::remove_all(options.outputDir, ignored);
    return result;
}

}  // namespace studio
