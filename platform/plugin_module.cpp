#include "platform/plugin_module.h"

#include <filesystem>
#include <system_error>

#include "plugin/inspection.h"
#include "sim/host_state.h"
#include "winapi/bindings.h"

namespace platform {

namespace {

typedef BOOL(WINAPI* EntryFunction)(HMODULE, DWORD, LPVOID);

// The host must know the module before its entry function runs, since
// initPlugin checks the handle it is given.
bool welcome(void* module, std::string& error) {
    sim::state().pluginModule = static_cast<HMODULE>(module);
    if (winapi::bindPluginImports(module)) return true;
    error = "cannot route its imports to the simulation";
    return false;
}

// Through void (*)(), which any function type may be cast to and from.
template <typename Function>
Function function(void* module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(findSymbol(module, name)));
}

}  // namespace

bool openPlugin(const std::string& path, PluginModule& module, std::string& error) {
    // A FIFO or a device would hold the loader until it is written to.
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = path + " is not a regular file";
        sim::state().pluginModule = nullptr;
        return false;
    }
    void* handle = openModule(path, welcome, error);
    if (handle == nullptr) {
        sim::state().pluginModule = nullptr;
        return false;
    }
    auto entry = function<EntryFunction>(handle, "DllMain");
    if (entry == nullptr) {
        error = path + " exports no entry function DllMain";
        closeModule(handle);
        sim::state().pluginModule = nullptr;
        return false;
    }
    module.handle = handle;
    module.entry = entry;
    if (auto inspect = function<InspectionEntry>(handle, inspectionEntryName)) {
        const PluginInspection* inspection = inspect();
        module.layout = inspection->layout;
        module.showTime = inspection->showTime;
        module.moveMode = inspection->moveMode;
    }
    // A refused attach makes the loader fail, so a loaded module has said TRUE.
    module.attached = loaderCallsEntry ? TRUE : FALSE;
    return true;
}

BOOL callEntry(const PluginModule& module, DWORD reason) {
    return module.entry(static_cast<HMODULE>(module.handle), reason, nullptr);
}

void closePlugin(PluginModule& module) {
    if (module.handle != nullptr) closeModule(module.handle);
    module = PluginModule();
}

}  // namespace platform
