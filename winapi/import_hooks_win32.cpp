// The plugin's imports of the Windows functions, and of the C run-time's
// clock, routed to the simulation by rewriting its import address table, as
// game frameworks do. Each hook is a one-line binding of what functions.h
// and clock.h write once; the table says which import becomes which.
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "platform/beneath_win32.h"

#include "winapi/bindings.h"
#include "winapi/clock.h"
#include "winapi/functions.h"
#include "winapi/profile_model.h"

namespace winapi {

namespace {

typedef __time64_t(__cdecl* TimeFunction)(__time64_t*);

// What the loader had bound the plugin's slots to: the system's own.
ProfileReader systemProfileRead = GetPrivateProfileStringA;
ProfileWriter systemProfileWrite = WritePrivateProfileStringA;
TimeFunction systemTime = nullptr;

// The settings file lies beneath the game folder, the current one, and is
// reached through no link: the system's profile functions would follow
// one out. Names are compared ignoring case by the system itself.
bool insideGameFolder(LPCSTR fileName) {
    if (fileName == nullptr) return true;
    std::string name(fileName);
    if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos) return false;
    platform::PathBeneath path{".", {}};
    std::string part;
    for (size_t at = 0; at <= name.size(); ++at) {
        if (at < name.size() && name[at] != '\\' && name[at] != '/') {
            part += name[at];
            continue;
        }
        if (part == "..") {
            if (path.names.empty()) return false;
            path.names.pop_back();
        } else if (!part.empty() && part != ".") {
            path.names.push_back(part);
        }
        part.clear();
    }
    return !path.names.empty() && platform::checkBeneath(path).outcome == platform::BeneathResult::done;
}

// What the system gives for a file it cannot open: the default, as read
// from no file at all.
DWORD WINAPI refusedProfileRead(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size, LPCSTR) {
    return profile::readString(std::nullopt, section, key, defaultText, buffer, size);
}

BOOL WINAPI refusedProfileWrite(LPCSTR, LPCSTR, LPCSTR, LPCSTR) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

DWORD WINAPI hookedProfileRead(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
    ProfileReader reader = insideGameFolder(fileName) ? systemProfileRead : refusedProfileRead;
    return tracedProfileRead(reader, section, key, defaultText, buffer, size, fileName);
}

BOOL WINAPI hookedProfileWrite(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    ProfileWriter writer = insideGameFolder(fileName) ? systemProfileWrite : refusedProfileWrite;
    return tracedProfileWrite(writer, section, key, value, fileName);
}

__time64_t __cdecl hookedTime(__time64_t* out) {
    return simulatedTime(out, [] { return systemTime(nullptr); });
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
    {"user32.dll", "GetCursorPos", reinterpret_cast<const void*>(simulatedGetCursorPos), nullptr},
    {"user32.dll", "GetActiveWindow", reinterpret_cast<const void*>(simulatedGetActiveWindow), nullptr},
    {"user32.dll", "ScreenToClient", reinterpret_cast<const void*>(simulatedScreenToClient), nullptr},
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

DWORD boundProfileRead(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size, LPCSTR fileName) {
    return hookedProfileRead(section, key, defaultText, buffer, size, fileName);
}

BOOL boundProfileWrite(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    return hookedProfileWrite(section, key, value, fileName);
}

// Functions the module does not import are left alone.
bool bindPluginImports(void* module) {
    auto* base = static_cast<uint8_t*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return false;
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return true;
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
            if (!writeSlot(slots, hook->replacement)) return false;
        }
    }
    return true;
}

}  // namespace winapi
