// The layout checker's cost: the built-in layout over the 13 listed screens
// in the 3 game states, and the element boxes of one screen and state,
// with the real plugin in the simulated host. Figures only.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "check/layout_check.h"
#include "scenario/run.h"
#include "scenario/values.h"
#include "scenario/verbs.h"

namespace {

const scenario::LineSink quiet = [](const std::string&) {};
std::unique_ptr<scenario::Run> game;

void checkEveryScreen(benchmark::State& state) {
    check::ElementFinder finder(game->plugin);
    const HudLayout layout = *game->plugin.layout();
    size_t findings = 0;
    while (state.KeepRunning()) {
        check::CheckReport report =
            check::checkLayout(finder, layout, true, check::listedScreens(), check::checkedStates());
        findings = report.findings.size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
}

void boxesOfOneScreen(benchmark::State& state) {
    check::ElementFinder finder(game->plugin);
    const HudLayout layout = *game->plugin.layout();
    const check::GameState& typical = check::checkedStates()[0];
    while (state.KeepRunning()) benchmark::DoNotOptimize(finder.boxes(layout, true, {1920, 1080}, typical));
}

}  // namespace

BENCHMARK(checkEveryScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(boxesOfOneScreen)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    try {
        game = std::make_unique<scenario::Run>(scenario::RunOptions{}, quiet);
        for (const char* verb : {"icons", "load", "mainloop"}) {
            scenario::runStep(*game, scenario::Step{{scenario::Word{verb, false}}, ""});
        }
    } catch (const scenario::ScenarioError& e) {
        std::fprintf(stderr, "kelvo-check-bench: %s\n", e.what());
        return 1;
    } catch (const scenario::StepError& e) {
        std::fprintf(stderr, "kelvo-check-bench: %s\n", e.reason.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    game.reset();
    return 0;
}
