// Runs scenario text in this process and hands back the trace.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Every output line of the run. A scenario error fails the calling test.
std::vector<std::string> runTrace(const std::string& scenario);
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
