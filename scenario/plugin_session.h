// The plugin module of a run, loaded and unloaded as the framework does.
// The only user of the platform's loader: a change there is a change here.
#pragma once

#include <memory>
#include <string>

#include "host/windows_api.h"
#include "layout/hud_layout.h"

namespace scenario {

class PluginSession {
public:
    PluginSession();
    // Unloads a module the run left loaded.
    ~PluginSession();
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;

    bool loaded() const;
    // Loads the module at path (the built one when empty) and attaches it;
    // returns what the entry function returned. Fails the step when it
    // cannot be loaded.
    BOOL load(const std::string& path);
    BOOL callEntry(DWORD reason);
    // Detaches and frees the module; the host forgets what it registered.
    void unload();

    // The plugin's own variables, or null when they cannot be reached.
    const HudLayout* layout() const;
    const bool* showTime() const;
    const bool* moveMode() const;

private:
    struct Module;
    std::unique_ptr<Module> module;
};

}  // namespace scenario
