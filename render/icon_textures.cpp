#include "render/icon_textures.h"

#include <string>

#include "render/icon_files.h"

#include "plugin/plugin.h"

stTextureInfo* starTexture = nullptr;

namespace {

// Indexed by weapon id; 19, 20 and 21 have no icon and stay null.
stTextureInfo* weaponIcons[weaponIdCount];

stTextureInfo* loadIcon(const char* name) {
    return hostApi->getRender()->LoadTextureFromFile((std::string(iconFolder) + name).c_str());
}

}  // namespace

void loadIconTextures(bool announce) {
    for (int id = 0; id < weaponIdCount; ++id) {
        if (weaponIconNames[id] == nullptr) continue;
        weaponIcons[id] = loadIcon(weaponIconNames[id]);
    }
    starTexture = loadIcon(starIconName);
    if (announce) sendNote("HUD Reloaded");
}

stTextureInfo* iconForWeapon(int32_t id) {
    if (id < 0 || id >= weaponIdCount) return nullptr;
    return weaponIcons[id];
}
