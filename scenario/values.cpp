#include "scenario/values.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "sim/trace.h"

namespace scenario {

namespace {

// The C conversions skip leading white space and stop at a NUL: the number
// must take the word from its first byte to its last.
bool wholeWordTaken(const std::string& word, const char* end) {
    return !word.empty() && !std::isspace(static_cast<unsigned char>(word[0])) && end == word.c_str() + word.size();
}

// A word refused for a value, in English and as the page's JSON.
[[noreturn]] void refuse(const std::string& reason, const char* code, const std::string& what, const std::string& word) {
    throw StepError{reason, std::string("{\"reason\":\"") + code + "\",\"what\":" + jsonBytes(what) +
                                ",\"word\":" + jsonBytes(word) + "}"};
}

}  // namespace

void fail(const std::string& reason) {
    throw StepError{reason, ""};
}

std::string jsonBytes(const std::string& bytes) {
    std::string json = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            json += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", c);
            json += escape;
        }
    }
    return json + "\"";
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
        refuse(what + " must be a whole number, not " + sim::quotedBytes(word), "not-whole", what, word);
    }
    if (value < low || value > high) {
        throw StepError{what + " must be from " + std::to_string(low) + " to " + std::to_string(high) + ", not " +
                            std::to_string(value),
                        "{\"reason\":\"out-of-range\",\"what\":" + jsonBytes(what) + ",\"low\":" + std::to_string(low) +
                            ",\"high\":" + std::to_string(high) + ",\"value\":" + std::to_string(value) + "}"};
    }
    return value;
}

float parseReal(const std::string& word, const std::string& what) {
    char* end = nullptr;
    float value = std::strtof(word.c_str(), &end);
    if (!wholeWordTaken(word, end)) refuse(what + " must be a number, not " + sim::quotedBytes(word), "not-number", what, word);
    return value;
}

bool parseFlag(const std::string& word, const std::string& what) {
    if (word == "1" || word == "true") return true;
    if (word == "0" || word == "false") return false;
    refuse(what + " must be 0 or 1, not " + sim::quotedBytes(word), "not-flag", what, word);
}

}  // namespace scenario
