#include "picture/cover_image.h"

#if __has_include(<stb/stb_image_resize.h>)
#include <stb/stb_image_resize.h>
#else
#include <stb_image_resize.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "picture/pixels.h"

namespace picture {

namespace {

// Mitchell's filter where the picture shrinks, Catmull-Rom's where it
// grows. Shrunk, a screenshot's small text and fine patterns must average
// out instead of aliasing: stb widens the filter by the factor, and
// Mitchell's lets through less of what is finer than the screen can show
// (Catmull-Rom's leaks more and rings), at the price of a little softness.
// Grown, there is nothing finer to hide, and Catmull-Rom's interpolating
// cubic keeps the picture's own pixels and edges sharper than Mitchell's,
// which blurs them. Either reaches two pixels of the picture at full size.
constexpr stbir_filter shrinkFilter = STBIR_FILTER_MITCHELL;
constexpr stbir_filter growFilter = STBIR_FILTER_CATMULLROM;
constexpr double filterReach = 2;

// The pixels of one axis of the picture that reach the screen: the part on
// the screen and the filter's reach beyond it. The resizer is given only
// these, so that its buffers follow the screen, however long the picture.
struct Span {
    int first = 0;
    int count = 0;
    stbir_filter filter = growFilter;
    float from = 0;  // where the screen begins and ends, as stb's region
    float to = 0;    // coordinates: 0 to 1 across the span
};

Span visibleSpan(int64_t pictureSide, int64_t coverSide, int screenSide) {
    const double scale = static_cast<double>(coverSide) / static_cast<double>(pictureSide);
    const double offset = static_cast<double>((coverSide - screenSide) / 2);
    const double from = offset / scale, to = (offset + screenSide) / scale;
    const double reach = (scale >= 1 ? filterReach : filterReach / scale) + 1;
    Span span;
    span.filter = scale >= 1 ? growFilter : shrinkFilter;
    const double side = static_cast<double>(pictureSide);
    span.first = static_cast<int>(std::clamp(std::floor(from - reach), 0.0, side));
    const int last = static_cast<int>(std::clamp(std::ceil(to + reach), 0.0, side));
    span.count = last - span.first;
    span.from = static_cast<float>((from - span.first) / span.count);
    span.to = static_cast<float>((to - span.first) / span.count);
    return span;
}

}  // namespace

Image coverImage(const Image& source, int width, int height) {
    if (!validImage(source) || width <= 0 || height <= 0) return Image{};
    const int64_t w = source.width, h = source.height;
    int64_t coverWidth = width, coverHeight = height;
    // The screen is relatively wider than the picture: the source's width
    // fills it and its height overflows; else the other way round.
    if (int64_t{width} * h >= int64_t{height} * w) {
        coverHeight = (h * width + w / 2) / w;
    } else {
        coverWidth = (w * height + h / 2) / h;
    }
    const Span across = visibleSpan(w, coverWidth, width);
    const Span down = visibleSpan(h, coverHeight, height);

    Image out = makeImage(width, height);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    const uint8_t* corner =
        source.rgba.data() + static_cast<size_t>(down.first) * rowBytes + static_cast<size_t>(across.first) * 4;
    // In the stored values, as the canvas blends and a game's texture
    // filter works, the source's edges repeated beyond it; stb weighs the
    // colours by their alpha.
    if (stbir_resize_region(corner, across.count, down.count, static_cast<int>(rowBytes), out.rgba.data(), width,
                            height, width * 4, STBIR_TYPE_UINT8, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                            across.filter, down.filter, STBIR_COLORSPACE_LINEAR, nullptr, across.from, down.from,
                            across.to, down.to) == 0) {
        throw std::bad_alloc();
    }
    for (size_t at = 0; at < out.rgba.size(); at += 4) {
        uint8_t* pixel = &out.rgba[at];
        const uint32_t alpha = pixel[3];
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(mul255(pixel[c], alpha));
        pixel[3] = 255;
    }
    return out;
}

}  // namespace source
