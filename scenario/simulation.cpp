#include "scenario/simulation.h"

#include "scenario/scenario.h"
#include "sim/host_state.h"
#include "sim/trace.h"

namespace scenario {

Simulation::Simulation(const LineSink& out) {
    if (!sim::mapGameMemory()) {
        throw ScenarioError("", "cannot map the game's memory at 0x58D000: something else holds the game's range "
                                "0x400000-0x5A0000; use kelvo-sim as this project builds it, which keeps it free");
    }
    sim::resetState();
    sim::setTraceSink(out);
}

Simulation::~Simulation() {
    sim::setTraceSink(nullptr);
    sim::resetState();
}

TraceMuted::TraceMuted(const LineSink& out) : out(out) {
    sim::setTraceSink(nullptr);
}

TraceMuted::~TraceMuted() {
    sim::setTraceSink(out);
}

}  // namespace scenario
