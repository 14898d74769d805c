// How each element's box moves with its anchor at one screen in one state,
// watched through an ElementProbe: the values of each coordinate that keep
// the box on the screen, and the box's edges at every value of a range.
// The watch takes each box's left and right edges to follow its X alone
// and its top and bottom its Y alone, as the plugin draws; whatever is
// made of it goes back to the checker.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "check/element_boxes.h"

namespace check {

// The anchors the watch looks at lie this far from 0 at most, in layout
// units: the 640 x 448 canvas more than a thousand times over.
inline constexpr int32_t farthestAnchor = 1 << 20;

// Whole values from low to high; empty when low > high.
struct ValueRange {
    int32_t low = -farthestAnchor;
    int32_t high = farthestAnchor;
    bool empty() const { return low > high; }
};

// The coordinate's element's box along the coordinate's axis: its left
// and right edges for an X, its top and bottom for a Y. (Windows' headers
// take the words near and far.)
struct Span {
    int32_t start = 0;
    int32_t end = 0;
};
Span spanOf(const Box& box, int coordinate);

struct ScreenPlaces {
    // The elements' boxes at the layout.
    ElementBoxes boxes{};
    // Each coordinate's values that keep its element's box within the
    // screen along the coordinate's axis; the whole range for an element
    // the state does not draw.
    std::array<ValueRange, layoutEntryCount> onScreen{};
};
ScreenPlaces screenPlaces(const PluginInspection& plugin, const HudLayout& layout, bool showTime, Screen screen,
                          const GameState& state);

// Each coordinate's span at each value from first to last, one frame a
// value with every coordinate at it; none for an element the state does
// not draw.
struct SpanTable {
    int32_t first = 0;
    std::array<std::vector<Span>, layoutEntryCount> spans{};
    const Span& at(int coordinate, int64_t value) const { return spans[coordinate][static_cast<size_t>(value - first)]; }
};
SpanTable watchedSpans(const PluginInspection& plugin, const HudLayout& layout, bool showTime, Screen screen,
                       const GameState& state, int32_t first, int32_t last);

}  // namespace check
