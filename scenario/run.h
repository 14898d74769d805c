// One run of a scenario: what its steps act on, held for as long as the
// run lasts and given back in reverse order by the members' destructors.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "scenario/game_folder.h"
#include "scenario/plugin_session.h"
#include "scenario/scenario.h"
#include "scenario/simulation.h"

namespace scenario {

struct Step {
    std::vector<Word> words;
    // The text after the verb, as typed: what `chat` sends.
    std::string rest;
};

struct Run {
    Run(const RunOptions& options, const LineSink& out);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    void print(const std::string& line) const { out(line); }
    // A scenario's path inside the game folder; fails the step otherwise.
    platform::PathBeneath gamePath(const std::string& path) const;
    // Where a picture goes: beneath the output folder.
    platform::PathBeneath outputPath(const std::string& path) const;

    RunOptions options;
    const LineSink& out;
    // Declared in the order of making; the plugin goes first at the end.
    GameFolder folder;
    Simulation simulation;
    CurrentFolder current;
    PluginSession plugin;
};

// Fails the step when a signal asked the run to stop.
void stopIfAsked();

}  // namespace scenario
