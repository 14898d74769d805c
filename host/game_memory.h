// The game's own memory that the plugin reads directly.
#pragma once

#include <cstdint>

// The player's wanted level lives at a fixed address of the game's image.
// The simulated host maps memory there, so this reads exactly what the game
// would have.
inline int32_t wantedLevel() {
    volatile const int32_t* level = reinterpret_cast<volatile const int32_t*>(uintptr_t{0x58DB60});
    return *level;
}
