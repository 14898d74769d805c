// The values of scenario steps: whole numbers, floats and flags, and the
// error a step raises, as words are shown in messages.
#pragma once

#include <string>

namespace scenario {

// A step's error without its place; the run adds the file and the line.
// A value refused also gives its reason's code and values as JSON, for
// Kelvo Studio to say in its own words; empty for any other error.
struct StepError {
    std::string reason;
    std::string json;
};

[[noreturn]] void fail(const std::string& reason);

// A JSON string of the bytes, each byte the character of its number (a
// text's Windows-1251 bytes reach the page as they are).
std::string jsonBytes(const std::string& bytes);

// A word of the scenario inside a message, escaped as the trace escapes
// bytes and in single quotes: 'fly'.
std::string named(const std::string& word);

// The whole word, in decimal, from low to high; `what` names it in errors.
// Their JSON: {"reason": "not-whole", "what", "word"}, {"reason":
// "out-of-range", "what", "low", "high", "value"}, {"reason":
// "not-number", "what", "word"}, {"reason": "not-flag", "what", "word"}.
long long parseWhole(const std::string& word, long long low, long long high, const std::string& what);
// The whole word as a float; nan and inf are numbers too.
float parseReal(const std::string& word, const std::string& what);
// 0, 1, false or true.
bool parseFlag(const std::string& word, const std::string& what);

}  // namespace scenario
