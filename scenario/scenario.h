// Scenarios: steps that drive the simulated game and the plugin, as text
// files of one step a line or as word lists built by a program.
#pragma once

#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "scenario/words.h"

namespace scenario {

struct RunOptions {
    // The game folder; a fresh temporary one when empty.
    std::string gameDir;
    std::string pluginPath;
    // Relative output paths (snapshots) resolve here; where the run was
    // started when empty.
    std::string outputDir;
    // Called with a step's line number before the step runs, for a caller
    // that shows how far a long run has come.
    std::function<void(int line)> stepStarting;
};

using LineSink = std::function<void(const std::string&)>;

// A malformed step or a step that cannot be carried out. what() is
// "place: reason", or the reason alone when the run failed before any step.
class ScenarioError : public std::runtime_error {
public:
    ScenarioError(const std::string& place, const std::string& reason);
    const std::string& reason() const { return why; }

private:
    std::string why;
};

// A signal that asks the run to stop, set by the runner's signal handler;
// 0 while the run may go on. The run looks at it before each step and each
// pass of a counted step, and then fails that step ("stopped by signal N").
extern volatile std::sig_atomic_t stopSignal;

// What a run that cannot unwind (out of memory) needs to end cleanly: the
// place of the step being carried out ("FILE:LINE", empty before the
// first) and its temporary game folder (empty for one it keeps). Set while
// a run lasts.
struct RunInProgress {
    std::string place;
    std::string temporaryFolder;
};
const RunInProgress& runInProgress();

// Runs the scenario text; every trace line goes to out. Errors are placed
// as FILE:LINE. Throws ScenarioError.
void runScenario(const std::string& text, const std::string& fileName, const RunOptions& options,
                 const LineSink& out);

// Runs steps given as words: no text is split, so no escape applies to a
// word. Errors are placed as ORIGIN:STEP, counting from 1. atStart, when
// given, runs once the run's game is set up, before the first step; atEnd
// after the last step, while the run's game still stands.
void runSteps(const std::vector<std::vector<Word>>& steps, const std::string& origin, const RunOptions& options,
              const LineSink& out, const std::function<void()>& atStart = nullptr,
              const std::function<void()>& atEnd = nullptr);

}  // namespace scenario
