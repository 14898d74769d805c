#include "render/weapon_slot.h"

#include <cstdint>
#include <string>

#include "layout/hud_layout.h"
#include "plugin/plugin.h"
#include "render/hud_text.h"
#include "render/icon_textures.h"
#include "render/number_text.h"
#include "render/scale.h"

namespace {

// Weapons from 16 up whose counter shows the total alone: thrown weapons,
// single-shot guns, launchers and the like.
bool showsTotalOnly(int32_t id) {
    switch (id) {
        case 16: case 17: case 18: case 25: case 33: case 34:
        case 35: case 36: case 38: case 39: case 40: case 46:
            return true;
        default:
            return false;
    }
}

int32_t currentAmmoInClip() {
    return PEDSELF->pedWeaponInSlot(PEDSELF->pedCurrentWeaponSlot())->weaponAmmoInClip();
}

int32_t currentAmmoTotal() {
    return PEDSELF->pedWeaponInSlot(PEDSELF->pedCurrentWeaponSlot())->weaponAmmoTotal();
}

}  // namespace

void drawWeaponSlot() {
    stPlayerPool* pool = hostApi->getSAMP()->getPlayers();
    int32_t id = pool->localPlayer->localPlayerWeaponId;

    int side = scaleX(128) / 3;
    stTextureInfo* icon = iconForWeapon(id);
    int x = scaleX(static_cast<float>(hudLayout.fistX));
    int y = scaleY(static_cast<float>(hudLayout.fistY));
    hostApi->getRender()->DrawTexture(icon, x, y, side, side, 0.0f, 0xFFFFFFFF);

    if (id <= 15) return;
    std::string text;
    if (showsTotalOnly(id)) {
        text = formatInt(currentAmmoTotal());
    } else {
        std::string clip = formatInt(currentAmmoInClip());
        int32_t total = currentAmmoTotal();
        int32_t inClip = currentAmmoInClip();
        // Wraps like the game's own 32-bit arithmetic instead of overflowing.
        int32_t rest = static_cast<int32_t>(static_cast<uint32_t>(total) - static_cast<uint32_t>(inClip));
        text = formatInt(rest) + "-" + clip;
    }
    printAtAnchor(text.c_str(), 0xFFFFFFFF, hudLayout.ammoX, hudLayout.ammoY);
}
