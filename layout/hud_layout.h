// The HUD's layout: 26 anchor coordinates on the 640 x 448 layout canvas,
// the two flags, and the settings file that stores them.
#pragma once

#include <cstdint>

struct HudLayout {
    int32_t shadowPanelX;
    int32_t shadowPanelY;
    int32_t oxygenBarX;
    int32_t oxygenBarY;
    int32_t oxygenLabelX;
    int32_t oxygenLabelY;
    int32_t healthBarX;
    int32_t healthBarY;
    int32_t healthLabelX;
    int32_t healthLabelY;
    int32_t armourBarX;
    int32_t armourBarY;
    int32_t armourLabelX;
    int32_t armourLabelY;
    int32_t moneyX;
    int32_t moneyY;
    int32_t starX;
    int32_t starY;
    int32_t playernameX;
    int32_t playernameY;
    int32_t timeX;
    int32_t timeY;
    int32_t fistX;
    int32_t fistY;
    int32_t ammoX;
    int32_t ammoY;
};

// One coordinate: its entry in the settings file and its built-in value.
struct LayoutEntry {
    const char* section;
    const char* key;
    int32_t HudLayout::*field;
    int32_t builtIn;
};

// Every coordinate in the record's order. The load, the save, the runner's
// layout step, the benchmark and the fuzzers all read this one table.
inline constexpr LayoutEntry layoutEntries[] = {
    {"Panels", "shadowPanelX", &HudLayout::shadowPanelX, 500},
    {"Panels", "shadowPanelY", &HudLayout::shadowPanelY, 5},
    {"Oxygen", "oxygenBarX", &HudLayout::oxygenBarX, 550},
    {"Oxygen", "oxygenBarY", &HudLayout::oxygenBarY, 12},
    {"Oxygen", "oxygenLabelX", &HudLayout::oxygenLabelX, 617},
    {"Oxygen", "oxygenLabelY", &HudLayout::oxygenLabelY, 10},
    {"Health", "healthBarX", &HudLayout::healthBarX, 550},
    {"Health", "healthBarY", &HudLayout::healthBarY, 22},
    {"Health", "healthLabelX", &HudLayout::healthLabelX, 617},
    {"Health", "healthLabelY", &HudLayout::healthLabelY, 20},
    {"Armour", "armourBarX", &HudLayout::armourBarX, 550},
    {"Armour", "armourBarY", &HudLayout::armourBarY, 32},
    {"Armour", "armourLabelX", &HudLayout::armourLabelX, 617},
    {"Armour", "armourLabelY", &HudLayout::armourLabelY, 30},
    {"Other", "moneyX", &HudLayout::moneyX, 550},
    {"Other", "moneyY", &HudLayout::moneyY, 41},
    {"Other", "starX", &HudLayout::starX, 550},
    {"Other", "starY", &HudLayout::starY, 52},
    {"Other", "playernameX", &HudLayout::playernameX, 505},
    {"Other", "playernameY", &HudLayout::playernameY, 81},
    {"Other", "timeX", &HudLayout::timeX, 600},
    {"Other", "timeY", &HudLayout::timeY, 81},
    {"Other", "fistX", &HudLayout::fistX, 503},
    {"Other", "fistY", &HudLayout::fistY, 12},
    {"Other", "ammoX", &HudLayout::ammoX, 505},
    {"Other", "ammoY", &HudLayout::ammoY, 66},
};
inline constexpr int layoutEntryCount = sizeof layoutEntries / sizeof layoutEntries[0];
static_assert(layoutEntryCount * sizeof(int32_t) == sizeof(HudLayout), "one entry for every coordinate");

// The clock flag: the settings file's one entry beyond the coordinates.
inline constexpr const char* clockSection = "Bools";
inline constexpr const char* clockKey = "time";
inline constexpr bool clockBuiltIn = true;
inline constexpr int settingsEntryCount = layoutEntryCount + 1;

// The settings file, as the plugin names it to the profile functions.
inline constexpr const char* settingsPath = "SAMPFUNCS\\kelvo.ini";

constexpr HudLayout builtInLayout() {
    HudLayout layout{};
    for (const LayoutEntry& entry : layoutEntries) layout.*entry.field = entry.builtIn;
    return layout;
}

extern HudLayout hudLayout;
extern bool showTime;
extern bool moveMode;

// True when the platform reports the entry written.
bool writeSetting(const char* section, const char* key, const char* value);
void loadLayout();
// True when all 26 entries were written.
bool saveLayout();
// Tells the player in chat which entries the last loadLayout found holding
// a value it could not use; missing and empty entries are not noted.
void reportSettingsProblems();
