#include <dlfcn.h>

#include "platform/plugin_module.h"
#include "sim/host_state.h"

namespace runner {

bool openPlugin(const std::string& path, PluginModule& module, std::string& error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + path;
        return false;
    }
    module.handle = handle;
    module.entry = reinterpret_cast<BOOL (*)(HMODULE, DWORD, LPVOID)>(dlsym(handle, "DllMain"));
    module.layout = static_cast<HudLayout*>(dlsym(handle, "hudLayout"));
    module.showTime = static_cast<bool*>(dlsym(handle, "showTime"));
    module.moveMode = static_cast<bool*>(dlsym(handle, "moveMode"));
    if (module.entry == nullptr) {
        error = path + " has no entry function DllMain";
        dlclose(handle);
        module = PluginModule();
        return false;
    }
    return true;
}

BOOL callEntry(const PluginModule& module, DWORD reason) {
    return module.entry(static_cast<HMODULE>(module.handle), reason, nullptr);
}

void closePlugin(PluginModule& module) {
    if (module.handle != nullptr) dlclose(module.handle);
    module = PluginModule();
}

std::string builtPluginPath() {
    return KELVO_PLUGIN_PATH;
}

}  // namespace runner
