#include "render/number_text.h"

#include <charconv>

// The same text as "%d" and "%ld" give, without the formatter's cost in
// every frame.
std::string formatInt(int32_t v) {
    char buffer[16];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

std::string formatLong(int32_t v) {
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, static_cast<long>(v)).ptr);
}
