// The weapon icons and the wanted star, loaded through the host's renderer.
#pragma once

#include <cstdint>

#include "host/sampfuncs.h"

extern stTextureInfo* starTexture;

// Loads all 45 textures in table order; with announce, says so in chat.
void loadIconTextures(bool announce);
// Null for ids without an icon (19 to 21, above 46, negative).
stTextureInfo* iconForWeapon(int32_t id);
