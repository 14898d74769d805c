// The system calls of platform.h in WebAssembly (emscripten), in the browser
// and under node. The plugin is a side module that emscripten's dynamic
// linker instantiates; each load is a fresh instance with fresh globals.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "platform/platform.h"

namespace {

// emscripten's record of one dynamic library (struct dso of its libc's
// dynlink.h, version 3.1): where its data and its function-table slots are.
// The JavaScript loader fills them in, or takes them as given when
// memAllocated is set.
struct LibraryRecord {
    LibraryRecord* next;
    LibraryRecord* prev;
    void (*onSuccess)(void*, void*);
    void (*onError)(void*);
    void* userData;
    int flags;
    uint8_t memAllocated;
    void* memAddr;
    size_t memSize;
    void* tableAddr;
    size_t tableSize;
    char name[1];
};

// Where a module's last load put its data and its functions.
struct Placement {
    void* memAddr;
    size_t memSize;
    void* tableAddr;
    size_t tableSize;
    bool open;
};

std::map<std::string, Placement> placements;
std::map<void*, std::string> openPaths;

}  // namespace

extern "C" void* _dlopen_js(LibraryRecord* record);
extern "C" void* _dlsym_js(LibraryRecord* record, const char* symbol);
extern "C" void _localtime_js(const time_t* time, struct tm* out);

// The browser's local time follows its own time zone and ignores TZ: once
// the clock is UTC, local time is read as UTC here. Takes the place of the
// C library's own, which it otherwise follows.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the C library's own name.
extern "C" struct tm* __localtime_r(const time_t* time, struct tm* out) {
    if (platform::usesUtcClock()) return gmtime_r(time, out);
    tzset();
    _localtime_js(time, out);
    out->__tm_zone = out->tm_isdst ? tzname[1] : tzname[0];
    return out;
}

namespace platform {

// Nothing calls an entry function but the loader's caller.
const bool loaderCallsEntry = false;

// emscripten's loader keeps every module it loaded by name and its dlclose
// unloads nothing, so each load opens a copy under a name of its own. A
// module loaded again after it was closed takes the data and the function
// slots of its last load, as a system's loader maps a freed library at the
// same place again: the functions it hands the host compare equal.
void* openModule(const std::string& path, ModuleArrived arrived, std::string& error) {
    std::ifstream source(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    if (!source || bytes.empty()) {
        error = "cannot read " + path;
        return nullptr;
    }
    std::string folder = makeTemporaryFolder("kelvo-module-");
    if (folder.empty()) {
        error = "cannot make a temporary folder for " + path;
        return nullptr;
    }
    std::string copy = folder + "/" + std::filesystem::path(path).filename().string();
    std::ofstream(copy, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    auto* record = static_cast<LibraryRecord*>(std::calloc(1, sizeof(LibraryRecord) + copy.size()));
    record->flags = RTLD_NOW;
    std::memcpy(record->name, copy.c_str(), copy.size() + 1);
    auto last = placements.find(path);
    bool again = last != placements.end() && !last->second.open;
    if (again) {
        std::memset(last->second.memAddr, 0, last->second.memSize);
        record->memAllocated = 1;
        record->memAddr = last->second.memAddr;
        record->memSize = last->second.memSize;
        record->tableAddr = last->second.tableAddr;
        record->tableSize = last->second.tableSize;
    }
    void* loaded = _dlopen_js(record);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (loaded == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + path;
        std::free(record);
        return nullptr;
    }
    placements[path] = {record->memAddr, record->memSize, record->tableAddr, record->tableSize, true};
    openPaths[record] = path;
    if (!arrived(record, error)) {
        closeModule(record);
        return nullptr;
    }
    return record;
}

void* findSymbol(void* module, const char* name) {
    return _dlsym_js(static_cast<LibraryRecord*>(module), name);
}

// The instance stays, unreachable; its data and slots wait for the next load.
void closeModule(void* module) {
    auto found = openPaths.find(module);
    if (found == openPaths.end()) return;
    placements[found->second].open = false;
    openPaths.erase(found);
}

std::string builtPluginPath() {
    return KELVO_PLUGIN_PATH;
}

// Linear memory below the program's data (the link's GLOBAL_BASE) is the
// game's image: nothing else is ever placed there.
bool mapFixedMemory(uintptr_t address, size_t size) {
    return address != 0 && address + size <= KELVO_GAME_IMAGE_END;
}

std::string makeTemporaryFolder(const std::string& prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    return mkdtemp(name.data()) != nullptr ? name : std::string();
}

}  // namespace platform
