// The steps of the scenario language: one table of verbs, read by the run
// and compared with docs/scenarios.md by the tests.
#pragma once

#include <cstddef>
#include <vector>

namespace scenario {

struct Run;
struct Step;

struct Verb {
    const char* name;
    // The second word that picks this form (`profile read`), or null.
    const char* form;
    // How many values follow the verb (and its form word).
    size_t fewest;
    size_t most;
    void (*handler)(Run&, const Step&);
    // The step as the documentation writes it, and what it does.
    const char* usage;
    const char* meaning;
};

const std::vector<Verb>& verbTable();

// Carries out one step with its verb's handler; fails the step for an
// unknown verb or a wrong number of values.
void runStep(Run& run, const Step& step);

}  // namespace scenario
