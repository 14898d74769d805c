// The system calls of platform.h on Windows.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {

bool utcClock = false;
// TZ before the clock was UTC; none when it was not set.
std::optional<std::string> localZone;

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
    ModuleArrived arrived = nullptr;
    HMODULE module = nullptr;
    bool accepted = false;
    std::string refusal;
};

// The loader tells of the module once it is mapped and its imports are
// bound, before any of its code runs.
VOID CALLBACK onModuleLoaded(ULONG reason, const LoadedModule* loaded, PVOID context) {
    auto* pending = static_cast<PendingLoad*>(context);
    if (reason != moduleLoaded || pending->module != nullptr) return;
    std::wstring name(loaded->fullName->buffer, loaded->fullName->length / sizeof(WCHAR));
    if (lstrcmpiW(name.c_str(), pending->fullPath.c_str()) != 0) return;
    pending->module = static_cast<HMODULE>(loaded->base);
    pending->accepted = pending->arrived(pending->module, pending->refusal);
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

bool writable(DWORD protection) {
    return (protection & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) != 0;
}

// Whether [address, address + size) is committed, writable memory of the
// program's own image, as the game's range is in kelvo-sim.exe.
bool inOwnImage(uintptr_t address, size_t size) {
    HMODULE program = GetModuleHandleW(nullptr);
    for (uintptr_t at = address; at < address + size;) {
        MEMORY_BASIC_INFORMATION region{};
        if (VirtualQuery(reinterpret_cast<void*>(at), &region, sizeof region) == 0) return false;
        if (region.State != MEM_COMMIT || region.Type != MEM_IMAGE || region.AllocationBase != program ||
            !writable(region.Protect)) {
            return false;
        }
        at = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    }
    return true;
}

}  // namespace

// LoadLibrary runs the module's static initialisation and then
// DllMain(DLL_PROCESS_ATTACH); FreeLibrary runs DllMain(DLL_PROCESS_DETACH)
// and its static destructors.
const bool loaderCallsEntry = true;

void* openModule(const std::string& path, ModuleArrived arrived, std::string& error) {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto registerNotification = procedure<RegisterLoadNotification>(ntdll, "LdrRegisterDllNotification");
    auto unregisterNotification = procedure<UnregisterLoadNotification>(ntdll, "LdrUnregisterDllNotification");
    if (registerNotification == nullptr || unregisterNotification == nullptr) {
        error = "the system's loader sends no load notifications";
        return nullptr;
    }
    PendingLoad pending;
    pending.fullPath = fullPathOf(path);
    pending.arrived = arrived;
    PVOID cookie = nullptr;
    if (registerNotification(0, onModuleLoaded, &pending, &cookie) != 0) {
        error = "cannot follow the system's loader";
        return nullptr;
    }
    // By the full path, so that the loader names the module as we do.
    HMODULE module = LoadLibraryW(pending.fullPath.c_str());
    DWORD loadError = GetLastError();
    unregisterNotification(cookie);
    if (module == nullptr) {
        error = "cannot load " + path + ": " + systemMessage(loadError);
        return nullptr;
    }
    if (pending.module != module || !pending.accepted) {
        FreeLibrary(module);
        error = pending.module != module ? path + " was loaded without the loader telling of it"
                                         : pending.refusal;
        return nullptr;
    }
    return module;
}

void* findSymbol(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void closeModule(void* module) {
    FreeLibrary(static_cast<HMODULE>(module));
}

// The plugin beside the runner, as the build, the install and the tools
// zip lay them out.
std::string builtPluginPath() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder + "kelvo.sf";
}

// kelvo-sim.exe holds the game's range in its own image, as the game's
// executable does (cmake/windows.cmake), so that neither the system nor
// Wine can have placed anything there. Elsewhere the range is allocated.
bool mapFixedMemory(uintptr_t address, size_t size) {
    if (inOwnImage(address, size)) return true;
    // Reservations start at multiples of 64 KiB.
    uintptr_t start = address & ~uintptr_t{0xFFFF};
    void* wanted = reinterpret_cast<void*>(start);
    return VirtualAlloc(wanted, address + size - start, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) == wanted;
}

// The plugin's run-time is the same msvcrt as this one, so it sees this too.
void useUtcClock() {
    if (!utcClock) {
        const char* zone = std::getenv("TZ");
        localZone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
    }
    _putenv("TZ=UTC0");
    _tzset();
    utcClock = true;
}

// "TZ=" with nothing after it takes TZ out.
void useLocalClock() {
    if (!utcClock) return;
    _putenv(("TZ=" + localZone.value_or("")).c_str());
    _tzset();
    utcClock = false;
}

bool usesUtcClock() {
    return utcClock;
}

// No mkdtemp: try names until CreateDirectory makes a new one.
std::string makeTemporaryFolder(const std::string& prefix) {
    std::filesystem::path temp = std::filesystem::temp_directory_path();
    unsigned seed = (GetCurrentProcessId() * 2654435761u) ^ GetTickCount();
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 1103515245u + 12345u;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08X", seed);
        std::string name = (temp / (prefix + suffix)).string();
        if (CreateDirectoryA(name.c_str(), nullptr)) return name;
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return std::string();
}

}  // namespace platform
