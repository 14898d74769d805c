// `kelvo-sim preview`: one picture of a settings file.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runner/command_line.h"

namespace runner {

// Draws the frame and writes the PNG; returns the exit status. Throws
// UsageError for a settings file, icon folder or output it cannot use.
int preview(const PreviewRequest& request, const scenario::RunOptions& options);

// The icons of an --icons folder, read and checked as the game's host will
// load them: name and bytes. Throws UsageError for one refused.
std::vector<std::pair<std::string, std::string>> readIconFolder(const std::string& folder);

}  // namespace runner
