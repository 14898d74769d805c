// The page of the game's image that holds the wanted level, mapped at the
// address where the game has it.
#include <cstring>

#include "sim/host_state.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace sim {

namespace {
const uintptr_t wantedLevelAddress = 0x58DB60;
bool mapped = false;
}  // namespace

bool mapGameMemory() {
    if (mapped) return true;
#if defined(_WIN32)
    // Reservations are made in 64 KiB units.
    void* base = reinterpret_cast<void*>(wantedLevelAddress & ~uintptr_t{0xFFFF});
    mapped = VirtualAlloc(base, 0x10000, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) == base;
#else
    void* base = reinterpret_cast<void*>(wantedLevelAddress & ~uintptr_t{0xFFF});
    void* got = mmap(base, 0x1000, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE,
                     -1, 0);
    mapped = got == base;
    if (got != MAP_FAILED && got != base) munmap(got, 0x1000);
#endif
    return mapped;
}

void writeWantedLevel(int32_t level) {
    if (!mapped) return;
    std::memcpy(reinterpret_cast<void*>(wantedLevelAddress), &level, sizeof level);
}

}  // namespace sim
