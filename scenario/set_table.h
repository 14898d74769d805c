// The values a scenario sets with `set NAME VALUE...`: one table, read by
// the step and compared with docs/scenarios.md by the tests.
#pragma once

#include <string>
#include <vector>

#include "scenario/words.h"
#include "sim/host_state.h"

namespace scenario {

enum class SetParser {
    flag,         // 0 or 1 (false, true)
    whole,        // a whole number from low to high
    real,         // a float, nan and inf included
    text,         // any word; a bare null means absent
    point,        // two whole numbers from low to high
    pointOrNone,  // a point, or the bare word none
};

// What the parser read, for the entry's store function.
struct SetValue {
    bool flag = false;
    long long whole = 0;
    long long second = 0;
    float real = 0.0f;
    std::string text;
    bool none = false;
};

struct SetName {
    const char* name;
    SetParser parser;
    long long low;
    long long high;
    // As a scenario writes it; what a fresh game has.
    const char* builtIn;
    const char* meaning;
    // The host's own values have a store function; the game's values
    // (sim/game_values.h) are stored in their field of HostState::game.
    void (*store)(sim::HostState&, const SetValue&);
    const sim::GameValue* gameValue;
};

const std::vector<SetName>& setTable();

// Carries out `set NAME VALUE...`; words include the verb. Fails the step
// for an unknown name or a bad value.
void setStep(const std::vector<Word>& words);

}  // namespace scenario
