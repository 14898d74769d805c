// `kelvo-sim preview`: one picture of a settings file.
#pragma once

#include "runner/command_line.h"

namespace runner {

// Draws the frame and writes the PNG; returns the exit status. Throws
// UsageError for a settings file, icon folder or output it cannot use.
int preview(const PreviewRequest& request, const scenario::RunOptions& options);

}  // namespace runner
