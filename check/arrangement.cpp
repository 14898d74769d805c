#include "check/arrangement.h"

#include <array>
#include <cstdlib>

#include "render/scale.h"

namespace check {

namespace {

constexpr std::array<Side, 4> sides = {Side::right, Side::below, Side::left, Side::above};

// A length in pixels at the screen as layout units along an axis, with
// the plugin's own factors.
double units(double pixels, Screen screen, bool alongX) {
    return alongX ? pixels / (screen.width * scaleFactorX) : pixels / (screen.height * scaleFactorY);
}

// The gap between the boxes on the side, in layout units: negative where
// they overlap along its axis.
double gapOn(Side side, const Box& first, const Box& second, Screen screen) {
    switch (side) {
        case Side::right: return units(static_cast<double>(second.x - first.right()), screen, true);
        case Side::left: return units(static_cast<double>(first.x - second.right()), screen, true);
        case Side::below: return units(static_cast<double>(second.y - first.bottom()), screen, false);
        case Side::above: return units(static_cast<double>(first.y - second.bottom()), screen, false);
    }
    return 0;
}

// The side with the widest gap, if it is not negative; the first of sides
// where gaps tie.
std::optional<Side> apartOn(const Box& first, const Box& second, Screen screen) {
    std::optional<Side> best;
    double widest = 0;
    for (Side side : sides) {
        const double gap = gapOn(side, first, second, screen);
        if (gap < 0 || (best && gap <= widest)) continue;
        best = side;
        widest = gap;
    }
    return best;
}

}  // namespace

std::vector<std::optional<Side>> pairSides(int first, int second, const HudLayout& given,
                                           const std::vector<ElementBoxes>& boxes, const std::vector<Screen>& screens) {
    std::vector<std::optional<Side>> at(boxes.size());
    std::array<int, 4> apartCount{};
    std::vector<size_t> overlapping;
    for (size_t q = 0; q < boxes.size(); ++q) {
        const Box& a = boxes[q][first];
        const Box& b = boxes[q][second];
        if (a.empty() || b.empty()) continue;
        at[q] = apartOn(a, b, screens[q]);
        if (at[q]) ++apartCount[static_cast<size_t>(*at[q])];
        else overlapping.push_back(q);
    }
    if (overlapping.empty()) return at;
    std::optional<Side> usual;
    for (Side side : sides) {
        int count = apartCount[static_cast<size_t>(side)];
        if (count > 0 && (!usual || count > apartCount[static_cast<size_t>(*usual)])) usual = side;
    }
    if (!usual) {
        const int64_t acrossX = int64_t{coordinateOf(given, 2 * second)} - coordinateOf(given, 2 * first);
        const int64_t acrossY = int64_t{coordinateOf(given, 2 * second + 1)} - coordinateOf(given, 2 * first + 1);
        if (std::llabs(acrossX) >= std::llabs(acrossY)) usual = acrossX >= 0 ? Side::right : Side::left;
        else usual = acrossY >= 0 ? Side::below : Side::above;
    }
    for (size_t q : overlapping) at[q] = usual;
    return at;
}

}  // namespace check
