#include "render/icon_textures.h"

#include "plugin/plugin.h"

stTextureInfo* starTexture = nullptr;

namespace {

// Indexed by weapon id; 19, 20 and 21 have no icon and stay null.
stTextureInfo* weaponIcons[47];

const char* const iconFiles[47] = {
    "SAMPFUNCS\\weapons_icons\\fist.png",
    "SAMPFUNCS\\weapons_icons\\brassknuckleicon.png",
    "SAMPFUNCS\\weapons_icons\\golfclubicon.png",
    "SAMPFUNCS\\weapons_icons\\nitestickicon.png",
    "SAMPFUNCS\\weapons_icons\\knifecuricon.png",
    "SAMPFUNCS\\weapons_icons\\baticon.png",
    "SAMPFUNCS\\weapons_icons\\shovelicon.png",
    "SAMPFUNCS\\weapons_icons\\poolcueicon.png",
    "SAMPFUNCS\\weapons_icons\\katanaicon.png",
    "SAMPFUNCS\\weapons_icons\\chnsawicon.png",
    "SAMPFUNCS\\weapons_icons\\pd.png",
    "SAMPFUNCS\\weapons_icons\\sv.png",
    "SAMPFUNCS\\weapons_icons\\lb.png",
    "SAMPFUNCS\\weapons_icons\\wd.png",
    "SAMPFUNCS\\weapons_icons\\floweraicon.png",
    "SAMPFUNCS\\weapons_icons\\caneicon.png",
    "SAMPFUNCS\\weapons_icons\\grenadeicon.png",
    "SAMPFUNCS\\weapons_icons\\teargasicon.png",
    "SAMPFUNCS\\weapons_icons\\molotovicon.png",
    nullptr,
    nullptr,
    nullptr,
    "SAMPFUNCS\\weapons_icons\\colt45icon.png",
    "SAMPFUNCS\\weapons_icons\\silencedicon.png",
    "SAMPFUNCS\\weapons_icons\\desert_eagleicon.png",
    "SAMPFUNCS\\weapons_icons\\chromegunicon.png",
    "SAMPFUNCS\\weapons_icons\\sawnofficon.png",
    "SAMPFUNCS\\weapons_icons\\shotgspaicon.png",
    "SAMPFUNCS\\weapons_icons\\micro_uziicon.png",
    "SAMPFUNCS\\weapons_icons\\mp5lngicon.png",
    "SAMPFUNCS\\weapons_icons\\ak47icon.png",
    "SAMPFUNCS\\weapons_icons\\m4icon.png",
    "SAMPFUNCS\\weapons_icons\\tec9icon.png",
    "SAMPFUNCS\\weapons_icons\\cuntgunicon.png",
    "SAMPFUNCS\\weapons_icons\\snipericon.png",
    "SAMPFUNCS\\weapons_icons\\rocketlaicon.png",
    "SAMPFUNCS\\weapons_icons\\heatseekicon.png",
    "SAMPFUNCS\\weapons_icons\\flameicon.png",
    "SAMPFUNCS\\weapons_icons\\minigunicon.png",
    "SAMPFUNCS\\weapons_icons\\satchelicon.png",
    "SAMPFUNCS\\weapons_icons\\bombicon.png",
    "SAMPFUNCS\\weapons_icons\\spraycanicon.png",
    "SAMPFUNCS\\weapons_icons\\fire_exicon.png",
    "SAMPFUNCS\\weapons_icons\\cameraicon.png",
    "SAMPFUNCS\\weapons_icons\\nvgogglesicon.png",
    "SAMPFUNCS\\weapons_icons\\nvgogglesicon.png",
    "SAMPFUNCS\\weapons_icons\\paraicon.png",
};

const char* const starFile = "SAMPFUNCS\\weapons_icons\\star.png";

}  // namespace

void loadIconTextures(bool announce) {
    for (int id = 0; id < 47; ++id) {
        if (iconFiles[id] == nullptr) continue;
        weaponIcons[id] = hostApi->getRender()->LoadTextureFromFile(iconFiles[id]);
    }
    starTexture = hostApi->getRender()->LoadTextureFromFile(starFile);
    if (announce) sendNote("HUD Reloaded");
}

stTextureInfo* iconForWeapon(int32_t id) {
    if (static_cast<uint32_t>(id) > 46) return nullptr;
    return weaponIcons[id];
}
