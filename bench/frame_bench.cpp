// The plugin's cost per presented frame and at start-up, over a host that
// does nothing. Time per call and heap allocations per call (from a counting
// global operator new) are reported; nothing here fails on a figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/allocation_count.h"
#include "bench/null_host.h"
#include "plugin/plugin.h"
#include "render/frame.h"

namespace {

// One frame at 1920 x 1080 holding the weapon given as the argument: 5 has no
// counter, 35 shows the total alone, 31 the rest and the clip.
void frame(benchmark::State& state) {
    nullhost::holdWeapon(static_cast<uint8_t>(state.range(0)));
    // The first frame may set up the C library's time zone; steady state is after it.
    onFrame(0, 0, 0, 0);
    size_t before = kelvobench::allocations();
    while (state.KeepRunning()) benchmark::DoNotOptimize(onFrame(0, 0, 0, 0));
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(kelvobench::allocations() - before), benchmark::Counter::kAvgIterations);
}

// The first main-loop pass with the game ready and every file present.
void startUp(benchmark::State& state) {
    nullhost::holdWeapon(31);
    size_t before = kelvobench::allocations();
    while (state.KeepRunning()) {
        started = false;
        onMainLoop();
    }
    state.counters["allocs/start-up"] =
        benchmark::Counter(static_cast<double>(kelvobench::allocations() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(frame)->ArgName("weapon")->Arg(5)->Arg(35)->Arg(31)->Unit(benchmark::kNanosecond);
BENCHMARK(startUp)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Without TZ, glibc checks /etc/localtime on the disk at every localtime()
    // call, which the clock makes once a frame; the game's run-time reads the
    // zone once. The same zone, named, keeps that cost out of the figures.
    setenv("TZ", ":/etc/localtime", 0);
    if (!nullhost::mapWantedLevel(2)) {
        std::fprintf(stderr, "kelvo-bench: cannot map the game's memory at 0x58D000\n");
        return 1;
    }
    // The plugin starts once, as in the game, before any frame.
    onMainLoop();
    if (!started) {
        std::fprintf(stderr, "kelvo-bench: the plugin did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
