// The page's live game: one scenario run that lasts while the page plays,
// driven one step at a time, and the one-off runs of window.kelvo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/layout_check.h"
#include "check/settings_fit.h"
#include "picture/canvas.h"
#include "scenario/words.h"

namespace web {

// Starts over: a fresh game folder and game, no plugin loaded. False with
// the reason when the game cannot be made.
bool beginSession(std::string& error);
// Carries out one scenario step; false with the reason when it fails,
// and, for a value refused, its JSON in refusal where one is given.
bool runLiveStep(const std::vector<scenario::Word>& words, std::string& error, std::string* refusal = nullptr);
// The `icons` step, as fast as a copy after the first time.
bool layPlaceholderIcons(std::string& error);
// The trace lines since the last call, each ended by a newline.
std::string takeTrace();

// What the host shows: the chat's lines and the last presented frame.
const std::vector<std::string>& chatLines();
const picture::Image* presentedFrame();

// The running plugin's 26 coordinates, then its clock and move-mode flags;
// empty when no plugin is loaded.
std::vector<int32_t> pluginLayout();
// Changes one coordinate in the running plugin, as a memory editor would.
bool setLayoutEntry(int index, int32_t value);

// Writes the plugin's layout into the game's settings file as the plugin's
// own save does, through the profile functions, and gives the file's bytes.
std::string saveSettings();
// A file of the game folder; false when it cannot be read.
bool readGameFile(const std::string& path, std::string& bytes);
// The last presented frame as PNG bytes; empty when none was presented.
std::string presentedPng();

// How far a whole scenario has come: steps begun and frames presented, of
// all its steps and of the frames its `frame` steps ask for.
struct ScenarioProgress {
    int steps = 0;
    int totalSteps = 0;
    long long frames = 0;
    long long totalFrames = 0;
};

// What a whole scenario's run hands out while it runs: its trace in pieces
// of about a megabyte, in order, and its progress at every step and frame.
struct ScenarioListener {
    std::function<void(const std::string&)> trace;
    std::function<void(const ScenarioProgress&)> progress;
};

// The most trace a whole scenario may make: a browser holds no longer text.
constexpr size_t largestScenarioTrace = 200u * 1000u * 1000u;

// A whole scenario in a fresh game folder, as kelvo-sim runs it, with its
// trace going to the listener: the PNG of its last presented frame (empty
// if none) and its error as a sentence (empty when it ran through). Meant
// for a program of its own: the live session ends first.
struct ScenarioResult {
    std::string png;
    std::string error;
};
ScenarioResult runWholeScenario(const std::string& text, const ScenarioListener& listener);

// The fit of a settings file (none: the built-in layout), as `kelvo-sim
// fit` makes it, in game folders of its own. Meant for a program of its
// own, as a whole scenario is: the live session ends first. Throws what
// check::fitSettings throws.
check::SettingsFit fitSettingsFile(const std::optional<std::string>& settings, const check::FitRequest& request);

// The checker's report on a settings file at the listed screens, as
// `kelvo-sim check --settings` makes it, in a game folder of its own. Meant
// for a program of its own: the live session ends first. Throws what
// check::StartedPlugin throws.
check::CheckReport checkSettingsFile(const std::string& settings);

}  // namespace web
