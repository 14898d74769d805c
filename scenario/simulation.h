// The simulated game of one run: fresh at the start, its trace going to the
// run's output, and fresh again, with no output, when the run ends.
#pragma once

#include <functional>
#include <string>

namespace scenario {

using LineSink = std::function<void(const std::string&)>;

class Simulation {
public:
    // Throws ScenarioError when the game's memory cannot be mapped.
    explicit Simulation(const LineSink& out);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;
};

// The runner's own calls of host functions stay out of the trace while one
// of these lives.
class TraceMuted {
public:
    explicit TraceMuted(const LineSink& out);
    ~TraceMuted();
    TraceMuted(const TraceMuted&) = delete;
    TraceMuted& operator=(const TraceMuted&) = delete;

private:
    const LineSink& out;
};

}  // namespace scenario
