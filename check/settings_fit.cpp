#include "check/settings_fit.h"

#include <cstdlib>
#include <stdexcept>

#include "check/layout_check.h"
#include "check/started_plugin.h"
#include "sim/host_state.h"

namespace check {

namespace {

bool sameLayout(const HudLayout& a, const HudLayout& b) {
    for (int c = 0; c < layoutEntryCount; ++c) {
        if (coordinateOf(a, c) != coordinateOf(b, c)) return false;
    }
    return true;
}

}  // namespace

SettingsFit fitSettings(const std::string& pluginPath, const std::optional<std::string>& settings,
                        const FitRequest& request) {
    SettingsFit fit;
    std::optional<HudLayout> fitted;
    {
        StartedPlugin started(pluginPath, settings);
        fit.chat = sim::state().chatLines;
        if (settings) fit.settingsEntries = started.settingsEntries();
        if (fit.settingsEntries == 0) return fit;
        fit.given = started.layout();
        FitOutcome outcome = fitLayout(started.inspection(), fit.given, started.showTime(), request);
        if (!outcome.layout) {
            fit.refusal = outcome.refusal;
            return fit;
        }
        fitted = outcome.layout;
    }
    for (;;) {
        const std::string bytes = savedSettings(settings, *fitted, std::nullopt);
        StartedPlugin started(pluginPath, bytes);
        if (!sameLayout(started.layout(), *fitted)) {
            throw std::runtime_error("the plugin read another layout from the fitted file");
        }
        ElementFinder finder(started.plugin());
        const CheckReport report =
            checkLayout(finder, started.layout(), started.showTime(), request.screens, checkedStates());
        for (const Finding& finding : report.findings) {
            if (finding.fault()) throw std::runtime_error("the fitted layout is not clean: " + findingText(finding));
        }
        const int back = stepBack(finder, *fitted, fit.given, started.showTime(), request);
        if (back < 0) {
            fit.fitted = *fitted;
            fit.bytes = bytes;
            return fit;
        }
        int32_t& value = coordinateOf(*fitted, back);
        value += coordinateOf(fit.given, back) > value ? 1 : -1;
    }
}

std::string movesText(const HudLayout& given, const HudLayout& fitted) {
    std::string text;
    int moved = 0;
    int64_t distance = 0;
    for (int c = 0; c < layoutEntryCount; ++c) {
        const int32_t from = coordinateOf(given, c), to = coordinateOf(fitted, c);
        if (from == to) continue;
        ++moved;
        distance += std::llabs(int64_t{to} - from);
        text += std::string(layoutEntries[c].key) + " " + std::to_string(from) + " -> " + std::to_string(to) + "\n";
    }
    if (moved == 0) return "nothing moved: the layout is clean as it is\n";
    return text + std::to_string(moved) + " of the " + std::to_string(layoutEntryCount) + " coordinates moved, " +
           std::to_string(distance) + " layout units in all\n";
}

}  // namespace check
