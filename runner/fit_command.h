// `kelvo-sim fit`: the layout nearest to a settings file's that the checker
// finds clean at every screen asked for, written as a settings file
// (docs/check.md).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/layout_fit.h"
#include "scenario/scenario.h"

namespace runner {

// Takes the words after `fit` and returns the exit status; throws
// UsageError for a bad command line.
int fitCommand(const std::vector<std::string>& args, const scenario::RunOptions& options);

std::string fitHelpText();

// Fits the settings file (none: the built-in layout) for `command`, prints
// what moved and writes the new file to output; 1, with the reason on
// standard error and nothing written, when no layout fits or the run
// fails. What the plugin said of a user's file goes to standard error.
// `fit` and `code --decode --fit` both end here.
int fitAndWrite(const char* command, const std::string& pluginPath, const std::optional<std::string>& settings,
                bool usersFile, const check::FitRequest& request, const std::string& output);

}  // namespace runner
