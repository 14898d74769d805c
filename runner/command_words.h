// What the commands after kelvo-sim's first word (check, code, fit) share:
// an option's value, the plugin's path, the settings file, and how a run
// that fails ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runner {

// The word after args[i], which i then points at. Throws UsageError when
// there is none or it is empty: "OPTION needs NEEDS".
std::string valueOf(const std::vector<std::string>& args, size_t& i, const std::string& needs);
// Throws UsageError when the path cannot be made absolute.
std::string pluginPathOf(const std::string& path);
// The named settings file's bytes, none when no file is named; throws
// UsageError for one that cannot be read or is too large.
std::optional<std::string> settingsOf(const std::string& path);
// The run's failures (a plugin that cannot be loaded or watched): the
// reason on standard error after what is written so far; returns 1.
int runFailed(const char* command, const std::string& reason);
// Called in a catch (...): the failure being handled, if a run's (a step's,
// a scenario's or the host's), ended as runFailed ends it; any other
// goes on up.
int runFailedNow(const char* command);

}  // namespace runner
