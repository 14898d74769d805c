// kelvo-sim's command line: what it asks for, read from the arguments.
#pragma once

#include <string>
#include <vector>

#include "scenario/scenario.h"

namespace runner {

// A command line that cannot be carried out: kelvo-sim says why and exits 2.
struct UsageError {
    std::string reason;
};

struct PreviewRequest {
    std::string settings;  // none: the built-in layout
    std::string icons;     // none: the placeholder icons
    std::string output = "kelvo-preview.png";
    int width = 1920;
    int height = 1080;
};

enum class Action { run, preview, help, previewHelp, version };

struct Invocation {
    Action action = Action::run;
    std::string scenario;
    RunOptions options;
    PreviewRequest preview;
};

// Throws UsageError for an unknown option, an option without its value, a
// bad screen or a missing scenario.
Invocation readCommandLine(const std::vector<std::string>& args);

extern const char* const usageText;
extern const char* const helpText;
extern const char* const previewHelpText;

}  // namespace runner
