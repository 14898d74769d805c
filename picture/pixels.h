// The pixel arithmetic that the canvas and the text share: channels of a
// 0xAARRGGBB colour and the source-over blend of one pixel (see canvas.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "canvas.h"

namespace picture {

constexpr uint8_t channelA(uint32_t c) { return static_cast<uint8_t>(c >> 24); }
constexpr uint8_t channelR(uint32_t c) { return static_cast<uint8_t>(c >> 16); }
constexpr uint8_t channelG(uint32_t c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t channelB(uint32_t c) { return static_cast<uint8_t>(c); }

constexpr uint32_t packArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Rounded a*b/255 for bytes.
constexpr uint32_t mul255(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

inline bool validImage(const Image& img) {
    return img.width > 0 && img.height > 0 &&
           img.rgba.size() == static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4;
}

// Blends a straight-alpha colour into the R,G,B,A bytes at p.
inline void blendAt(uint8_t* p, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
    if (sa == 0) return;
    if (sa == 255) {
        p[0] = static_cast<uint8_t>(sr);
        p[1] = static_cast<uint8_t>(sg);
        p[2] = static_cast<uint8_t>(sb);
        p[3] = 255;
        return;
    }
    const uint32_t da = p[3];
    if (da == 255) {
        // The documented formula; (n + 127) / 255 is exact round-to-nearest.
        const uint32_t ia = 255 - sa;
        p[0] = static_cast<uint8_t>((sr * sa + p[0] * ia + 127) / 255);
        p[1] = static_cast<uint8_t>((sg * sa + p[1] * ia + 127) / 255);
        p[2] = static_cast<uint8_t>((sb * sa + p[2] * ia + 127) / 255);
        return;
    }
    // General straight-alpha over, everything scaled by 255*255.
    const uint32_t dw = da * (255 - sa);  // destination weight
    const uint32_t sw = sa * 255;         // source weight
    const uint32_t den = sw + dw;         // = outA * 255
    auto mix = [&](uint32_t s, uint32_t d) {
        return static_cast<uint8_t>((2 * (s * sw + d * dw) + den) / (2 * den));
    };
    p[0] = mix(sr, p[0]);
    p[1] = mix(sg, p[1]);
    p[2] = mix(sb, p[2]);
    p[3] = static_cast<uint8_t>((den + 127) / 255);
}

}  // namespace picture
