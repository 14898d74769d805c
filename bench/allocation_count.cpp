// The global allocation functions, replaced to count calls. In a file of
// their own so that no call site is inlined next to them.
#include "bench/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {
size_t count = 0;
}

size_t kelvobench::allocations() {
    return count;
}

void* operator new(std::size_t size) {
    ++count;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
