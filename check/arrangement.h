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
// each, with its screen), decided from the boxes of the given layout:
// where the two are apart, the side they are apart on (of two, the one
// with the wider gap in layout units); where they overlap, the side they
// are apart on at most of the others, or, apart nowhere, the side their
// middles lie on, summed in layout units. None where either is not drawn.
std::vector<std::optional<Side>> pairSides(int first, int second, const std::vector<ElementBoxes>& given,
                                           const std::vector<Screen>& screens);

}  // namespace check
