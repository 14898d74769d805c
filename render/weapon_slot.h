// The held weapon's icon and its ammo counter.
#pragma once

#include <cstdint>

int32_t currentAmmoInClip();
int32_t currentAmmoTotal();
void drawWeaponSlot();
