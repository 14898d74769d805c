// Loading the plugin module as the framework does, and reaching what it
// shows of itself through its one inspection entry.
#pragma once

#include <string>

#include "host/windows_api.h"
#include "layout/hud_layout.h"
#include "platform/platform.h"

namespace platform {

struct PluginModule {
    void* handle = nullptr;
    BOOL(WINAPI* entry)(HMODULE, DWORD, LPVOID) = nullptr;
    // Null when the module has no inspection entry.
    const HudLayout* layout = nullptr;
    const bool* showTime = nullptr;
    const bool* moveMode = nullptr;
    // What the entry function returned when the loader attached the module.
    BOOL attached = FALSE;
};

// Loads the module (its static initialisation runs); where loaderCallsEntry
// (platform.h), it is attached too. Either way the host knows the module
// (state().pluginModule) and its imports reach the simulation before its
// entry function runs. False with a reason when it cannot be loaded.
bool openPlugin(const std::string& path, PluginModule& module, std::string& error);
// Calls the entry function with a reason; returns what it returned.
BOOL callEntry(const PluginModule& module, DWORD reason);
// Unloads the module; where loaderCallsEntry, it is detached first.
void closePlugin(PluginModule& module);

}  // namespace platform
