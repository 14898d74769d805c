// kelvo-sim's command line: what it asks for, read from the arguments.
#pragma once

#include <string>
#include <vector>

#include "check/element_boxes.h"
#include "scenario/scenario.h"

namespace runner {

// A command line that cannot be carried out: kelvo-sim says why and exits 2.
struct UsageError {
    std::string reason;
};

struct PreviewRequest {
    std::string settings;  // none: the built-in layout
    std::string icons;     // none: the placeholder icons
    std::string pack;      // none: --settings and --icons
    std::string output = "kelvo-preview.png";
    int width = 1920;
    int height = 1080;
    std::string background;  // none: the sky and ground
};

enum class Action { run, preview, help, previewHelp, version, check, code, fit, pack };

struct Invocation {
    Action action = Action::run;
    std::string scenario;
    scenario::RunOptions options;
    PreviewRequest preview;
    // The words after `check`, `code`, `fit` or `pack`, which their
    // runner/*_command.cpp read.
    std::vector<std::string> commandWords;
};

// The screen of a --screen option; throws UsageError for a text that names
// none.
check::Screen screenOption(const std::string& text);

// Throws UsageError for an unknown option, an option without its value, a
// bad screen or a missing scenario.
Invocation readCommandLine(const std::vector<std::string>& args);

extern const char* const usageText;
extern const char* const helpText;
extern const char* const previewHelpText;

}  // namespace runner
