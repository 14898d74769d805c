// The arrangement the fit keeps: for two elements, at each screen and
// state, the side of the first on which the second stays (docs/check.md).
#pragma once

#include <optional>
#include <vector>

#include "check/element_boxes.h"

namespace check {

// Where the second element is of the first.
enum class Side { right, below, left, above };

// The side at each screen and state the boxes are of (one set of boxes
// each, with its screen), decided from the given layout: where the two are
// apart, the side they are apart on (of two, the one with the wider gap in
// layout units); where they overlap, the side they are apart on at most of
// the others, or, apart nowhere, the side their anchors lie on (along the
// axis where the anchors are further apart, in layout units; to the right
// where they are the same). None where either is not drawn.
std::vector<std::optional<Side>> pairSides(int first, int second, const HudLayout& given,
                                           const std::vector<ElementBoxes>& boxes, const std::vector<Screen>& screens);

}  // namespace check
