#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#if __has_include(<stb/stb_image.h>)
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#else
#include <stb_image.h>
#include <stb_image_write.h>
#endif

#ifdef KELVO_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#if __has_include(<stb/stb_easy_font.h>)
#include <stb/stb_easy_font.h>
#else
#include <stb_easy_font.h>
#endif
#pragma GCC diagnostic pop
#endif

namespace sim {

namespace {

constexpr uint8_t channelA(uint32_t c) { return static_cast<uint8_t>(c >> 24); }
constexpr uint8_t channelR(uint32_t c) { return static_cast<uint8_t>(c >> 16); }
constexpr uint8_t channelG(uint32_t c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t channelB(uint32_t c) { return static_cast<uint8_t>(c); }

constexpr uint32_t packArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Rounded a*b/255 for bytes.
constexpr uint32_t mul255(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

bool validImage(const Image& img) {
    return img.width > 0 && img.height > 0 &&
           img.rgba.size() == static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4;
}

void blendAt(uint8_t* p, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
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
    const uint32_t dw = da * (255 - sa);        // destination weight
    const uint32_t sw = sa * 255;               // source weight
    const uint32_t den = sw + dw;               // = outA * 255
    auto mix = [&](uint32_t s, uint32_t d) {
        return static_cast<uint8_t>((2 * (s * sw + d * dw) + den) / (2 * den));
    };
    p[0] = mix(sr, p[0]);
    p[1] = mix(sg, p[1]);
    p[2] = mix(sb, p[2]);
    p[3] = static_cast<uint8_t>((den + 127) / 255);
}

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

const uint16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

}  // namespace

uint32_t cp1251ToUnicode(uint8_t byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return 0x0410u + (byte - 0xC0u);
    return kCp1251High[byte - 0x80];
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

Image makeScreen(int width, int height) {
    Image img = makeImage(width, height, 0);
    for (int y = 0; y < img.height; ++y) {
        const uint32_t c = screenColourAt(height, y);
        const uint8_t px[4] = {channelR(c), channelG(c), channelB(c), 255};
        uint8_t* row = &img.rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
        for (int x = 0; x < width; ++x) std::memcpy(row + x * 4, px, 4);
    }
    return img;
}

uint32_t pixelAt(const Image& image, int x, int y) {
    if (!validImage(image) || x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return packArgb(p[3], p[0], p[1], p[2]);
}

bool loadPng(const std::string& path, Image& out) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    if (w <= 0 || h <= 0) {
        stbi_image_free(data);
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

bool savePng(const Image& image, const std::string& path) {
    if (!validImage(image)) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

void blendPixel(Image& dst, int x, int y, uint32_t argb) {
    if (!validImage(dst) || x < 0 || y < 0 || x >= dst.width || y >= dst.height) return;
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

// ---------------------------------------------------------------------------
// Text

namespace {

const std::string kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

#ifdef KELVO_HAVE_FREETYPE

struct Glyph {
    int left = 0;     // bitmap offset from the pen
    int top = 0;      // rows above the baseline
    int width = 0;
    int rows = 0;
    int advance = 0;  // whole pixels
    std::vector<uint8_t> coverage;
};

struct SizeMetrics {
    int ascender = 0;
    int lineHeight = 0;
};

// One face for the whole process: FreeType faces are not thread-safe, so all
// use goes through the mutex.
class FontCache {
public:
    ~FontCache() { unload(); }

    std::mutex mutex;

    void setPath(const std::string& path) {
        unload();
        path_ = path;
    }

    FT_Face face() {
        if (!tried_) {
            tried_ = true;
            if (FT_Init_FreeType(&library_) != 0) {
                library_ = nullptr;
            } else if (FT_New_Face(library_, path_.c_str(), 0, &face_) != 0) {
                face_ = nullptr;
            }
        }
        return face_;
    }

    bool selectSize(int pixelSize) {
        FT_Face f = face();
        if (!f || pixelSize <= 0) return false;
        if (size_ != pixelSize) {
            if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
            size_ = pixelSize;
        }
        return true;
    }

    SizeMetrics metrics(int pixelSize) {
        auto it = metrics_.find(pixelSize);
        if (it != metrics_.end()) return it->second;
        SizeMetrics m;
        if (selectSize(pixelSize)) {
            const FT_Size_Metrics& sm = face_->size->metrics;
            m.ascender = static_cast<int>((sm.ascender + 63) >> 6);
            m.lineHeight = static_cast<int>((sm.height + 63) >> 6);
        }
        metrics_[pixelSize] = m;
        return m;
    }

    const Glyph* glyph(int pixelSize, uint32_t codepoint) {
        const auto key = std::make_pair(pixelSize, codepoint);
        auto it = glyphs_.find(key);
        if (it != glyphs_.end()) return &it->second;
        if (!selectSize(pixelSize)) return nullptr;
        Glyph g;
        const FT_UInt index = FT_Get_Char_Index(face_, codepoint);
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER) == 0) {
            const FT_GlyphSlot slot = face_->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.buffer) {
                g.width = static_cast<int>(bm.width);
                g.rows = static_cast<int>(bm.rows);
                g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
                for (int r = 0; r < g.rows; ++r) {
                    std::memcpy(&g.coverage[static_cast<size_t>(r) * g.width],
                                bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch,
                                static_cast<size_t>(g.width));
                }
            }
        }
        return &glyphs_.emplace(key, std::move(g)).first->second;
    }

private:
    void unload() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
        face_ = nullptr;
        library_ = nullptr;
        tried_ = false;
        size_ = 0;
        glyphs_.clear();
        metrics_.clear();
    }

    std::string path_ = kDefaultFont;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool tried_ = false;
    int size_ = 0;
    std::map<std::pair<int, uint32_t>, Glyph> glyphs_;
    std::map<int, SizeMetrics> metrics_;
};

FontCache& fontCache() {
    static FontCache cache;
    return cache;
}

#else  // built-in fallback

// stb_easy_font capitals are 7 units tall from the top of its 12-unit line.
// One unit is pixelSize/10 px and the glyphs are dropped by pixelSize/5 px, so
// capitals and the baseline land about where a real font puts them.
constexpr float kEasyUnitsPerPixelSize = 10.0f;
int easyFontDrop(int pixelSize) { return (pixelSize + 2) / 5; }
int easyFontPixels(float units, int pixelSize) {
    const float px = units * static_cast<float>(pixelSize) / kEasyUnitsPerPixelSize;
    return static_cast<int>(std::lround(px));
}

std::string easyFontText(const std::string& text) {
    std::string s = text;
    for (char& c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c != '\n' && (u < 32 || u > 126)) c = '?';
    }
    return s;
}

#endif

}  // namespace

const std::string& defaultTextFont() { return kDefaultFont; }

void setTextFont(const std::string& path) {
#ifdef KELVO_HAVE_FREETYPE
    FontCache& cache = fontCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.setPath(path);
#else
    (void)path;  // the built-in font needs no file
#endif
}

int textAscender(int pixelSize) {
    if (pixelSize <= 0) return 0;
#ifdef KELVO_HAVE_FREETYPE
    FontCache& cache = fontCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    return cache.metrics(pixelSize).ascender;
#else
    return easyFontDrop(pixelSize) + easyFontPixels(7.0f, pixelSize);
#endif
}

int textLineHeight(int pixelSize) {
    if (pixelSize <= 0) return 0;
#ifdef KELVO_HAVE_FREETYPE
    FontCache& cache = fontCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    return cache.metrics(pixelSize).lineHeight;
#else
    return easyFontPixels(12.0f, pixelSize);
#endif
}

int measureTextWidth(const std::string& text, int pixelSize) {
    if (pixelSize <= 0) return 0;
#ifdef KELVO_HAVE_FREETYPE
    FontCache& cache = fontCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (!cache.face()) return 0;
    int widest = 0, pen = 0;
    for (char ch : text) {
        if (ch == '\n') {
            widest = std::max(widest, pen);
            pen = 0;
            continue;
        }
        const uint32_t cp = cp1251ToUnicode(static_cast<uint8_t>(ch));
        if (cp < 0x20) continue;
        if (const Glyph* g = cache.glyph(pixelSize, cp)) pen += g->advance;
    }
    return std::max(widest, pen);
#else
    std::string s = easyFontText(text);
    return easyFontPixels(static_cast<float>(stb_easy_font_width(s.data())), pixelSize);
#endif
}

void drawText(Image& dst, const std::string& text, float x, float y, uint32_t argb, int pixelSize) {
    if (pixelSize <= 0 || text.empty() || channelA(argb) == 0 || !validImage(dst)) return;
    // Anchors this far out are off-screen anyway; rejecting them keeps the
    // pixel arithmetic in int range.
    if (!(std::fabs(x) < 1e8f) || !(std::fabs(y) < 1e8f)) return;
    const int ox = static_cast<int>(std::floor(x + 0.5f));
    const int oy = static_cast<int>(std::floor(y + 0.5f));
    const uint32_t cr = channelR(argb), cg = channelG(argb), cb = channelB(argb), ca = channelA(argb);
#ifdef KELVO_HAVE_FREETYPE
    FontCache& cache = fontCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (!cache.face()) return;
    const SizeMetrics m = cache.metrics(pixelSize);
    int penX = ox;
    int baseline = oy + m.ascender;
    for (char ch : text) {
        if (ch == '\n') {
            penX = ox;
            baseline += m.lineHeight;
            continue;
        }
        const uint32_t cp = cp1251ToUnicode(static_cast<uint8_t>(ch));
        if (cp < 0x20) continue;
        const Glyph* g = cache.glyph(pixelSize, cp);
        if (!g) continue;
        const int gx = penX + g->left;
        const int gy = baseline - g->top;
        for (int r = 0; r < g->rows; ++r) {
            const int py = gy + r;
            if (py < 0 || py >= dst.height) continue;
            for (int c = 0; c < g->width; ++c) {
                const int px = gx + c;
                if (px < 0 || px >= dst.width) continue;
                const uint32_t cov = g->coverage[static_cast<size_t>(r) * g->width + c];
                if (cov == 0) continue;
                blendAt(&dst.rgba[(static_cast<size_t>(py) * dst.width + px) * 4], cr, cg, cb,
                        mul255(cov, ca));
            }
        }
        penX += g->advance;
    }
#else
    // Blocky stand-in: stb_easy_font quads, scaled, are gathered into a mask
    // first so overlapping segments blend once.
    std::string s = easyFontText(text);
    std::vector<char> buffer(s.size() * 1600 + 64);  // ample for the busiest glyph
    const int quads = stb_easy_font_print(0.0f, 0.0f, s.data(), nullptr, buffer.data(),
                                          static_cast<int>(buffer.size()));
    const float scale = static_cast<float>(pixelSize) / kEasyUnitsPerPixelSize;
    const int dropY = easyFontDrop(pixelSize);
    struct Rect { int x0, y0, x1, y1; };
    std::vector<Rect> rects;
    int maxX = 0, maxY = 0;
    for (int q = 0; q < quads; ++q) {
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
        for (int k = 0; k < 4; ++k) {
            float v[2];
            std::memcpy(v, &buffer[static_cast<size_t>(q * 4 + k) * 16], sizeof v);
            for (int a = 0; a < 2; ++a) {
                lo[a] = std::min(lo[a], v[a]);
                hi[a] = std::max(hi[a], v[a]);
            }
        }
        Rect r;
        r.x0 = static_cast<int>(std::lround(lo[0] * scale));
        r.y0 = static_cast<int>(std::lround(lo[1] * scale));
        r.x1 = std::max(static_cast<int>(std::lround(hi[0] * scale)), r.x0 + 1);
        r.y1 = std::max(static_cast<int>(std::lround(hi[1] * scale)), r.y0 + 1);
        if (r.x0 < 0 || r.y0 < 0) continue;
        maxX = std::max(maxX, r.x1);
        maxY = std::max(maxY, r.y1);
        rects.push_back(r);
    }
    std::vector<uint8_t> mask(static_cast<size_t>(maxX) * maxY, 0);
    for (const Rect& r : rects)
        for (int my = r.y0; my < r.y1; ++my)
            std::fill(mask.begin() + static_cast<ptrdiff_t>(my) * maxX + r.x0,
                      mask.begin() + static_cast<ptrdiff_t>(my) * maxX + r.x1, uint8_t{1});
    for (int my = 0; my < maxY; ++my) {
        const int py = oy + dropY + my;
        if (py < 0 || py >= dst.height) continue;
        for (int mx = 0; mx < maxX; ++mx) {
            const int px = ox + mx;
            if (px < 0 || px >= dst.width || !mask[static_cast<size_t>(my) * maxX + mx]) continue;
            blendAt(&dst.rgba[(static_cast<size_t>(py) * dst.width + px) * 4], cr, cg, cb, ca);
        }
    }
#endif
}

}  // namespace sim
