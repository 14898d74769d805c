// A host that does nothing: every host class, game object and Windows
// function the plugin calls answers at once with a fixed, plausible value,
// so that a benchmark measures the plugin alone.
#pragma once

#include <cstdint>

namespace nullhost {

// The weapon the local player holds, by id.
void holdWeapon(uint8_t id);
// Maps the game's page at its fixed address and stores the wanted level
// there; false when the page cannot be mapped.
bool mapWantedLevel(int32_t level);

}  // namespace nullhost
