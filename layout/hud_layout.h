// The HUD's layout: 26 anchor coordinates on the 640 x 448 layout canvas,
// the two flags, and the settings file that stores them.
#pragma once

#include <cstdint>

struct HudLayout {
    int32_t shadowPanelX = 500;
    int32_t shadowPanelY = 5;
    int32_t oxygenBarX = 550;
    int32_t oxygenBarY = 12;
    int32_t oxygenLabelX = 617;
    int32_t oxygenLabelY = 10;
    int32_t healthBarX = 550;
    int32_t healthBarY = 22;
    int32_t healthLabelX = 617;
    int32_t healthLabelY = 20;
    int32_t armourBarX = 550;
    int32_t armourBarY = 32;
    int32_t armourLabelX = 617;
    int32_t armourLabelY = 30;
    int32_t moneyX = 550;
    int32_t moneyY = 41;
    int32_t starX = 550;
    int32_t starY = 52;
    int32_t playernameX = 505;
    int32_t playernameY = 81;
    int32_t timeX = 600;
    int32_t timeY = 81;
    int32_t fistX = 503;
    int32_t fistY = 12;
    int32_t ammoX = 505;
    int32_t ammoY = 66;
};

// Each coordinate of HudLayout with its entry in the settings file, in
// declared order.
struct LayoutEntry {
    const char* section;
    const char* key;
    int32_t HudLayout::*field;
};
extern const LayoutEntry layoutEntries[26];

extern HudLayout hudLayout;
extern bool showTime;
extern bool moveMode;
extern const char* const settingsPath;

// Throws std::invalid_argument when the entry holds no decimal number and
// std::out_of_range when it lies outside the signed 32-bit range.
int32_t readSetting(const char* section, const char* key);
// True when the platform reports the entry written.
bool writeSetting(const char* section, const char* key, const char* value);
void loadLayout();
// True when all 26 entries were written.
bool saveLayout();
// Tells the player in chat which entries the last loadLayout could not use.
void reportSettingsProblems();
