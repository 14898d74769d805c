#include "scenario/words.h"

#include <stdexcept>

#include "sim/trace.h"

namespace scenario {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The escape after a backslash at line[i], appended to text; i moves past it.
void unescape(const std::string& line, size_t& i, std::string& text) {
    char e = line[i++];
    switch (e) {
        case 'n': text += '\n'; return;
        case 'r': text += '\r'; return;
        case 't': text += '\t'; return;
        case '0': text += '\0'; return;
        case '"': text += '"'; return;
        case '\\': text += '\\'; return;
        case 'x': {
            int high = i < line.size() ? hexValue(line[i]) : -1;
            int low = i + 1 < line.size() ? hexValue(line[i + 1]) : -1;
            if (high < 0 || low < 0) throw std::invalid_argument("\\x needs two hex digits");
            text += static_cast<char>(high * 16 + low);
            i += 2;
            return;
        }
        default: {
            // The byte as the trace writes it, never raw.
            std::string shown = sim::quotedBytes(std::string(1, e));
            throw std::invalid_argument("unknown escape \\" + shown.substr(1, shown.size() - 2));
        }
    }
}

// The quoted string starting after the `"` at line[i]; i moves past its end.
std::string quotedWord(const std::string& line, size_t& i) {
    std::string text;
    while (i < line.size()) {
        char d = line[i++];
        if (d == '"') return text;
        if (d != '\\') {
            text += d;
            continue;
        }
        if (i >= line.size()) break;
        unescape(line, i, text);
    }
    throw std::invalid_argument("a quoted string is not closed");
}

}  // namespace

std::vector<Word> splitWords(const std::string& line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '#') break;
        Word word;
        if (c == '"') {
            word.quoted = true;
            ++i;
            word.text = quotedWord(line, i);
        } else {
            while (i < line.size() && !isSpace(line[i])) word.text += line[i++];
        }
        words.push_back(word);
    }
    return words;
}

}  // namespace scenario
