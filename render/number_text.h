// The decimal texts the HUD prints and the settings file stores.
#pragma once

#include <cstdint>
#include <string>

std::string formatInt(int32_t v);
std::string formatLong(int32_t v);
