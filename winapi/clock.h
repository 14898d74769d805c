// The calendar the plugin's clock reads, as C's time() gives it: the
// scenario's time once it has set one, the system's otherwise. Each binding
// hands over the system's own clock, whose time type differs between
// systems.
#pragma once

#include "sim/host_state.h"

namespace winapi {

template <typename Time, typename SystemClock>
Time simulatedTime(Time* out, SystemClock systemClock) {
    const sim::HostState& s = sim::state();
    Time now = s.clockSet ? static_cast<Time>(s.game.time) : systemClock();
    if (out != nullptr) *out = now;
    return now;
}

}  // namespace winapi
