// The values of scenario steps: whole numbers, floats and flags, and the
// error a step raises, as words are shown in messages.
#pragma once

#include <string>

namespace scenario {

// A step's error without its place; the run adds the file and the line.
struct StepError {
    std::string reason;
};

[[noreturn]] void fail(const std::string& reason);

// A word of the scenario inside a message, escaped as the trace escapes
// bytes and in single quotes: 'fly'.
std::string named(const std::string& word);

// The whole word, in decimal, from low to high; `what` names it in errors.
long long parseWhole(const std::string& word, long long low, long long high, const std::string& what);
// The whole word as a float; nan and inf are numbers too.
float parseReal(const std::string& word, const std::string& what);
// 0, 1, false or true.
bool parseFlag(const std::string& word, const std::string& what);

}  // namespace scenario
