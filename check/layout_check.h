// The layout checker: a layout over a list of screens and game states, the
// elements off the screen, the elements over one another, and as notes the
// elements reaching outside the shadow panel.
#pragma once

#include <string>
#include <vector>

#include "check/element_boxes.h"

namespace check {

// 640x448 (the layout's own canvas) to 3840x2160, ultra-wide ones too.
const std::vector<Screen>& listedScreens();
// "typical" (what `kelvo-sim preview` shows), "widest" and "bare".
const std::vector<GameState>& checkedStates();
// The state of that name, or null.
const GameState* stateNamed(const std::string& name);

enum class FindingKind {
    offScreen,        // wholly outside the screen
    partlyOffScreen,  // reaching past one edge or more
    overlap,          // two elements drawn over one another
    outsidePanel,     // a note: reaching outside the shadow panel
};

// How far a box reaches past each edge of another, in pixels.
struct Past {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct Finding {
    FindingKind kind;
    Screen screen;
    std::string state;
    int element;
    int other;  // the second element of an overlap, the panel of a note; -1 otherwise
    Box box;
    Box otherBox;
    Box area;   // an overlap's common part, on the screen
    Past past;  // past the screen's edges, or the panel's
    bool fault() const { return kind != FindingKind::outsidePanel; }
};

struct CheckReport {
    std::vector<Screen> screens;
    std::vector<std::string> states;
    std::vector<Finding> findings;
    // The first listed screen from which on (it and every later one) the
    // layout has no fault; screens.size() when even the last one has.
    size_t cleanFrom = 0;
    int faults = 0;
    int notes = 0;
    // How many of the layout's entries (the 26 coordinates and the clock)
    // the settings file checked holds; -1 when no file was given. A file
    // holding none leaves the built-in layout, which is then what was
    // checked: a typo or the wrong file, which the report says.
    int settingsEntries = -1;
};

// One problem across screens and states: the findings of one kind for the
// same elements, past the same edges.
struct FindingGroup {
    FindingKind kind;
    int element;
    int other;
    // Which edges the box reaches past: left, top, right, bottom.
    bool edges[4];
    std::vector<Screen> screens;      // in the report's order
    std::vector<std::string> states;  // in the report's order
    std::vector<int> members;         // the findings it holds, by their place in the report
    bool fault() const { return kind != FindingKind::outsidePanel; }
};

// The report's findings as problems, worst first: faults before notes,
// then the one found at the most screens and states.
std::vector<FindingGroup> groupFindings(const CheckReport& report);
// A problem as one sentence: "time is partly off the screen past the right
// edge at 640x448 to 800x600 (typical, widest)".
std::string groupText(const FindingGroup& group, const CheckReport& report);

// Throws what ElementFinder::boxes throws.
CheckReport checkLayout(ElementFinder& finder, const HudLayout& layout, bool showTime,
                        const std::vector<Screen>& screens, const std::vector<GameState>& states);

// One line a finding, as `kelvo-sim check` prints it, without a newline.
std::string findingText(const Finding& finding);
// The summary line: from which listed screen up the layout is clean.
std::string summaryText(const CheckReport& report);
// Every finding's line, a line when the settings file holds none of the
// layout's entries, then the summary, each ended by a newline.
std::string reportText(const CheckReport& report);
// One line a problem, the settings line, then the summary.
std::string reportSummaryText(const CheckReport& report);
// The same as JSON (docs/check.md), ended by a newline.
std::string reportJson(const CheckReport& report);
// The elements' boxes on one screen in one state as JSON, by name; null
// for an element not drawn.
std::string boxesJson(const ElementBoxes& boxes, Screen screen, const std::string& state);

}  // namespace check
