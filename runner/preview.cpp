#include "runner/preview.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "picture/placeholder_icons.h"
#include "runner/user_files.h"
#include "scenario/regular_file.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

using Steps = std::vector<std::vector<Word>>;

Word bare(const std::string& text) {
    return Word{text, false};
}

// Exactly these bytes: a quoted word is never a bare null.
Word exact(const std::string& text) {
    return Word{text, true};
}

void add(Steps& steps, std::vector<Word> words) {
    steps.push_back(std::move(words));
}

// Each icon the plugin loads, from the user's folder where it has one.
void addIcons(Steps& steps, const std::string& folder) {
    needUserFolder(folder, "--icons");
    for (const std::string& name : sim::placeholderIconFileNames()) {
        fs::path file = fs::path(folder) / name;
        std::error_code error;
        if (!fs::exists(file, error)) continue;
        std::string icon = readUserFile(file.string(), "icon", largestIconBytes);
        add(steps, {bare("write"), exact("SAMPFUNCS\\weapons_icons\\" + name), exact(icon)});
    }
}

// A typical game state: health 76, armour 42, an M4 with 38 of 288, two
// stars, 21:27:45 on the clock.
Steps previewSteps(const PreviewRequest& request, const std::string& picture) {
    Steps steps;
    if (!request.settings.empty()) {
        std::string settings = readUserFile(request.settings, "settings file", largestSettingsBytes);
        add(steps, {bare("write"), exact("SAMPFUNCS\\kelvo.ini"), exact(settings)});
    }
    if (request.icons.empty()) add(steps, {bare("icons")});
    else addIcons(steps, request.icons);
    add(steps, {bare("screen"), bare(std::to_string(request.width)), bare(std::to_string(request.height))});
    const char* const state[][2] = {
        {"health", "76"}, {"armour", "42"}, {"oxygen", "2000"}, {"money", "12850"}, {"wanted", "2"},
        {"playerName", "Player_One"}, {"playerId", "7"}, {"weapon", "31"}, {"slot", "5"},
        {"clip", "38"}, {"total", "288"}, {"time", "77265"},
    };
    for (const auto& [name, value] : state) add(steps, {bare("set"), bare(name), exact(value)});
    for (const char* verb : {"load", "mainloop", "frame"}) add(steps, {bare(verb)});
    add(steps, {bare("snapshot"), exact(picture)});
    return steps;
}

}  // namespace

int preview(const PreviewRequest& request, const RunOptions& options) {
    needNoFolder(request.output, "-o");
    std::error_code error;
    std::string picture = fs::absolute(request.output, error).string();
    if (error) throw UsageError{"-o: cannot resolve " + request.output + ": " + error.message()};
    // The snapshot goes below the output folder: the picture's own folder.
    RunOptions here = options;
    here.outputDir = fs::path(picture).parent_path().string();
    Steps steps = previewSteps(request, fs::path(picture).filename().string());
    std::vector<std::string> chat;
    try {
        runSteps(steps, "preview", here, [&](const std::string& line) {
            // The chat shows what the plugin thought of the settings file.
            if (line.rfind("stChatInfo::AddChatMessage", 0) == 0) chat.push_back(line);
        });
    } catch (const ScenarioError& e) {
        // The steps are ours: only the reason speaks of the user's input.
        std::cerr << "kelvo-sim: preview: " << e.reason() << "\n";
        return 1;
    }
    for (const std::string& line : chat) std::cout << line << "\n";
    std::cout << "preview written to " << picture << "\n";
    return 0;
}

}  // namespace runner
