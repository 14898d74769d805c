// The text trace of every call the plugin makes to the host and to the
// platform, one line a call, in call order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sim {

// One traced call as data, for tests that read the trace.
struct TraceCall {
    std::string text;                    // the line as printed
    std::string owner;                   // "SFRender"; empty for a Windows function
    std::string operation;               // "DrawBox"
    std::vector<std::string> arguments;  // each as printed
    std::string result;                  // after " -> "; empty when the call has none
};

// Where finished lines go; the runner prints them or collects them.
void setTraceSink(std::function<void(const std::string&)> sink);
// Where each call also goes as data, just before its line.
void setCallSink(std::function<void(const TraceCall&)> sink);
void emitLine(const std::string& line);

// While one of these lives no call is traced nor handed to the call sink,
// and building a call's line costs nothing: the host measuring frames of its
// own (sim::measureFrame) calls the plugin thousands of times.
class TraceSilenced {
public:
    TraceSilenced();
    ~TraceSilenced();
    TraceSilenced(const TraceSilenced&) = delete;
    TraceSilenced& operator=(const TraceSilenced&) = delete;

private:
    bool before;
};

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
    void emit(const std::string& result);

    // False while the trace is silenced: the call is then neither built nor emitted.
    bool active;
    TraceCall call;
};

}  // namespace sim
