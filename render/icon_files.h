// The icon files the plugin loads: one table, by weapon id, which the
// simulator's placeholder icons follow too.
#pragma once

inline constexpr const char* iconFolder = "SAMPFUNCS\\weapons_icons\\";

// Indexed by weapon id; 19, 20 and 21 have no icon. The night-vision and
// thermal goggles (44, 45) share one.
inline constexpr int weaponIdCount = 47;
inline constexpr const char* weaponIconNames[weaponIdCount] = {
    "fist.png",
    "brassknuckleicon.png",
    "golfclubicon.png",
    "nitestickicon.png",
    "knifecuricon.png",
    "baticon.png",
    "shovelicon.png",
    "poolcueicon.png",
    "katanaicon.png",
    "chnsawicon.png",
    "pd.png",
    "sv.png",
    "lb.png",
    "wd.png",
    "floweraicon.png",
    "caneicon.png",
    "grenadeicon.png",
    "teargasicon.png",
    "molotovicon.png",
    nullptr,
    nullptr,
    nullptr,
    "colt45icon.png",
    "silencedicon.png",
    "desert_eagleicon.png",
    "chromegunicon.png",
    "sawnofficon.png",
    "shotgspaicon.png",
    "micro_uziicon.png",
    "mp5lngicon.png",
    "ak47icon.png",
    "m4icon.png",
    "tec9icon.png",
    "cuntgunicon.png",
    "snipericon.png",
    "rocketlaicon.png",
    "heatseekicon.png",
    "flameicon.png",
    "minigunicon.png",
    "satchelicon.png",
    "bombicon.png",
    "spraycanicon.png",
    "fire_exicon.png",
    "cameraicon.png",
    "nvgogglesicon.png",
    "nvgogglesicon.png",
    "paraicon.png",
};

inline constexpr const char* starIconName = "star.png";
