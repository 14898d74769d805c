#include "check/element_motion.h"

#include <stdexcept>
#include <string>

namespace check {

namespace {

bool isX(int coordinate) {
    return coordinate % 2 == 0;
}

// For every coordinate at once, one frame a step with each coordinate at
// the middle of its own interval: the first value from which `holds` holds
// on up to farthestAnchor (farthestAnchor + 1 where it never does), or
// with `downwards` the last value up to which it holds from
// -farthestAnchor (-farthestAnchor - 1 where it never does).
template <typename Holds>
std::array<int32_t, layoutEntryCount> searched(ElementProbe& probe, bool downwards, const Holds& holds) {
    std::array<int32_t, layoutEntryCount> low{}, high{};
    low.fill(downwards ? -farthestAnchor - 1 : -farthestAnchor);
    high.fill(downwards ? farthestAnchor : farthestAnchor + 1);
    for (;;) {
        HudLayout at{};
        bool open = false;
        for (int c = 0; c < layoutEntryCount; ++c) {
            open = open || low[c] < high[c];
            // Downwards the middle is rounded up, so that it is never the low end.
            coordinateOf(at, c) = downwards ? high[c] - (high[c] - low[c]) / 2 : low[c] + (high[c] - low[c]) / 2;
        }
        if (!open) return downwards ? low : high;
        const ElementBoxes boxes = probe.boxesAt(at);
        for (int c = 0; c < layoutEntryCount; ++c) {
            if (low[c] == high[c]) continue;
            const int32_t middle = coordinateOf(at, c);
            const bool yes = holds(c, boxes[elementOf(c)]);
            if (downwards && yes) low[c] = middle;
            else if (downwards) high[c] = middle - 1;
            else if (yes) high[c] = middle;
            else low[c] = middle + 1;
        }
    }
}

}  // namespace

// Within the int range: the anchors watched reach some 2^25 pixels at most.
Span spanOf(const Box& box, int coordinate) {
    return isX(coordinate) ? Span{box.x, static_cast<int32_t>(box.right())}
                           : Span{box.y, static_cast<int32_t>(box.bottom())};
}

// The edges only grow with the anchor, so each end of the range is a
// search for where a test starts or stops holding.
ScreenPlaces screenPlaces(const PluginInspection& plugin, const HudLayout& layout, bool showTime, Screen screen,
                          const GameState& state) {
    ElementProbe probe(plugin, layout, showTime, screen, state);
    ScreenPlaces places;
    places.boxes = probe.boxes();
    auto side = [&](int c) { return isX(c) ? screen.width : screen.height; };
    const std::array<int32_t, layoutEntryCount> lows =
        searched(probe, false, [&](int c, const Box& box) { return spanOf(box, c).start >= 0; });
    const std::array<int32_t, layoutEntryCount> highs =
        searched(probe, true, [&](int c, const Box& box) { return spanOf(box, c).end <= side(c); });
    for (int c = 0; c < layoutEntryCount; ++c) {
        if (places.boxes[elementOf(c)].empty()) continue;
        places.onScreen[c] = {lows[c], highs[c]};
    }
    return places;
}

SpanTable watchedSpans(const PluginInspection& plugin, const HudLayout& layout, bool showTime, Screen screen,
                       const GameState& state, int32_t first, int32_t last) {
    ElementProbe probe(plugin, layout, showTime, screen, state);
    SpanTable table;
    table.first = first;
    for (int32_t value = first; value <= last; ++value) {
        HudLayout at{};
        for (int c = 0; c < layoutEntryCount; ++c) coordinateOf(at, c) = value;
        const ElementBoxes boxes = probe.boxesAt(at);
        for (int c = 0; c < layoutEntryCount; ++c) {
            if (probe.boxes()[elementOf(c)].empty()) continue;
            std::vector<Span>& spans = table.spans[c];
            const Span span = spanOf(boxes[elementOf(c)], c);
            // The searches and the fit's program stand on edges that never
            // go back as the anchor grows.
            if (!spans.empty() && (span.start < spans.back().start || span.end < spans.back().end)) {
                throw std::runtime_error(elementName(elementOf(c)) + " went back as " + layoutEntries[c].key +
                                         " grew to " + std::to_string(value));
            }
            spans.push_back(span);
        }
    }
    return table;
}

}  // namespace check
