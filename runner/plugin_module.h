// Loading the plugin module as the framework does, and reaching the few of
// its variables that the runner shows.
#pragma once

#include <string>

#include "host/windows_api.h"
#include "layout/hud_layout.h"

namespace runner {

struct PluginModule {
    void* handle = nullptr;
    BOOL (*entry)(HMODULE, DWORD, LPVOID) = nullptr;
    HudLayout* layout = nullptr;
    bool* showTime = nullptr;
    bool* moveMode = nullptr;
};

// Loads the module (its static initialisation runs) without calling its
// entry function. False with a reason when it cannot be loaded.
bool openPlugin(const std::string& path, PluginModule& module, std::string& error);
// Calls the entry function with a reason; returns what it returned.
BOOL callEntry(const PluginModule& module, DWORD reason);
void closePlugin(PluginModule& module);

// The plugin module this runner was built with.
std::string builtPluginPath();

}  // namespace runner
