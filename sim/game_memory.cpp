// The page of the game's image that holds the wanted level, at the address
// where the game has it.
#include <cstring>

#include "platform/platform.h"
#include "sim/host_state.h"

namespace sim {

namespace {
const uintptr_t wantedLevelAddress = 0x58DB60;
bool mapped = false;
}  // namespace

bool mapGameMemory() {
    if (!mapped) mapped = platform::mapFixedMemory(wantedLevelAddress & ~uintptr_t{0xFFF}, 0x1000);
    return mapped;
}

void writeWantedLevel(int32_t level) {
    if (!mapped) return;
    std::memcpy(reinterpret_cast<void*>(wantedLevelAddress), &level, sizeof level);
}

}  // namespace sim
