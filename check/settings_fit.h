// The fit of a settings file, as `kelvo-sim fit` and the page make it: a
// plugin started with the file reads its layout, the fit moves it, the file
// is written as the plugin's own save writes it, and a plugin started
// afresh with the new file reads it back for the checker, which must find
// it clean and find a fault wherever any one coordinate goes one unit back
// towards where it was. (Where such a step stays clean it is taken, and
// the file written again: the arrangement may ask more than the checker.)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/layout_fit.h"

namespace check {

struct SettingsFit {
    // The new file's bytes; none when no layout fits, which `refusal`
    // says, or when the file holds none of the layout's entries.
    std::optional<std::string> bytes;
    FitRefusal refusal;
    // As CheckReport's: -1 without a file.
    int settingsEntries = -1;
    HudLayout given{};
    HudLayout fitted{};
    // What the plugin said in chat when it read the file.
    std::vector<std::string> chat;
};

// Throws scenario::StepError and scenario::ScenarioError when the plugin
// cannot be started, std::runtime_error when it cannot be watched or the
// checker finds a fault in the file written.
SettingsFit fitSettings(const std::string& pluginPath, const std::optional<std::string>& settings,
                        const FitRequest& request);

// One line a coordinate moved ("playernameX 505 -> 344"), then how many
// moved and how far in all, each ended by a newline.
std::string movesText(const HudLayout& given, const HudLayout& fitted);

}  // namespace check
