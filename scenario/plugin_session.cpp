#include "scenario/plugin_session.h"

#include "platform/plugin_module.h"
#include "scenario/values.h"
#include "sim/host_state.h"

namespace runner {

struct PluginSession::Module {
    PluginModule plugin;
};

PluginSession::PluginSession() : module(std::make_unique<Module>()) {}

PluginSession::~PluginSession() {
    if (loaded()) closePlugin(module->plugin);
}

bool PluginSession::loaded() const {
    return module->plugin.handle != nullptr;
}

BOOL PluginSession::load(const std::string& path) {
    std::string error;
    // Where the loader attaches the plugin, its code runs inside openPlugin.
    sim::syncRecords();
    if (!openPlugin(path.empty() ? builtPluginPath() : path, module->plugin, error)) {
        fail("cannot load the plugin: " + error);
    }
    sim::state().pluginModule = static_cast<HMODULE>(module->plugin.handle);
    return loaderCallsEntry ? module->plugin.attached : runner::callEntry(module->plugin, DLL_PROCESS_ATTACH);
}

BOOL PluginSession::callEntry(DWORD reason) {
    return runner::callEntry(module->plugin, reason);
}

void PluginSession::unload() {
    // As the system does when a module is freed.
    if (!loaderCallsEntry) runner::callEntry(module->plugin, DLL_PROCESS_DETACH);
    closePlugin(module->plugin);
    sim::forgetPlugin();
}

const HudLayout* PluginSession::layout() const {
    return module->plugin.layout;
}

const bool* PluginSession::showTime() const {
    return module->plugin.showTime;
}

const bool* PluginSession::moveMode() const {
    return module->plugin.moveMode;
}

}  // namespace runner
