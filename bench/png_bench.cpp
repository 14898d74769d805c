// The PNG encoder's speed on the pictures the runner and the page write:
// the HUD at three screens over the sky and ground and over a photo-like
// screenshot. Beside the time, the file's size, and (natively, measured
// once, outside the timing) the size that libpng's filtering and zlib at
// level 6 give. Figures only.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "picture/png_file.h"
#include "tests/hud_frames.h"
#include "tests/zlib_reference.h"

namespace {

void encode(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const picture::Image frame = testing_support::hudFrame(width, height, state.range(2) != 0);
    if (frame.rgba.empty()) {
        state.SkipWithError("the HUD frame could not be made");
        return;
    }
    size_t bytes = 0;
    while (state.KeepRunning()) {
        const std::string png = picture::encodePng(frame);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    const size_t zlib = testing_support::zlibPngSize(frame);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["zlib6"] = static_cast<double>(zlib);
    state.counters["ratio"] = static_cast<double>(bytes) / static_cast<double>(zlib);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frame.rgba.size()));
}

}  // namespace

BENCHMARK(encode)
    ->ArgNames({"width", "height", "photo"})
    ->Args({640, 448, 0})
    ->Args({1920, 1080, 0})
    ->Args({3840, 2160, 0})
    ->Args({640, 448, 1})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
