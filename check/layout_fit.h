// The fit: the layout nearest to a given one (the least movement in layout
// units over the 26 coordinates) that the checker finds clean at every
// screen asked for in its three states, with the elements kept in their
// arrangement (check/arrangement.h) and the kept ones where they are. Its
// boxes are the plugin's, watched (check/element_motion.h); the program
// they make is solved exactly (check/ladder_program.h). docs/check.md has
// the argument.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "check/element_boxes.h"
#include "check/fit_refusal.h"

namespace check {

// How far a fit has come, in steps of about the same cost, of all it will
// take at most: each screen in each state watched twice, then each
// coordinate tried a unit back.
using FitProgress = std::function<void(int done, int total)>;

struct FitRequest {
    std::vector<Screen> screens;
    // The elements that do not move.
    std::array<bool, elementCount> kept{};
    // Told after each step; none when empty.
    FitProgress progress;
};

// The steps a fit of the request takes at most.
int fitSteps(const FitRequest& request);

// The fitted layout, or why there is none.
struct FitOutcome {
    std::optional<HudLayout> layout;
    FitRefusal refusal;
};

// Throws what ElementProbe throws.
FitOutcome fitLayout(const PluginInspection& plugin, const HudLayout& given, bool showTime, const FitRequest& request);

// The first coordinate, in the settings' order, of `layout` that can move
// one unit back towards `given` and leave the checker finding no fault at
// the screens in its three states; -1 when none can. Each coordinate tried
// is a step of the request's progress, past its watching.
int stepBack(ElementFinder& finder, const HudLayout& layout, const HudLayout& given, bool showTime,
             const FitRequest& request);

}  // namespace check
