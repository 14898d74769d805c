// The per-frame HUD: registered on the device's Present.
#pragma once

#include <cstdint>
#include <string>

bool onFrame(uint32_t, uint32_t, uint32_t, uint32_t);
// The local time in the C locale's "%X" form, HH:MM:SS.
std::string clockText();
