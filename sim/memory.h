// Running out of memory in the host library. On Windows each module links
// its own C++ run-time, and an exception thrown in one cannot unwind
// through another's frames; so the runner gives every module it controls
// the same handler, which ends the process without unwinding.
#pragma once

#include <new>

namespace sim {

// std::set_new_handler in the host library's run-time.
void setHostNewHandler(std::new_handler handler);

}  // namespace sim
