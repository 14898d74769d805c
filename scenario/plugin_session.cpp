#include "scenario/plugin_session.h"

#include "platform/plugin_module.h"
#include "scenario/values.h"
#include "sim/host_state.h"

namespace scenario {

struct PluginSession::Module {
    platform::PluginModule plugin;
};

PluginSession::PluginSession() : module(std::make_unique<Module>()) {}

PluginSession::~PluginSession() {
    if (loaded()) platform::closePlugin(module->plugin);
}

bool PluginSession::loaded() const {
    return module->plugin.handle != nullptr;
}

BOOL PluginSession::load(const std::string& path) {
    std::string error;
    // Where the loader attaches the plugin, its code runs inside openPlugin.
    sim::syncRecords();
    if (!platform::openPlugin(path.empty() ? platform::builtPluginPath() : path, module->plugin, error)) {
        fail("cannot load the plugin: " + error);
    }
    sim::state().pluginModule = static_cast<HMODULE>(module->plugin.handle);
    return platform::loaderCallsEntry ? module->plugin.attached : platform::callEntry(module->plugin, DLL_PROCESS_ATTACH);
}

BOOL PluginSession::callEntry(DWORD reason) {
    return platform::callEntry(module->plugin, reason);
}

void PluginSession::unload() {
    // As the system does when a module is freed.
    if (!platform::loaderCallsEntry) platform::callEntry(module->plugin, DLL_PROCESS_DETACH);
    platform::closePlugin(module->plugin);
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

}  // namespace scenario
