// A rectangle of whole pixels, the one the canvas, the host and the
// checker all use: its left and top edges and its size.
#pragma once

#include <algorithm>
#include <cstdint>

namespace picture {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    // The far edges, in 64 bits: a box far off the screen may end beyond
    // the int range.
    int64_t right() const { return int64_t{x} + width; }
    int64_t bottom() const { return int64_t{y} + height; }
    bool operator==(const Box&) const = default;
};

// The box from its edges, its size cut to the int range.
inline Box boxBetween(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    auto side = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, INT32_MAX)); };
    return {static_cast<int>(left), static_cast<int>(top), side(right - left), side(bottom - top)};
}

// The smallest box holding both; an empty one adds nothing.
inline Box joined(const Box& a, const Box& b) {
    if (b.empty()) return a;
    if (a.empty()) return b;
    return boxBetween(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.right(), b.right()),
                      std::max(a.bottom(), b.bottom()));
}

// The part both hold; empty when they only touch or are apart.
inline Box common(const Box& a, const Box& b) {
    const int64_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int64_t right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
    if (right <= left || bottom <= top) return Box{};
    return boxBetween(left, top, right, bottom);
}

}  // namespace picture
