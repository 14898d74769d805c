// The text trace of every call the plugin makes to the host and to the
// platform, one line a call, in call order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sim {

// Where finished lines go; the runner prints them or collects them.
void setTraceSink(std::function<void(const std::string&)> sink);
void emitLine(const std::string& line);

// Value texts shared by every trace line.
std::string quoted(const char* text);  // "..." with C escapes, or null
std::string quotedBytes(const std::string& bytes);
std::string colour(uint32_t argb);     // 0xAARRGGBB
std::string number(double v);          // shortest round-trip decimal
std::string number(float v);
std::string boolean(bool v);

// Builds one line: Owner::operation(arg, arg) -> result.
class Call {
public:
    explicit Call(const char* name);
    Call& arg(const std::string& text);
    Call& arg(int v);
    Call& arg(unsigned v);
    Call& arg(long v);
    Call& arg(bool v);
    Call& arg(double v);
    Call& arg(float v);
    // Emits with " -> result"; results of several values are joined by ", ".
    void returns(const std::string& result);
    void done();

private:
    std::string line;
    bool firstArg = true;
};

}  // namespace sim
