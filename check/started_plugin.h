// The plugin started as in the game, in a game folder of its own, and a
// settings file written as the plugin's own save writes it: what the
// checker, the share codes and the fit run on, in every build.
#pragma once

#include <optional>
#include <string>

#include "layout/hud_layout.h"
#include "plugin/inspection.h"
#include "scenario/run.h"

namespace check {

// The placeholder icons, the settings file when one is given, and the
// plugin (the built one when pluginPath is empty) loaded and started by one
// pass of the main loop. Throws scenario::StepError and
// scenario::ScenarioError when the plugin cannot be loaded or reached.
class StartedPlugin {
public:
    StartedPlugin(const std::string& pluginPath, const std::optional<std::string>& settings);
    // How many of the 26 coordinates and the clock the settings file in
    // the game folder holds, empty or not as the profile functions read it.
    int settingsEntries();
    const HudLayout& layout() const { return *run.plugin.layout(); }
    bool showTime() const { return *run.plugin.showTime(); }
    const scenario::PluginSession& plugin() const { return run.plugin; }
    PluginInspection inspection() const { return {run.plugin.layout(), run.plugin.showTime(), run.plugin.moveMode()}; }

private:
    scenario::LineSink quiet = [](const std::string&) {};
    scenario::Run run;
};

// The settings file as the plugin's own save leaves it: `file` (none: no
// file yet) in a game folder of its own, the clock's entry written first
// when one is given, then the 26 coordinates, through the profile
// functions. Throws scenario::StepError when the file cannot be written.
std::string savedSettings(const std::optional<std::string>& file, const HudLayout& layout,
                          std::optional<bool> showTime);

}  // namespace check
