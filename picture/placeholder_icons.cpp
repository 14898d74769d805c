#include "placeholder_icons.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <system_error>

#include "pixels.h"
#include "render/icon_files.h"
#include "png_file.h"
#include "text.h"

namespace picture {

namespace {

constexpr int N = kPlaceholderIconSize;

// Shapes are signed distance fields: negative inside. That gives antialiased
// edges and an even outline for free.
using Field = std::function<float(float, float)>;

// A field that is the distance to its shape outside it, with the box
// around that shape: no point outside the box is nearer than the box.
// Fields of other kinds are taken as reaching everywhere.
struct Part {
    Field field;
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
};

struct V2 {
    float x, y;
};

float len(float x, float y) { return std::sqrt(x * x + y * y); }

Part circle(float cx, float cy, float r) {
    return {[=](float x, float y) { return len(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}

Part ring(float cx, float cy, float r, float halfWidth) {
    const float outer = r + halfWidth;
    return {[=](float x, float y) { return std::fabs(len(x - cx, y - cy) - r) - halfWidth; }, cx - outer,
            cy - outer, cx + outer, cy + outer};
}

// Axis-aligned box from (x0, y0) to (x1, y1) with rounded corners.
Part box(float x0, float y0, float x1, float y1, float round = 0.0f) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - round, hy = (y1 - y0) / 2 - round;
    return {[=](float x, float y) {
                const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
                return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
                       round;
            },
            x0, y0, x1, y1};
}

// Stroke of radius r from a to b.
Part capsule(float ax, float ay, float bx, float by, float r) {
    return {[=](float x, float y) {
                const float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
                const float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
                return len(px - ex * t, py - ey * t) - r;
            },
            std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r};
}

Part polygon(std::vector<V2> v) {
    Part part{{}, v[0].x, v[0].y, v[0].x, v[0].y};
    for (const V2& p : v) {
        part.x0 = std::min(part.x0, p.x);
        part.y0 = std::min(part.y0, p.y);
        part.x1 = std::max(part.x1, p.x);
        part.y1 = std::max(part.y1, p.y);
    }
    part.field = [v = std::move(v)](float x, float y) {
        float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
        float sign = 1.0f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            const float wx = x - v[i].x, wy = y - v[i].y;
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            const float bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            const bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
    return part;
}

// The union of the parts less the holes.
struct Shape {
    std::vector<Part> parts;
    std::vector<Field> holes;

    Shape& add(Part p) {
        parts.push_back(std::move(p));
        return *this;
    }
    Shape& add(Field f) { return add(Part{std::move(f)}); }
    Shape& cut(Part p) {
        holes.push_back(std::move(p.field));
        return *this;
    }
};

// The coverage's alpha, rounded half up as lround does for these positive
// values, without its call: in double, v + 0.5 is exact.
uint32_t alphaOf(float coverage) {
    const float v = std::clamp(coverage, 0.0f, 1.0f) * 255.0f;
    return static_cast<uint32_t>(std::floor(static_cast<double>(v) + 0.5));
}

// Each layer is drawn where the field is below `grow`, so larger grows sit
// behind as outlines.
struct Layer {
    float grow;
    uint32_t rgb;
    float opacity;
};

// The pixels of one block. Nothing here has a destructor, so that in the
// WebAssembly build the fields are called directly, not each through the
// JavaScript trampoline that a call in reach of an unwinding cleanup takes;
// inlined into paint, they would be in reach of its vector's.
[[gnu::noinline]] void paintBlock(Image& img, const std::vector<const Field*>& near, const std::vector<Field>& holes,
                const std::vector<Layer>& layers, const Box& block) {
    for (int py = block.y; py < block.bottom(); ++py) {
        for (int px = block.x; px < block.right(); ++px) {
            const float x = px + 0.5f, y = py + 0.5f;
            float d = 1e9f;
            for (const Field* f : near) d = std::min(d, (*f)(x, y));
            for (const Field& f : holes) d = std::max(d, -f(x, y));
            uint8_t* pixel = &img.rgba[(static_cast<size_t>(py) * img.width + px) * 4];
            for (const Layer& l : layers) {
                const float cov = std::clamp(0.5f - (d - l.grow), 0.0f, 1.0f) * l.opacity;
                if (cov > 0.0f) blendAt(pixel, channelR(l.rgb), channelG(l.rgb), channelB(l.rgb), alphaOf(cov));
            }
        }
    }
}

// A pixel takes a layer where the field is below grow + 0.5, so a part
// whose box lies further than that from a block of pixels cannot colour
// it: each block weighs only the parts near it, and a block near none is
// blank. Where a pixel is coloured, the nearest part is among them, and the
// field is the same as over every part.
void paint(Image& img, const Shape& shape, const std::vector<Layer>& layers) {
    constexpr int block = 8;
    float reach = -1e9f;
    for (const Layer& l : layers) reach = std::max(reach, l.grow + 0.5f);
    const float margin = reach + 1.0f;  // a pixel more for the fields' rounding
    std::vector<const Field*> near;
    for (int by = 0; by < img.height; by += block) {
        for (int bx = 0; bx < img.width; bx += block) {
            const float left = bx + 0.5f - margin, right = bx + block - 0.5f + margin;
            const float top = by + 0.5f - margin, bottom = by + block - 0.5f + margin;
            near.clear();
            for (const Part& p : shape.parts)
                if (p.x0 <= right && p.x1 >= left && p.y0 <= bottom && p.y1 >= top) near.push_back(&p.field);
            if (near.empty()) continue;
            const int x1 = std::min(bx + block, img.width), y1 = std::min(by + block, img.height);
            const Box box = boxBetween(bx, by, x1, y1);
            img.drawn = joined(img.drawn, box);
            paintBlock(img, near, shape.holes, layers, box);
        }
    }
}

const std::vector<Layer> kGlyphLayers = {{3.0f, 0x000000, 0.75f}, {0.0f, 0xEEEEEE, 1.0f}};

// Handgun facing right; `barrel` is the muzzle's x, `silencer` adds a thinner tube.
void pistol(Shape& s, float barrel, bool silencer) {
    s.add(box(26, 26, barrel, 42, 3));
    s.add(polygon({{30, 40}, {50, 40}, {46, 74}, {24, 74}}));
    s.add(ring(54, 46, 7, 2.5f));
    if (silencer) s.add(box(barrel - 2, 29, barrel + 24, 39, 4));
}

struct RifleStyle {
    float muzzle = 116;   // barrel end
    bool curvedMag = false;
    bool straightMag = true;
    bool scope = false;
    bool stock = true;
    bool pump = false;
};

void rifle(Shape& s, const RifleStyle& st) {
    s.add(box(34, 34, 84, 48, 3));                     // receiver
    s.add(box(80, 37, st.muzzle, 43, 2));              // barrel
    s.add(polygon({{44, 46}, {56, 46}, {52, 68}, {40, 68}}));  // grip
    if (st.stock) s.add(polygon({{6, 38}, {36, 34}, {36, 48}, {6, 60}}));
    if (st.curvedMag) s.add(polygon({{62, 46}, {74, 46}, {82, 70}, {70, 74}}));
    if (st.straightMag) s.add(box(62, 46, 72, 68, 2));
    if (st.scope) {
        s.add(box(46, 20, 80, 28, 3));
        s.add(box(58, 26, 64, 36));
    }
    if (st.pump) s.add(box(86, 42, 106, 50, 3));
}

void buildShape(int id, Shape& s) {
    switch (id) {
        case 0:  // fist
            s.add(box(34, 30, 94, 76, 12));
            for (int i = 0; i < 4; ++i) s.add(circle(42 + i * 15.0f, 28, 9));
            break;
        case 1:  // brass knuckles
            for (int i = 0; i < 4; ++i) s.add(ring(28 + i * 24.0f, 36, 10, 3));
            s.add(box(16, 50, 112, 64, 6));
            break;
        case 2:  // golf club
            s.add(capsule(96, 8, 40, 70, 3));
            s.add(polygon({{26, 66}, {48, 66}, {50, 80}, {22, 80}}));
            break;
        case 3:  // nightstick
            s.add(capsule(20, 72, 104, 14, 6));
            s.add(capsule(46, 54, 60, 68, 4));
            break;
        case 4:  // knife
            s.add(polygon({{56, 38}, {118, 26}, {100, 46}, {56, 50}}));
            s.add(box(50, 34, 56, 54, 2));
            s.add(box(12, 38, 50, 50, 5));
            break;
        case 5:  // bat
            s.add(capsule(20, 74, 60, 46, 4));
            s.add(capsule(60, 46, 106, 14, 9));
            break;
        case 6:  // shovel
            s.add(capsule(18, 76, 76, 34, 3.5f));
            s.add(polygon({{70, 32}, {92, 10}, {118, 22}, {96, 46}}));
            s.add(ring(16, 78, 6, 2.5f));
            break;
        case 7:  // pool cue
            s.add(capsule(10, 78, 118, 12, 2.5f));
            s.add(capsule(10, 78, 40, 60, 5));
            break;
        case 8:  // katana
            s.add(polygon({{40, 62}, {112, 12}, {118, 14}, {46, 68}}));
            s.add(capsule(34, 56, 50, 74, 3));
            s.add(capsule(12, 82, 40, 64, 5));
            break;
        case 9:  // chainsaw
            s.add(box(10, 30, 54, 66, 8));
            s.add(box(50, 38, 120, 56, 9));
            s.add(ring(28, 24, 10, 3));
            break;
        case 10:
        case 11:
        case 12:
        case 13: {  // toys: capsule, longer for the later ids
            const float top = 14.0f + (13 - id) * 6.0f;
            s.add(capsule(64, top, 64, 72, 11));
            if (id >= 12) s.add(box(50, 70, 78, 80, 3));
            break;
        }
        case 14:  // flowers
            s.add(capsule(64, 44, 64, 82, 2.5f));
            for (int i = 0; i < 5; ++i) {
                const float a = 6.2831853f * i / 5.0f - 1.5707963f;
                s.add(circle(64 + 14 * std::cos(a), 30 + 14 * std::sin(a), 9));
            }
            s.cut(circle(64, 30, 5));
            break;
        case 15:  // cane
            s.add(capsule(72, 30, 72, 82, 3.5f));
            s.add([](float x, float y) {
                const float arc = std::fabs(len(x - 58, y - 30) - 14) - 3.5f;
                return y > 30 ? std::max(arc, 44.0f - x) : arc;
            });
            break;
        case 16:  // grenade
            s.add(circle(64, 52, 24));
            s.add(box(56, 18, 72, 32, 2));
            s.add(ring(82, 20, 7, 2));
            break;
        case 17:  // tear gas
            s.add(box(44, 24, 84, 80, 8));
            s.add(box(54, 14, 74, 26, 2));
            break;
        case 18:  // molotov
            s.add(box(44, 40, 84, 82, 8));
            s.add(box(56, 20, 72, 42, 2));
            s.add(polygon({{58, 22}, {64, 4}, {72, 22}}));
            break;
        case 22:  // colt 45
            pistol(s, 92, false);
            break;
        case 23:  // silenced
            pistol(s, 78, true);
            break;
        case 24:  // desert eagle
            pistol(s, 104, false);
            s.add(box(26, 22, 104, 30, 2));
            break;
        case 25: {  // pump shotgun
            RifleStyle st;
            st.straightMag = false;
            st.pump = true;
            rifle(s, st);
            break;
        }
        case 26: {  // sawn-off
            RifleStyle st;
            st.straightMag = false;
            st.stock = false;
            st.muzzle = 100;
            rifle(s, st);
            s.add(box(80, 44, 100, 50, 2));
            break;
        }
        case 27: {  // combat shotgun
            RifleStyle st;
            st.straightMag = false;
            st.pump = true;
            st.scope = false;
            rifle(s, st);
            s.add(box(40, 28, 70, 34, 2));
            break;
        }
        case 28:  // micro uzi
            s.add(box(30, 28, 96, 44, 3));
            s.add(box(52, 42, 64, 82, 2));
            s.add(ring(72, 50, 6, 2.5f));
            break;
        case 29: {  // mp5
            RifleStyle st;
            st.muzzle = 104;
            st.straightMag = false;
            st.curvedMag = true;
            rifle(s, st);
            break;
        }
        case 30: {  // ak47
            RifleStyle st;
            st.straightMag = false;
            st.curvedMag = true;
            rifle(s, st);
            break;
        }
        case 31: {  // m4
            RifleStyle st;
            rifle(s, st);
            s.add(box(44, 26, 70, 34, 2));
            break;
        }
        case 32:  // tec9
            s.add(box(28, 28, 88, 42, 3));
            s.add(box(86, 32, 104, 38, 2));
            s.add(polygon({{34, 40}, {48, 40}, {44, 72}, {30, 72}}));
            s.add(box(58, 40, 68, 80, 2));
            break;
        case 33: {  // country rifle
            RifleStyle st;
            st.straightMag = false;
            st.muzzle = 122;
            rifle(s, st);
            break;
        }
        case 34: {  // sniper
            RifleStyle st;
            st.straightMag = false;
            st.scope = true;
            st.muzzle = 122;
            rifle(s, st);
            break;
        }
        case 35:  // rocket launcher
        case 36:  // heat seeker
            s.add(box(8, 30, 122, 46, 5));
            s.add(box(4, 26, 18, 50, 3));
            s.add(box(48, 44, 58, 70, 2));
            s.add(box(76, 44, 86, 64, 2));
            if (id == 36) s.add(box(56, 14, 84, 30, 3));
            break;
        case 37:  // flamethrower
            s.add(box(10, 26, 38, 72, 8));
            s.add(box(36, 38, 110, 48, 3));
            s.add(polygon({{108, 34}, {124, 28}, {124, 58}, {108, 52}}));
            s.add(box(60, 46, 70, 66, 2));
            break;
        case 38:  // minigun
            for (int i = 0; i < 3; ++i) s.add(box(50, 26 + i * 10.0f, 122, 32 + i * 10.0f, 2));
            s.add(box(16, 20, 54, 62, 6));
            s.add(ring(30, 70, 8, 3));
            break;
        case 39:  // satchel
            s.add(box(28, 36, 100, 80, 8));
            s.add([](float x, float y) {
                const float arc = std::fabs(len(x - 64, y - 36) - 22) - 3.0f;
                return y > 36 ? std::max(arc, y - 36.0f) : arc;
            });
            break;
        case 40:  // detonator
            s.add(box(40, 34, 88, 82, 6));
            s.add(capsule(76, 34, 92, 6, 3));
            s.cut(circle(64, 58, 8));
            break;
        case 41:  // spray can
            s.add(box(46, 30, 82, 82, 6));
            s.add(box(54, 16, 74, 32, 3));
            s.add(box(60, 8, 68, 18, 1));
            break;
        case 42:  // extinguisher
            s.add(box(44, 30, 80, 84, 12));
            s.add(box(54, 18, 70, 32, 2));
            s.add(capsule(62, 18, 96, 30, 3));
            break;
        case 43:  // camera
            s.add(box(16, 28, 112, 80, 8));
            s.add(box(28, 18, 52, 30, 2));
            s.cut(circle(64, 54, 15));
            s.add(circle(64, 54, 8));
            break;
        case 44:
        case 45:  // goggles
            s.add(ring(40, 48, 17, 5));
            s.add(ring(88, 48, 17, 5));
            s.add(box(54, 44, 74, 52, 2));
            s.add(capsule(8, 40, 24, 46, 3));
            s.add(capsule(104, 46, 120, 40, 3));
            break;
        case 46:  // parachute
            s.add([](float x, float y) {
                const float dome = len(x - 64, y - 48) - 44;
                return std::max(dome, y - 38.0f);
            });
            s.add(capsule(24, 36, 64, 82, 2));
            s.add(capsule(104, 36, 64, 82, 2));
            s.add(capsule(64, 36, 64, 82, 2));
            s.add(circle(64, 82, 5));
            break;
        default:
            break;
    }
}

// The label each weapon's placeholder shows; its file is the plugin's
// (render/icon_files.h).
struct IconEntry {
    int id;
    const char* label;
};

const IconEntry kIcons[] = {
    {0, "FIST"},
    {1, "BRASS"},
    {2, "GOLF"},
    {3, "BATON"},
    {4, "KNIFE"},
    {5, "BAT"},
    {6, "SHOVEL"},
    {7, "CUE"},
    {8, "KATANA"},
    {9, "CHAINSAW"},
    {10, "TOY 1"},
    {11, "TOY 2"},
    {12, "TOY 3"},
    {13, "TOY 4"},
    {14, "FLOWERS"},
    {15, "CANE"},
    {16, "GRENADE"},
    {17, "TEARGAS"},
    {18, "MOLOTOV"},
    {22, "COLT45"},
    {23, "SILENCED"},
    {24, "DEAGLE"},
    {25, "SHOTGUN"},
    {26, "SAWNOFF"},
    {27, "SPAS12"},
    {28, "UZI"},
    {29, "MP5"},
    {30, "AK47"},
    {31, "M4"},
    {32, "TEC9"},
    {33, "RIFLE"},
    {34, "SNIPER"},
    {35, "RPG"},
    {36, "HS RPG"},
    {37, "FLAME"},
    {38, "MINIGUN"},
    {39, "SATCHEL"},
    {40, "DETONAT"},
    {41, "SPRAY"},
    {42, "EXTING"},
    {43, "CAMERA"},
    {44, "GOGGLES"},
    {45, "GOGGLES"},
    {46, "CHUTE"},
};

const IconEntry* findIcon(int id) {
    for (const IconEntry& e : kIcons)
        if (e.id == id) return &e;
    return nullptr;
}

// Label centred in the bottom band, white on a dark outline, shrunk to fit.
void drawLabel(Image& img, const std::string& label) {
    int size = 28;
    while (size > 10 && measureTextWidth(label, size) > N - 8) --size;
    const int width = measureTextWidth(label, size);
    const float x = static_cast<float>((N - width) / 2);
    const float y = static_cast<float>(N - 6 - textLineHeight(size));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx != 0 || dy != 0) drawText(img, label, x + dx, y + dy, 0x60000000, size);
    drawText(img, label, x, y, 0xFFFFFFFF, size);
}

}  // namespace

const char* weaponIconFileName(int weaponId) {
    return weaponId >= 0 && weaponId < weaponIdCount ? weaponIconNames[weaponId] : nullptr;
}

std::vector<std::string> placeholderIconFileNames() {
    std::vector<std::string> names;
    for (const char* name : weaponIconNames)
        if (name != nullptr && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    names.push_back(starIconName);
    return names;
}

Image makeWeaponIcon(int weaponId) {
    const IconEntry* e = findIcon(weaponId);
    if (!e) return Image{};
    Image img = makeImage(N, N, 0);
    Shape shape;
    buildShape(e->id, shape);
    paint(img, shape, kGlyphLayers);
    drawLabel(img, e->label);
    return img;
}

Image makeStarIcon() {
    Image img = makeImage(N, N, 0);
    std::vector<V2> points;
    const float cx = 64, cy = 68, outer = 58, inner = 23;
    for (int i = 0; i < 10; ++i) {
        const float a = -1.5707963f + 3.14159265f * i / 5.0f;
        const float r = (i % 2 == 0) ? outer : inner;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    Shape star;
    star.add(polygon(points));
    paint(img, star, {{1.5f, 0x000000, 0.6f}, {0.0f, 0xFFFFFF, 1.0f}, {-4.0f, 0xFFD21F, 1.0f}});
    return img;
}

Image makePlaceholderIcon(const std::string& fileName) {
    if (fileName == starIconName) return makeStarIcon();
    for (int id = 0; id < weaponIdCount; ++id) {
        if (weaponIconNames[id] != nullptr && fileName == weaponIconNames[id]) return makeWeaponIcon(id);
    }
    return Image{};
}

namespace {

std::vector<std::pair<std::string, std::string>>& madeIconPngs() {
    static std::vector<std::pair<std::string, std::string>> made;
    return made;
}

}  // namespace

bool makeNextPlaceholderIconPng() {
    static const std::vector<std::string> names = placeholderIconFileNames();
    auto& made = madeIconPngs();
    if (made.size() < names.size()) {
        const std::string& name = names[made.size()];
        made.emplace_back(name, encodePng(makePlaceholderIcon(name)));
    }
    return made.size() < names.size();
}

const std::vector<std::pair<std::string, std::string>>& placeholderIconPngs() {
    while (makeNextPlaceholderIconPng()) {
    }
    return madeIconPngs();
}

bool writePlaceholderIcons(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) return false;
    for (const std::string& name : placeholderIconFileNames()) {
        if (!savePng(makePlaceholderIcon(name), (std::filesystem::path(dir) / name).string())) return false;
    }
    return true;
}

}  // namespace picture
