#include "scenario/values.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "sim/trace.h"

namespace scenario {

namespace {

// The C conversions skip leading white space and stop at a NUL: the number
// must take the word from its first byte to its last.
bool wholeWordTaken(const std::string& word, const char* end) {
    return !word.empty() && !std::isspace(static_cast<unsigned char>(word[0])) && end == word.c_str() + word.size();
}

}  // namespace

void fail(const std::string& reason) {
    throw StepError{reason};
}

std::string named(const std::string& word) {
    // The trace's quoting, in single quotes.
    std::string shown = sim::quotedBytes(word);
    shown.front() = '\'';
    shown.back() = '\'';
    return shown;
}

long long parseWhole(const std::string& word, long long low, long long high, const std::string& what) {
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(word.c_str(), &end, 10);
    if (!wholeWordTaken(word, end) || errno == ERANGE) {
        fail(what + " must be a whole number, not " + sim::quotedBytes(word));
    }
    if (value < low || value > high) {
        fail(what + " must be from " + std::to_string(low) + " to " + std::to_string(high) + ", not " +
             std::to_string(value));
    }
    return value;
}

float parseReal(const std::string& word, const std::string& what) {
    char* end = nullptr;
    float value = std::strtof(word.c_str(), &end);
    if (!wholeWordTaken(word, end)) fail(what + " must be a number, not " + sim::quotedBytes(word));
    return value;
}

bool parseFlag(const std::string& word, const std::string& what) {
    if (word == "1" || word == "true") return true;
    if (word == "0" || word == "false") return false;
    fail(what + " must be 0 or 1, not " + sim::quotedBytes(word));
}

}  // namespace scenario
