#include "sim/trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sim {

namespace {
std::function<void(const std::string&)> traceSink;
}

void setTraceSink(std::function<void(const std::string&)> sink) {
    traceSink = std::move(sink);
}

void emitLine(const std::string& line) {
    if (traceSink) traceSink(line);
}

std::string quotedBytes(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

std::string quoted(const char* text) {
    return text == nullptr ? std::string("null") : quotedBytes(text);
}

std::string colour(uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(argb));
    return text;
}

template <typename T>
static std::string shortest(T v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

std::string number(double v) { return shortest(v); }
std::string number(float v) { return shortest(v); }
std::string boolean(bool v) { return v ? "true" : "false"; }

Call::Call(const char* name) : line(name) { line += '('; }

Call& Call::arg(const std::string& text) {
    if (!firstArg) line += ", ";
    firstArg = false;
    line += text;
    return *this;
}

Call& Call::arg(int v) { return arg(std::to_string(v)); }
Call& Call::arg(unsigned v) { return arg(std::to_string(v)); }
Call& Call::arg(long v) { return arg(std::to_string(v)); }
Call& Call::arg(bool v) { return arg(boolean(v)); }
Call& Call::arg(double v) { return arg(number(v)); }
Call& Call::arg(float v) { return arg(number(v)); }

void Call::returns(const std::string& result) {
    emitLine(line + ") -> " + result);
}

void Call::done() {
    emitLine(line + ")");
}

}  // namespace sim
