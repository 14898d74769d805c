#include <dlfcn.h>

#include <filesystem>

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

// Once installed, the module sits at a fixed place relative to the runner;
// in the build tree it is where the build wrote it.
std::string builtPluginPath() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path installed = self.parent_path() / KELVO_INSTALLED_PLUGIN_PATH;
        if (std::filesystem::exists(installed, error)) return installed.lexically_normal().string();
    }
    return KELVO_PLUGIN_PATH;
}

}  // namespace runner
