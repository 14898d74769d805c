#include "scenario/run.h"

#include <sstream>
#include <stdexcept>

#include "scenario/game_paths.h"
#include "scenario/values.h"
#include "scenario/verbs.h"
#include "sim/trace.h"

namespace fs = std::filesystem;

namespace scenario {

volatile std::sig_atomic_t stopSignal = 0;

namespace {

RunInProgress inProgress;

// The text after the first word of the line.
std::string restOfLine(const std::string& line, const std::string& verb) {
    size_t start = line.find_first_not_of(" \t", line.find(verb) + verb.size());
    return start == std::string::npos ? std::string() : line.substr(start);
}

std::string joinedAfterVerb(const std::vector<Word>& words) {
    std::string text;
    for (size_t i = 1; i < words.size(); ++i) text += (i > 1 ? " " : "") + words[i].text;
    return text;
}

void runOne(Run& run, const Step& step, const std::string& place) {
    inProgress.place = place;
    try {
        stopIfAsked();
        runStep(run, step);
    } catch (const StepError& e) {
        throw ScenarioError(place, e.reason);
    }
}

}  // namespace

const RunInProgress& runInProgress() {
    return inProgress;
}

void stopIfAsked() {
    if (stopSignal != 0) fail("stopped by signal " + std::to_string(stopSignal));
}

ScenarioError::ScenarioError(const std::string& place, const std::string& reason)
    : std::runtime_error(place.empty() ? reason : place + ": " + reason), why(reason) {}

Run::Run(const RunOptions& options, const LineSink& out)
    : options(options), out(out), folder(options.gameDir), simulation(out), current(folder.root()) {
    inProgress = RunInProgress{"", options.gameDir.empty() ? folder.root().string() : ""};
}

Run::~Run() {
    inProgress = RunInProgress();
}

platform::PathBeneath Run::gamePath(const std::string& path) const {
    return scenario::gamePath(folder.root(), path);
}

// Scenario files travel, so a snapshot may only write below the output
// folder, and only a picture.
platform::PathBeneath Run::outputPath(const std::string& path) const {
    return snapshotPath(options.outputDir.empty() ? current.previous() : fs::path(options.outputDir), path);
}

void runScenario(const std::string& text, const std::string& fileName, const RunOptions& options,
                 const LineSink& out) {
    Run run(options, out);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A file saved with CRLF line ends: the CR is no part of the step.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string place = fileName + ":" + std::to_string(number);
        Step step;
        try {
            step.words = splitWords(line);
        } catch (const std::invalid_argument& e) {
            throw ScenarioError(place, e.what());
        }
        if (step.words.empty()) continue;
        step.rest = restOfLine(line, step.words[0].text);
        if (options.stepStarting) options.stepStarting(number);
        runOne(run, step, place);
    }
}

void runSteps(const std::vector<std::vector<Word>>& steps, const std::string& origin, const RunOptions& options,
              const LineSink& out, const std::function<void()>& atStart,
              const std::function<void()>& atEnd) {
    Run run(options, out);
    if (atStart) atStart();
    int number = 0;
    for (const std::vector<Word>& words : steps) {
        ++number;
        if (words.empty()) continue;
        runOne(run, Step{words, joinedAfterVerb(words)}, origin + ":" + std::to_string(number));
    }
    if (atEnd) atEnd();
}

}  // namespace scenario
