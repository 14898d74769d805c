#include "tests/hud_frames.h"

#include <algorithm>
#include <string>
#include <vector>

#include "scenario/scenario.h"
#include "sim/host_state.h"

namespace testing_support {

namespace {

// A triangle wave of period 512 between 0 and 256, the picture's only curve.
int wave(int t) {
    const int m = ((t % 512) + 512) % 512;
    return m < 256 ? m : 512 - m;
}

uint32_t scrambled(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    v ^= v >> 16;
    return v;
}

uint8_t clamped(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

picture::Image photoLike(int width, int height) {
    picture::Image image = picture::makeImage(width, height, 0xFF000000);
    uint32_t grain = 2463534242u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Coordinates as on a 1920 x 1080 screen, so each size shows the same scene.
            const int sx = static_cast<int>(int64_t{x} * 1920 / width);
            const int sy = static_cast<int>(int64_t{y} * 1080 / height);
            const int horizon = 560 + wave(sx * 2) / 6 - 20;
            int r, g, b;
            // Buildings: blocks 90 wide of their own height and colour.
            const uint32_t block = scrambled(static_cast<uint32_t>(sx / 90) + 17);
            const int roof = horizon - 120 - static_cast<int>(block % 300);
            if (sy < roof || ((block & 0x300) == 0 && sy < horizon)) {
                r = 70 + 90 * sy / 1080 + wave(sx + sy * 3) / 16;
                g = 120 + 80 * sy / 1080 + wave(sx / 2 + 300) / 20;
                b = 190 + 40 * sy / 1080 - wave(sy * 2) / 24;
            } else if (sy < horizon) {
                const int tone = 60 + static_cast<int>(block >> 24) / 3;
                // Windows in rows and columns, lit or not.
                const bool window = (sx % 90) > 10 && (sx % 18) < 10 && (sy % 30) < 16;
                const int lit = window ? ((scrambled(static_cast<uint32_t>(sx / 18 * 131 + sy / 30)) & 3) == 0 ? 90 : -25) : 0;
                r = tone + lit + (sy - roof) / 12;
                g = tone - 6 + lit + (sy - roof) / 14;
                b = tone + 8 + lit / 2;
            } else {
                const int k = sy - horizon;
                r = 110 - k / 8 + wave(sx * 5 + k * 7) / 12;
                g = 112 - k / 9 + wave(sx * 3 - k * 11) / 14;
                b = 80 - k / 10 + wave(sx + k * 2) / 18;
            }
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const int n = static_cast<int>(grain % 29) - 14;
            const int chroma = static_cast<int>((grain >> 8) % 5) - 2;
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            p[0] = clamped(r + n + chroma);
            p[1] = clamped(g + n);
            p[2] = clamped(b + n - chroma);
        }
    }
    return image;
}

picture::Image hudFrame(int width, int height, bool overPhoto) {
    using scenario::Word;
    std::vector<std::vector<Word>> steps = {{{"icons", false}}, {{"screen", false}, {std::to_string(width), false}, {std::to_string(height), false}}};
    const char* const state[][2] = {{"health", "76"},  {"armour", "42"},           {"money", "12850"}, {"wanted", "2"},
                                    {"playerName", "Player_One"}, {"playerId", "7"}, {"weapon", "31"}, {"clip", "38"},
                                    {"total", "288"},  {"time", "77265"}};
    for (const auto& [name, value] : state) steps.push_back({{"set", false}, {name, false}, {value, true}});
    for (const char* verb : {"load", "mainloop", "frame"}) steps.push_back({{verb, false}});
    picture::Image frame;
    try {
        scenario::runSteps(
            steps, "hud frame", scenario::RunOptions{}, [](const std::string&) {},
            [&] {
                if (overPhoto) sim::setBackdrop(photoLike(width, height));
            },
            [&] { frame = sim::state().presented; });
    } catch (const scenario::ScenarioError&) {
        return picture::Image{};
    }
    return frame;
}

}  // namespace testing_support
