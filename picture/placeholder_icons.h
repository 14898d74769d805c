// Placeholder weapon icons and the wanted star, drawn by us, so the simulated
// game folder has a complete icon set without any third-party artwork.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

namespace picture {

constexpr int kPlaceholderIconSize = 128;

// Icon file of a weapon id (0..18, 22..46; 44 and 45 share one), or nullptr
// for ids without an icon.
const char* weaponIconFileName(int weaponId);

// Every distinct weapon icon file in weapon-id order, then "star.png".
std::vector<std::string> placeholderIconFileNames();

// 128x128 RGBA, transparent background, a light shape and label. Empty for
// ids without an icon.
Image makeWeaponIcon(int weaponId);
// 128x128 RGBA yellow five-pointed star with a white rim.
Image makeStarIcon();

// The icon of one file of placeholderIconFileNames(); empty for another name.
Image makePlaceholderIcon(const std::string& fileName);

// Every file of placeholderIconFileNames() as a PNG file's bytes: name and
// bytes, in that order. Drawn and coded once a process, since a test run
// lays the set into many game folders.
const std::vector<std::pair<std::string, std::string>>& placeholderIconPngs();
// Draws and codes the next file of that set not yet made, so that a caller
// that must stay responsive (the page) makes the set a piece at a time.
// False once the whole set is made.
bool makeNextPlaceholderIconPng();

// Writes every file of placeholderIconFileNames() into dir, creating it if
// needed. False if the folder cannot be made or a file cannot be written.
bool writePlaceholderIcons(const std::string& dir);

}  // namespace picture
