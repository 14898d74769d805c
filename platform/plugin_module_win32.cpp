// Loading the plugin with Windows' own loader: LoadLibrary runs its static
// initialisation and then DllMain(DLL_PROCESS_ATTACH), FreeLibrary runs
// DllMain(DLL_PROCESS_DETACH) and its static destructors.
#include <string>

#include "winapi/import_hooks_win32.h"
#include "platform/plugin_module.h"
#include "sim/host_state.h"

namespace runner {

namespace {

// ntdll's loader notifications; MinGW's headers do not declare them.
struct CountedString {
    USHORT length;
    USHORT maximumLength;
    PWSTR buffer;
};

struct LoadedModule {
    ULONG flags;
    const CountedString* fullName;
    const CountedString* baseName;
    PVOID base;
    ULONG size;
};

typedef VOID(CALLBACK* LoadNotification)(ULONG reason, const LoadedModule* module, PVOID context);
typedef LONG(NTAPI* RegisterLoadNotification)(ULONG flags, LoadNotification callback, PVOID context,
                                              PVOID* cookie);
typedef LONG(NTAPI* UnregisterLoadNotification)(PVOID cookie);
const ULONG moduleLoaded = 1;

struct PendingLoad {
    std::wstring fullPath;
    HMODULE module = nullptr;
    int hooked = 0;
};

// The loader tells of the plugin once it is mapped and its imports are bound,
// before any of its code runs: the host learns its handle, as the framework
// knows the module it loads, and the imports are routed before they are used.
VOID CALLBACK onModuleLoaded(ULONG reason, const LoadedModule* loaded, PVOID context) {
    auto* pending = static_cast<PendingLoad*>(context);
    if (reason != moduleLoaded || pending->module != nullptr) return;
    std::wstring name(loaded->fullName->buffer, loaded->fullName->length / sizeof(WCHAR));
    if (lstrcmpiW(name.c_str(), pending->fullPath.c_str()) != 0) return;
    pending->module = static_cast<HMODULE>(loaded->base);
    pending->hooked = hookPluginImports(pending->module);
    sim::state().pluginModule = pending->module;
}

std::wstring fullPathOf(const std::string& path) {
    int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? static_cast<size_t>(length) : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), length);
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    DWORD written = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    full.resize(written < size ? written : 0);
    return full;
}

// Through void (*)(), which any function type may be cast to and from.
template <typename Function>
Function procedure(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

std::string systemMessage(DWORD code) {
    char text[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                  text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' ')) {
        text[--length] = '\0';
    }
    return length > 0 ? std::string(text) : "error " + std::to_string(code);
}

}  // namespace

bool openPlugin(const std::string& path, PluginModule& module, std::string& error) {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto registerNotification = procedure<RegisterLoadNotification>(ntdll, "LdrRegisterDllNotification");
    auto unregisterNotification = procedure<UnregisterLoadNotification>(ntdll, "LdrUnregisterDllNotification");
    if (registerNotification == nullptr || unregisterNotification == nullptr) {
        error = "the system's loader sends no load notifications";
        return false;
    }
    PendingLoad pending;
    pending.fullPath = fullPathOf(path);
    PVOID cookie = nullptr;
    if (registerNotification(0, onModuleLoaded, &pending, &cookie) != 0) {
        error = "cannot follow the system's loader";
        return false;
    }
    // By the full path, so that the loader names the module as we do.
    HMODULE handle = LoadLibraryW(pending.fullPath.c_str());
    DWORD loadError = GetLastError();
    unregisterNotification(cookie);
    if (handle == nullptr) {
        sim::state().pluginModule = nullptr;
        error = "cannot load " + path + ": " + systemMessage(loadError);
        return false;
    }
    if (pending.module != handle || pending.hooked < 0) {
        FreeLibrary(handle);
        sim::state().pluginModule = nullptr;
        error = pending.module != handle ? path + " was loaded without the loader telling of it"
                                         : "cannot route the imports of " + path;
        return false;
    }
    module.handle = handle;
    module.entry = procedure<BOOL(WINAPI*)(HMODULE, DWORD, LPVOID)>(handle, "DllMain");
    module.layout = reinterpret_cast<HudLayout*>(GetProcAddress(handle, "hudLayout"));
    module.showTime = reinterpret_cast<bool*>(GetProcAddress(handle, "showTime"));
    module.moveMode = reinterpret_cast<bool*>(GetProcAddress(handle, "moveMode"));
    // A refused attach makes LoadLibrary fail, so a loaded module has said TRUE.
    module.attached = TRUE;
    if (module.entry == nullptr) {
        error = path + " exports no entry function DllMain";
        FreeLibrary(handle);
        sim::state().pluginModule = nullptr;
        module = PluginModule();
        return false;
    }
    return true;
}

BOOL callEntry(const PluginModule& module, DWORD reason) {
    return module.entry(static_cast<HMODULE>(module.handle), reason, nullptr);
}

void closePlugin(PluginModule& module) {
    if (module.handle != nullptr) FreeLibrary(static_cast<HMODULE>(module.handle));
    module = PluginModule();
}

// The plugin beside the runner, as the build lays them out, or in the folder
// above, as the release does.
std::string builtPluginPath() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    folder.erase(folder.find_last_of("\\/") + 1);
    std::string beside = folder + "kelvo.sf";
    if (GetFileAttributesA(beside.c_str()) != INVALID_FILE_ATTRIBUTES) return beside;
    return folder + "..\\kelvo.sf";
}

}  // namespace runner
