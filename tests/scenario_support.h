// Runs scenario text in this process and hands back the trace.
#pragma once

#include <string>
#include <vector>

#include "sim/trace.h"

namespace testing_support {

// Every line of a run as data: a host call with its owner, operation,
// arguments and result, or a line of the runner's own (">> frame 1",
// "<< true", "## layout ...") with only its text.
using Trace = std::vector<sim::TraceCall>;
Trace runCalls(const std::string& scenario);
// The lines after the first line whose text is from, up to the next ">> " line.
Trace sectionOf(const Trace& trace, const std::string& from);
// The calls of one operation ("DrawBorderedBox", "GetCursorPos"), in order.
Trace callsOf(const Trace& trace, const std::string& operation);
// The calls that draw or print: SFRender's drawing and stFontInfo::Print.
Trace draws(const Trace& trace);
// The lines' texts, for comparing with the printed trace.
std::vector<std::string> texts(const Trace& trace);
// One argument of a call as a number; a missing or text argument fails the test.
int intArgument(const sim::TraceCall& call, size_t index);

// Every output line of the run. A scenario error fails the calling test.
// Snapshots go below outputDir (the current folder when empty).
std::vector<std::string> runTrace(const std::string& scenario, const std::string& outputDir = "");
// The run's error message, or "" when it ran through.
std::string runError(const std::string& scenario);

// The lines that start with prefix, in order.
std::vector<std::string> linesStarting(const std::vector<std::string>& lines, const std::string& prefix);
// The lines between the first line equal to from and the next line that
// starts with ">> " (or the end).
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& from);
// Lines that are host calls (neither ">>", "<<" nor "##").
std::vector<std::string> calls(const std::vector<std::string>& lines);
std::string joined(const std::vector<std::string>& lines);
// One field of a "## layout" line, such as shadowPanelX or showTime; "?" when absent.
std::string layoutField(const std::string& layout, const std::string& key);

// A settings file with every entry at its built-in value and time=1.
std::string defaultSettings();
// A scenario line that writes the settings file.
std::string writeSettings(const std::string& text);
std::string readSourceFile(const std::string& relativePath);

}  // namespace testing_support
