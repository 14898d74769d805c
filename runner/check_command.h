// `kelvo-sim check` and `kelvo-sim code`: the layout checker and the share
// codes on the command line (docs/check.md).
#pragma once

#include <string>
#include <vector>

#include "scenario/scenario.h"

namespace runner {

// Each takes the words after its name and returns the exit status; throws
// UsageError for a bad command line.
int checkCommand(const std::vector<std::string>& args, const scenario::RunOptions& options);
int codeCommand(const std::vector<std::string>& args, const scenario::RunOptions& options);

std::string checkHelpText();
extern const char* const codeHelpText;

}  // namespace runner
