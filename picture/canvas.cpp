#include "canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pixels.h"

namespace picture {

namespace {

// Clips the half-open span [x0, x1) x [y0, y1), given in 64 bits so callers
// can offset near INT_MAX without overflow; false when nothing remains.
bool clipSpan(const Image& img, long long x0, long long y0, long long x1, long long y1, int& cx0,
              int& cy0, int& cx1, int& cy1) {
    if (!validImage(img)) return false;
    cx0 = static_cast<int>(std::clamp<long long>(x0, 0, img.width));
    cy0 = static_cast<int>(std::clamp<long long>(y0, 0, img.height));
    cx1 = static_cast<int>(std::clamp<long long>(x1, 0, img.width));
    cy1 = static_cast<int>(std::clamp<long long>(y1, 0, img.height));
    return x0 < x1 && y0 < y1 && cx0 < cx1 && cy0 < cy1;
}

bool clipRect(const Image& img, int x, int y, int w, int h, int& x0, int& y0, int& x1, int& y1) {
    if (w <= 0 || h <= 0) return false;
    return clipSpan(img, x, y, static_cast<long long>(x) + w, static_cast<long long>(y) + h, x0, y0,
                    x1, y1);
}

void fillSpan(Image& dst, long long x0, long long y0, long long x1, long long y1, uint32_t argb) {
    int cx0, cy0, cx1, cy1;
    if (channelA(argb) == 0 || !clipSpan(dst, x0, y0, x1, y1, cx0, cy0, cx1, cy1)) return;
    dst.drawn = joined(dst.drawn, boxBetween(cx0, cy0, cx1, cy1));
    const uint32_t r = channelR(argb), g = channelG(argb), b = channelB(argb), a = channelA(argb);
    for (int py = cy0; py < cy1; ++py) {
        uint8_t* row = &dst.rgba[static_cast<size_t>(py) * dst.width * 4];
        for (int px = cx0; px < cx1; ++px) blendAt(row + px * 4, r, g, b, a);
    }
}

long long floorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

void restoreImage(Image& image, const Image& original) {
    if (image.width != original.width || image.height != original.height ||
        image.rgba.size() != original.rgba.size()) {
        image = original;
        return;
    }
    const Box& box = image.drawn;
    if (!box.empty()) {
        const size_t rowBytes = static_cast<size_t>(image.width) * 4;
        const size_t from = static_cast<size_t>(box.x) * 4;
        const size_t bytes = static_cast<size_t>(box.width) * 4;
        for (int y = box.y; y < box.bottom(); ++y) {
            const size_t at = static_cast<size_t>(y) * rowBytes + from;
            std::memcpy(&image.rgba[at], &original.rgba[at], bytes);
        }
    }
    image.drawn = original.drawn;
}

uint32_t screenColourAt(int height, int y) {
    if (height <= 0 || y < 0 || y >= height) return 0;
    const int horizon = height / 2;
    if (y < horizon) {
        return packArgb(255, 60 + 110 * y / horizon, 110 + 90 * y / horizon, 180 + 50 * y / horizon);
    }
    const int k = y - horizon;
    const int n = height - horizon;
    return packArgb(255, 116 - 52 * k / n, 128 - 50 * k / n, 84 - 38 * k / n);
}

Image makeImage(int width, int height, uint32_t argb) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const uint8_t px[4] = {channelR(argb), channelG(argb), channelB(argb), channelA(argb)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) std::memcpy(&img.rgba[i], px, 4);
    return img;
}

// Every frame starts from a screen, so each byte is written once: rows are
// appended from one row buffer, refilled only where the colour changes.
Image makeScreen(int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> row(rowBytes);
    img.rgba.reserve(rowBytes * static_cast<size_t>(height));
    uint32_t rowColour = 0;  // no screen colour: every one is opaque
    for (int y = 0; y < height; ++y) {
        const uint32_t c = screenColourAt(height, y);
        if (c != rowColour) {
            rowColour = c;
            const uint8_t px[4] = {channelR(c), channelG(c), channelB(c), 255};
            for (size_t x = 0; x < rowBytes; x += 4) std::memcpy(&row[x], px, 4);
        }
        // From plain pointers: the library copies those as one block.
        img.rgba.insert(img.rgba.end(), row.data(), row.data() + rowBytes);
    }
    return img;
}

uint32_t pixelAt(const Image& image, int x, int y) {
    if (!validImage(image) || x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return packArgb(p[3], p[0], p[1], p[2]);
}

void blendPixel(Image& dst, int x, int y, uint32_t argb) {
    if (!validImage(dst) || x < 0 || y < 0 || x >= dst.width || y >= dst.height) return;
    dst.drawn = joined(dst.drawn, Box{x, y, 1, 1});
    blendAt(&dst.rgba[(static_cast<size_t>(y) * dst.width + x) * 4], channelR(argb),
            channelG(argb), channelB(argb), channelA(argb));
}

void drawBox(Image& dst, int x, int y, int w, int h, uint32_t argb) {
    if (w <= 0 || h <= 0) return;
    fillSpan(dst, x, y, static_cast<long long>(x) + w, static_cast<long long>(y) + h, argb);
}

void drawBorderedBox(Image& dst, int x, int y, int w, int h, uint32_t fillArgb, int border,
                     uint32_t borderArgb) {
    if (w <= 0 || h <= 0) return;
    drawBox(dst, x, y, w, h, fillArgb);
    if (border <= 0) return;
    const long long x0 = x, y0 = y, x1 = x0 + w, y1 = y0 + h;
    const long long top = std::min(border, h);
    const long long bottom = std::min(border, h - static_cast<int>(top));
    const long long left = std::min(border, w);
    const long long right = std::min(border, w - static_cast<int>(left));
    fillSpan(dst, x0, y0, x1, y0 + top, borderArgb);
    fillSpan(dst, x0, y1 - bottom, x1, y1, borderArgb);
    fillSpan(dst, x0, y0 + top, x0 + left, y1 - bottom, borderArgb);
    fillSpan(dst, x1 - right, y0 + top, x1, y1 - bottom, borderArgb);
}

void drawTexture(Image& dst, const Image& texture, int x, int y, int w, int h, uint32_t argb) {
    int x0, y0, x1, y1;
    if (!validImage(texture) || channelA(argb) == 0 || !clipRect(dst, x, y, w, h, x0, y0, x1, y1))
        return;
    dst.drawn = joined(dst.drawn, boxBetween(x0, y0, x1, y1));
    const uint32_t cr = channelR(argb), cg = channelG(argb), cb = channelB(argb), ca = channelA(argb);
    const int tw = texture.width, th = texture.height;

    // Sample position in 1/256 texel: pixel centre mapped to texel space, minus half a texel.
    auto axis = [](long long d, int size, int tsize, int& i0, int& i1, int& frac) {
        const long long u = ((2 * d + 1) * tsize * 256) / (2LL * size) - 128;
        const long long i = floorDiv(u, 256);
        frac = static_cast<int>(u - i * 256);
        i0 = static_cast<int>(std::clamp<long long>(i, 0, tsize - 1));
        i1 = static_cast<int>(std::clamp<long long>(i + 1, 0, tsize - 1));
    };

    for (int py = y0; py < y1; ++py) {
        int ty0, ty1, fy;
        axis(static_cast<long long>(py) - y, h, th, ty0, ty1, fy);
        for (int px = x0; px < x1; ++px) {
            int tx0, tx1, fx;
            axis(static_cast<long long>(px) - x, w, tw, tx0, tx1, fx);
            const int xs[2] = {tx0, tx1};
            const int ys[2] = {ty0, ty1};
            const long long wx[2] = {256 - fx, fx};
            const long long wy[2] = {256 - fy, fy};
            long long sumA = 0, sumR = 0, sumG = 0, sumB = 0;
            for (int j = 0; j < 2; ++j) {
                for (int i = 0; i < 2; ++i) {
                    const long long wgt = wx[i] * wy[j];
                    if (wgt == 0) continue;
                    const uint8_t* t = &texture.rgba[(static_cast<size_t>(ys[j]) * tw + xs[i]) * 4];
                    const long long aw = t[3] * wgt;
                    sumA += aw;
                    sumR += t[0] * aw;
                    sumG += t[1] * aw;
                    sumB += t[2] * aw;
                }
            }
            if (sumA == 0) continue;
            const uint32_t ta = static_cast<uint32_t>((sumA + 32768) >> 16);
            const uint32_t tr = static_cast<uint32_t>((sumR + sumA / 2) / sumA);
            const uint32_t tg = static_cast<uint32_t>((sumG + sumA / 2) / sumA);
            const uint32_t tb = static_cast<uint32_t>((sumB + sumA / 2) / sumA);
            blendAt(&dst.rgba[(static_cast<size_t>(py) * dst.width + px) * 4], mul255(tr, cr),
                    mul255(tg, cg), mul255(tb, cb), mul255(ta, ca));
        }
    }
}

}  // namespace picture
