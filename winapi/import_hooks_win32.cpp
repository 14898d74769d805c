#include "winapi/import_hooks_win32.h"

#include <cstring>
#include <ctime>

#include "sim/host_state.h"
#include "winapi/functions.h"

namespace runner {

namespace {

typedef DWORD(WINAPI* ProfileReadFunction)(LPCSTR, LPCSTR, LPCSTR, LPSTR, DWORD, LPCSTR);
typedef BOOL(WINAPI* ProfileWriteFunction)(LPCSTR, LPCSTR, LPCSTR, LPCSTR);
typedef __time64_t(__cdecl* TimeFunction)(__time64_t*);

// What the loader had bound the plugin's slots to.
ProfileReadFunction systemProfileRead = nullptr;
ProfileWriteFunction systemProfileWrite = nullptr;
TimeFunction systemTime = nullptr;

// sim::tracedProfileRead/Write call their pass-through with the C calling
// convention; the system's functions are stdcall.
DWORD passProfileRead(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                      LPCSTR fileName) {
    return systemProfileRead(section, key, defaultText, buffer, size, fileName);
}

BOOL passProfileWrite(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    return systemProfileWrite(section, key, value, fileName);
}

DWORD WINAPI hookedProfileRead(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
    return sim::tracedProfileRead(passProfileRead, section, key, defaultText, buffer, size, fileName);
}

BOOL WINAPI hookedProfileWrite(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    return sim::tracedProfileWrite(passProfileWrite, section, key, value, fileName);
}

BOOL WINAPI hookedGetCursorPos(POINT* point) {
    return sim::simulatedGetCursorPos(point);
}

HWND WINAPI hookedGetActiveWindow() {
    return sim::simulatedGetActiveWindow();
}

BOOL WINAPI hookedScreenToClient(HWND window, POINT* point) {
    return sim::simulatedScreenToClient(window, point);
}

__time64_t __cdecl hookedTime(__time64_t* out) {
    if (!sim::state().clockSet) return systemTime(out);
    __time64_t now = sim::state().clockSeconds;
    if (out != nullptr) *out = now;
    return now;
}

struct Hook {
    const char* library;
    const char* name;
    const void* replacement;
    // Receives the slot's bound function, for the hooks that pass calls on.
    void* original;
};

// MinGW's <ctime> makes std::time an inline call of msvcrt's _time64.
const Hook hooks[] = {
    {"kernel32.dll", "GetPrivateProfileStringA", reinterpret_cast<const void*>(hookedProfileRead),
     &systemProfileRead},
    {"kernel32.dll", "WritePrivateProfileStringA", reinterpret_cast<const void*>(hookedProfileWrite),
     &systemProfileWrite},
    {"user32.dll", "GetCursorPos", reinterpret_cast<const void*>(hookedGetCursorPos), nullptr},
    {"user32.dll", "GetActiveWindow", reinterpret_cast<const void*>(hookedGetActiveWindow), nullptr},
    {"user32.dll", "ScreenToClient", reinterpret_cast<const void*>(hookedScreenToClient), nullptr},
    {"msvcrt.dll", "_time64", reinterpret_cast<const void*>(hookedTime), &systemTime},
};

const Hook* findHook(const char* library, const char* name) {
    for (const Hook& hook : hooks) {
        if (lstrcmpiA(hook.library, library) == 0 && std::strcmp(hook.name, name) == 0) return &hook;
    }
    return nullptr;
}

bool writeSlot(IMAGE_THUNK_DATA* slot, const void* function) {
    DWORD previous = 0;
    if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &previous)) return false;
    slot->u1.Function = reinterpret_cast<uintptr_t>(function);
    DWORD ignored = 0;
    VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, previous, &ignored);
    return true;
}

}  // namespace

int hookPluginImports(HMODULE module) {
    auto* base = reinterpret_cast<uint8_t*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return -1;
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return -1;
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return 0;
    int patched = 0;
    auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
    for (; import->Name != 0; ++import) {
        const char* library = reinterpret_cast<const char*>(base + import->Name);
        // The names come from the lookup table; the address table beside it
        // holds what the loader bound.
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(
            base + (import->OriginalFirstThunk != 0 ? import->OriginalFirstThunk : import->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            const Hook* hook = findHook(library, reinterpret_cast<const char*>(byName->Name));
            if (hook == nullptr) continue;
            if (hook->original != nullptr) {
                std::memcpy(hook->original, &slots->u1.Function, sizeof(void*));
            }
            if (!writeSlot(slots, hook->replacement)) return -1;
            ++patched;
        }
    }
    return patched;
}

}  // namespace runner
