#include "sim/trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {
std::function<void(const std::string&)> traceSink;
std::function<void(const TraceCall&)> callSink;
bool silenced = false;
}

TraceSilenced::TraceSilenced() : before(silenced) {
    silenced = true;
}

TraceSilenced::~TraceSilenced() {
    silenced = before;
}

void setTraceSink(std::function<void(const std::string&)> sink) {
    traceSink = std::move(sink);
}

void setCallSink(std::function<void(const TraceCall&)> sink) {
    callSink = std::move(sink);
}

void emitLine(const std::string& line) {
    if (traceSink && !silenced) traceSink(line);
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

static double parsed(const char* text, double) { return std::strtod(text, nullptr); }
static float parsed(const char* text, float) { return std::strtof(text, nullptr); }

// The shortest digits that read back as v, printed as the shorter of the
// fixed and the scientific form (fixed on a tie): the text std::to_chars
// gives, which not every C++ library has for floating point.
template <typename T>
static std::string shortest(T v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char text[64];
    std::string digits;
    int exponent = 0;
    for (int precision = 0; digits.empty(); ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(v));
        char* mark = std::strchr(text, 'e');
        exponent = static_cast<int>(std::strtol(mark + 1, nullptr, 10));
        std::string mantissa(text + (text[0] == '-' ? 1 : 0), mark);
        mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
        // Next to a power of two the value may read back from the digits
        // one above the nearest ones only.
        for (int step : {0, 1}) {
            std::string candidate = mantissa;
            if (step == 1) {
                size_t i = candidate.size();
                while (i > 0 && candidate[i - 1] == '9') candidate[--i] = '0';
                if (i == 0) break;
                ++candidate[i - 1];
            }
            std::snprintf(text, sizeof text, "%s%se%d", std::signbit(v) ? "-" : "", candidate.c_str(),
                          exponent - static_cast<int>(candidate.size()) + 1);
            if (parsed(text, v) == v) {
                digits = candidate;
                break;
            }
        }
    }
    std::string sign = std::signbit(v) ? "-" : "";
    int count = static_cast<int>(digits.size());
    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<size_t>(-exponent) - 1, '0') + digits;
    } else if (exponent + 1 >= count) {
        // A whole number prints all its digits exactly, as printf's %.0f;
        // the largest double has 309.
        char whole[320];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(v)));
        fixed = whole;
    } else {
        size_t point = static_cast<size_t>(exponent) + 1;
        fixed = digits.substr(0, point) + "." + digits.substr(point);
    }
    std::snprintf(text, sizeof text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    std::string scientific = digits.substr(0, 1) + (count > 1 ? "." : "") + digits.substr(1) + text;
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::string number(double v) { return shortest(v); }
std::string number(float v) { return shortest(v); }
std::string boolean(bool v) { return v ? "true" : "false"; }

Call::Call(const char* name) : active(!silenced) {
    if (!active) return;
    std::string full = name;
    size_t colons = full.find("::");
    if (colons == std::string::npos) {
        call.operation = full;
    } else {
        call.owner = full.substr(0, colons);
        call.operation = full.substr(colons + 2);
    }
}

Call& Call::arg(const std::string& text) {
    if (active) call.arguments.push_back(text);
    return *this;
}

Call& Call::arg(int v) { return active ? arg(std::to_string(v)) : *this; }
Call& Call::arg(unsigned v) { return active ? arg(std::to_string(v)) : *this; }
Call& Call::arg(long v) { return active ? arg(std::to_string(v)) : *this; }
Call& Call::arg(bool v) { return active ? arg(boolean(v)) : *this; }
Call& Call::arg(double v) { return active ? arg(number(v)) : *this; }
Call& Call::arg(float v) { return active ? arg(number(v)) : *this; }

void Call::emit(const std::string& result) {
    if (!active) return;
    call.result = result;
    call.text = call.owner.empty() ? call.operation : call.owner + "::" + call.operation;
    call.text += '(';
    for (size_t i = 0; i < call.arguments.size(); ++i) {
        if (i > 0) call.text += ", ";
        call.text += call.arguments[i];
    }
    call.text += ')';
    if (!result.empty()) call.text += " -> " + result;
    if (callSink) callSink(call);
    emitLine(call.text);
}

void Call::returns(const std::string& result) {
    emit(result);
}

void Call::done() {
    emit(std::string());
}

}  // namespace sim
