// The one entry, besides DllMain, that the plugin exports: what a host may
// read of the running HUD (the scenario runner's layout step shows it).
// Everything else stays inside the module, so that each load of it has its
// own globals and nothing outside comes to depend on internal names.
#pragma once

#include "layout/hud_layout.h"

struct PluginInspection {
    const HudLayout* layout;
    const bool* showTime;
    const bool* moveMode;
};

// The exported name a host looks the entry up by.
inline constexpr const char* inspectionEntryName = "kelvoInspect";

typedef const PluginInspection* (*InspectionEntry)();

// The same record, pointing into the module, for as long as it is loaded.
// On Windows the module definition exports it by name.
extern "C"
#if !defined(_WIN32)
    __attribute__((visibility("default")))
#endif
    const PluginInspection* kelvoInspect();
