// The layout checker's cost: the built-in layout over the 13 listed screens
// in the 3 game states, and the element boxes of one screen and state,
// with the real plugin in the simulated host; and the fit's: the built-in
// layout fitted to the 13 screens, and the proof that no coordinate of the
// result can go a unit back. Figures only.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "check/layout_check.h"
#include "check/layout_fit.h"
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

PluginInspection inspection() {
    return {game->plugin.layout(), game->plugin.showTime(), game->plugin.moveMode()};
}

void fitEveryScreen(benchmark::State& state) {
    const HudLayout layout = *game->plugin.layout();
    const check::FitRequest request{check::listedScreens(), {}, {}};
    while (state.KeepRunning()) benchmark::DoNotOptimize(check::fitLayout(inspection(), layout, true, request));
}

void proveTheFit(benchmark::State& state) {
    const HudLayout layout = *game->plugin.layout();
    const check::FitRequest request{check::listedScreens(), {}, {}};
    const check::FitOutcome fitted = check::fitLayout(inspection(), layout, true, request);
    check::ElementFinder finder(game->plugin);
    while (state.KeepRunning()) benchmark::DoNotOptimize(check::stepBack(finder, *fitted.layout, layout, true, request));
}

}  // namespace

BENCHMARK(checkEveryScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(boxesOfOneScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(fitEveryScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(proveTheFit)->Unit(benchmark::kMillisecond);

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
