// Scenarios: text files of steps that drive the simulated game and the
// plugin, one step a line.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace runner {

struct RunOptions {
    // The game folder; a fresh temporary one when empty.
    std::string gameDir;
    std::string pluginPath;
    // Relative output paths (snapshots) resolve here.
    std::string outputDir;
};

// A malformed step or a step that cannot be carried out; the message names
// the file and the line.
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs the scenario; every trace line goes to out. Throws ScenarioError.
void runScenario(const std::string& text, const std::string& fileName, const RunOptions& options,
                 const std::function<void(const std::string&)>& out);

// Splits one step into words: bare words and quoted strings with C escapes.
// Throws std::invalid_argument on an unterminated string or a bad escape.
struct Word {
    std::string text;
    bool quoted = false;
};
std::vector<Word> splitWords(const std::string& line);

}  // namespace runner
