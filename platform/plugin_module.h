// Loading the plugin module as the framework does, and reaching the few of
// its variables that the runner shows.
#pragma once

#include <string>

#include "host/windows_api.h"
#include "layout/hud_layout.h"

namespace runner {

struct PluginModule {
    void* handle = nullptr;
    BOOL(WINAPI* entry)(HMODULE, DWORD, LPVOID) = nullptr;
    HudLayout* layout = nullptr;
    bool* showTime = nullptr;
    bool* moveMode = nullptr;
    // What the entry function returned when the loader attached the module.
    BOOL attached = FALSE;
};

// Windows' loader calls the entry function itself: LoadLibrary attaches the
// module after its static initialisation and FreeLibrary detaches it. The
// POSIX loader knows no entry function, so there the caller does both.
#if defined(_WIN32)
constexpr bool loaderCallsEntry = true;
#else
constexpr bool loaderCallsEntry = false;
#endif

// Loads the module (its static initialisation runs); where loaderCallsEntry,
// it is attached too, the host knowing the module (state().pluginModule)
// before any of its code runs. False with a reason when it cannot be loaded.
bool openPlugin(const std::string& path, PluginModule& module, std::string& error);
// Calls the entry function with a reason; returns what it returned.
BOOL callEntry(const PluginModule& module, DWORD reason);
// Unloads the module; where loaderCallsEntry, it is detached first.
void closePlugin(PluginModule& module);

// The plugin module this runner was built with.
std::string builtPluginPath();

}  // namespace runner
