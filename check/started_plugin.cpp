#include "check/started_plugin.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "host/windows_api.h"
#include "scenario/game_paths.h"
#include "scenario/simulation.h"
#include "scenario/values.h"
#include "scenario/verbs.h"

namespace check {

namespace {

scenario::RunOptions optionsWith(const std::string& pluginPath) {
    scenario::RunOptions options;
    options.pluginPath = pluginPath;
    return options;
}

void runStep(scenario::Run& run, std::vector<scenario::Word> words) {
    scenario::runStep(run, scenario::Step{std::move(words), std::string()});
}

}  // namespace

StartedPlugin::StartedPlugin(const std::string& pluginPath, const std::optional<std::string>& settings)
    : run(optionsWith(pluginPath), quiet) {
    if (settings) runStep(run, {{"write", false}, {settingsPath, true}, {*settings, true}});
    runStep(run, {{"icons", false}});
    runStep(run, {{"load", false}});
    runStep(run, {{"mainloop", false}});
    if (run.plugin.layout() == nullptr || run.plugin.showTime() == nullptr) {
        scenario::fail("the plugin's layout cannot be reached");
    }
}

int StartedPlugin::settingsEntries() {
    scenario::TraceMuted muted(quiet);
    int held = 0;
    char value[2];
    auto holds = [&](const char* section, const char* key) {
        return GetPrivateProfileStringA(section, key, "", value, sizeof value, settingsPath) > 0;
    };
    for (const LayoutEntry& entry : layoutEntries) held += holds(entry.section, entry.key) ? 1 : 0;
    return held + (holds(clockSection, clockKey) ? 1 : 0);
}

std::string savedSettings(const std::optional<std::string>& file, const HudLayout& layout,
                          std::optional<bool> showTime) {
    namespace fs = std::filesystem;
    scenario::LineSink quiet = [](const std::string&) {};
    scenario::Run run(scenario::RunOptions{}, quiet);
    std::error_code error;
    fs::create_directories(scenario::joinedPath(run.gamePath("SAMPFUNCS")), error);
    bool written = !error;
    if (file) runStep(run, {{"write", false}, {settingsPath, true}, {*file, true}});
    {
        scenario::TraceMuted muted(quiet);
        if (showTime) {
            written = written && WritePrivateProfileStringA(clockSection, clockKey, *showTime ? "1" : "0",
                                                            settingsPath) != FALSE;
        }
        for (const LayoutEntry& entry : layoutEntries) {
            written = written && WritePrivateProfileStringA(entry.section, entry.key,
                                                            std::to_string(layout.*entry.field).c_str(),
                                                            settingsPath) != FALSE;
        }
    }
    if (!written) scenario::fail("cannot write the settings file in the game folder");
    std::ifstream read(scenario::joinedPath(run.gamePath(settingsPath)), std::ios::binary);
    std::ostringstream bytes;
    bytes << read.rdbuf();
    if (!read) scenario::fail("cannot read the settings file back");
    return bytes.str();
}

}  // namespace check
