// A scenario line as words: bare words and quoted strings with C escapes.
#pragma once

#include <string>
#include <vector>

namespace scenario {

struct Word {
    std::string text;
    bool quoted = false;
};

// Splits one step into words; `#` outside a string ends the line. Throws
// std::invalid_argument on an unterminated string or a bad escape.
std::vector<Word> splitWords(const std::string& line);

}  // namespace scenario
