// The held weapon's icon and its ammo counter.
#pragma once

void drawWeaponSlot();
