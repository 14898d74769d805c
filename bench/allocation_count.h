// Heap allocations counted by the benchmark's global operator new.
#pragma once

#include <cstddef>

namespace kelvobench {

// Calls of operator new and operator new[] since the program started.
size_t allocations();

}  // namespace kelvobench
