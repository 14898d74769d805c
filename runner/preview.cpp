#include "runner/preview.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "check/layout_check.h"
#include "layout/hud_layout.h"
#include "picture/picture_reader.h"
#include "picture/placeholder_icons.h"
#include "picture/png_file.h"
#include "render/icon_files.h"
#include "runner/pack_command.h"
#include "runner/user_files.h"
#include "sim/game_values.h"
#include "sim/host_state.h"
#include "sim/limits.h"
#include "sim/trace.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

using Steps = std::vector<std::vector<scenario::Word>>;

scenario::Word bare(const std::string& text) {
    return scenario::Word{text, false};
}

// Exactly these bytes: a quoted word is never a bare null.
scenario::Word exact(const std::string& text) {
    return scenario::Word{text, true};
}

void add(Steps& steps, std::vector<scenario::Word> words) {
    steps.push_back(std::move(words));
}

UsageError refusedPicture(const std::string& option, const std::string& path, const picture::PictureRefusal& refusal) {
    return UsageError{option + ": " + picture::refusalWords(refusal, path)};
}

// A picture file of the user's, refused before it is read when it is
// larger than its use allows.
std::string readPictureFile(const std::string& path, const std::string& option, const std::string& what,
                            picture::PictureUse use) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (!error && size > picture::largestPictureBytes(use)) {
        throw refusedPicture(option, path, picture::tooManyBytes(size, use));
    }
    return readUserFile(path, what, picture::largestPictureBytes(use));
}

}  // namespace

// Each icon the plugin loads, from the user's folder where it has one,
// checked as the game's host will load it. Their sizes together are
// checked first, so that one folder's icons are held within a bound.
std::vector<std::pair<std::string, std::string>> readIconFolder(const std::string& folder) {
    needUserFolder(folder, "--icons");
    std::vector<fs::path> files;
    uintmax_t total = 0;
    for (const std::string& name : picture::placeholderIconFileNames()) {
        fs::path file = fs::path(folder) / name;
        std::error_code error;
        if (!fs::exists(file, error)) continue;
        files.push_back(file);
        const uintmax_t size = fs::file_size(file, error);
        if (!error) total += size;
    }
    if (total > sim::largestIconFolderBytes) {
        throw UsageError{"--icons: the icons in " + folder + " are " + std::to_string(total) +
                         " bytes together, more than the " + std::to_string(sim::largestIconFolderBytes) +
                         " the icons of one folder may have"};
    }
    std::vector<std::pair<std::string, std::string>> icons;
    for (const fs::path& file : files) {
        std::string icon = readPictureFile(file.string(), "--icons", "icon", picture::PictureUse::icon);
        const picture::PictureRefusal refusal = picture::checkPicture(icon, picture::PictureUse::icon);
        if (refusal.refused()) throw refusedPicture("--icons", file.string(), refusal);
        icons.emplace_back(file.filename().string(), std::move(icon));
    }
    return icons;
}

namespace {

void addIcons(Steps& steps, const std::vector<std::pair<std::string, std::string>>& icons) {
    for (const auto& [name, bytes] : icons) add(steps, {bare("write"), exact(iconFolder + name), exact(bytes)});
}

// The checker's typical game state: health 76, armour 42, an M4 with 38
// of 288, two stars, 21:27:45 on the clock.
Steps previewSteps(const PreviewRequest& request) {
    Steps steps;
    if (!request.pack.empty()) {
        // The player's game holds the game's own icons beside the pack's.
        const pack::PackContents contents = readPackFile(request.pack);
        add(steps, {bare("write"), exact(settingsPath), exact(contents.settings)});
        add(steps, {bare("icons")});
        addIcons(steps, contents.icons);
    } else {
        if (!request.settings.empty()) {
            std::string settings = readUserFile(request.settings, "settings file", sim::largestSettingsBytes);
            add(steps, {bare("write"), exact(settingsPath), exact(settings)});
        }
        if (request.icons.empty()) add(steps, {bare("icons")});
        else addIcons(steps, readIconFolder(request.icons));
    }
    add(steps, {bare("screen"), bare(std::to_string(request.width)), bare(std::to_string(request.height))});
    const sim::GameValues& typical = check::stateNamed("typical")->values;
    for (const sim::GameValue& value : sim::gameValueTable()) {
        add(steps, {bare("set"), bare(value.name), exact(sim::valueWord(value, typical))});
    }
    for (const char* verb : {"load", "mainloop", "frame"}) add(steps, {bare(verb)});
    return steps;
}

}  // namespace

// The picture goes exactly where -o names it, whatever bytes the name
// holds: the user's own command line, not a scenario's path.
int preview(const PreviewRequest& request, const scenario::RunOptions& options) {
    if (!request.pack.empty() && (!request.settings.empty() || !request.icons.empty())) {
        throw UsageError{"preview: --pack holds the settings file and the icons: not with --settings or --icons"};
    }
    needNoFolder(request.output, "-o");
    std::error_code error;
    std::string shown = fs::absolute(request.output, error).string();
    if (error) throw UsageError{"-o: cannot resolve " + request.output + ": " + error.message()};
    picture::Image backdrop;
    if (!request.background.empty()) {
        const picture::PictureRefusal refusal = picture::decodePicture(
            readPictureFile(request.background, "--background", "background picture", picture::PictureUse::background),
            picture::PictureUse::background, backdrop);
        if (refusal.refused()) throw refusedPicture("--background", request.background, refusal);
    }
    std::vector<std::string> chat;
    picture::Image frame;
    try {
        scenario::runSteps(
            previewSteps(request), "preview", options,
            [&](const std::string& line) {
                // The chat shows what the plugin thought of the settings file.
                if (line.rfind("stChatInfo::AddChatMessage", 0) == 0) chat.push_back(line);
            },
            // The backdrop goes in once the run has reset the game.
            [&] { sim::setBackdrop(std::move(backdrop)); }, [&] { frame = sim::state().presented; });
    } catch (const scenario::ScenarioError& e) {
        // The steps are ours: only the reason speaks of the user's input.
        std::cerr << "kelvo-sim: preview: " << e.reason() << "\n";
        return 1;
    }
    if (!picture::savePng(frame, request.output)) {
        std::cerr << "kelvo-sim: preview: cannot write " << sim::quotedBytes(request.output) << "\n";
        return 1;
    }
    for (const std::string& line : chat) std::cout << line << "\n";
    std::cout << "preview written to " << shown << "\n";
    return 0;
}

}  // namespace runner
