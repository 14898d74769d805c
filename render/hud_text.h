// Every text of the HUD: printed with hudFont at a layout anchor.
#pragma once

#include <cstdint>

void printAtAnchor(const char* text, uint32_t color, int32_t anchorX, int32_t anchorY);
