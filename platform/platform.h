// What differs between the systems the simulator runs on. Each system has
// one file, platform/platform_<system>.cpp, that supplies exactly these,
// with the files beneath a folder in platform/beneath_<system>.cpp;
// the loader, the game's memory and everything above them are written once.
// No system's types appear here, so nothing above can come to depend on one.
// How the plugin's calls of Windows functions and of the clock reach the
// simulation differs too, and is winapi/bindings.h's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Runs once the module is in memory: before any of its code where the
// system allows it (Windows), right after its static initialisation
// elsewhere. Returning false, with a reason, refuses the module.
typedef bool (*ModuleArrived)(void* module, std::string& error);

// Loads a module; its static initialisation runs. A null handle, with a
// reason, when it cannot be loaded or `arrived` refuses it.
void* openModule(const std::string& path, ModuleArrived arrived, std::string& error);
// A function or variable the module exports, or null.
void* findSymbol(void* module, const char* name);
void closeModule(void* module);
// Whether openModule and closeModule call the module's entry function
// themselves, as Windows' loader calls DllMain.
extern const bool loaderCallsEntry;

// The plugin module this program was built or installed with.
std::string builtPluginPath();

// Makes `size` bytes at `address` readable and writable, as they are in the
// game's own image; false when something else holds them.
bool mapFixedMemory(uintptr_t address, size_t size);

// From now on the C library's local time is UTC, for this program and the
// modules it loads; useLocalClock gives back the time zone from before
// (a while in UTC in a session on local time).
void useUtcClock();
void useLocalClock();
bool usesUtcClock();

// A new empty folder in the system's temporary folder, named prefix plus a
// unique ending; empty when none could be made.
std::string makeTemporaryFolder(const std::string& prefix);

// A file or folder beneath a folder: the names of a relative path, none
// empty, ".", ".." or holding a separator. Each name is looked up from the
// handle of the folder before it, and no link (a symbolic link, a junction
// or any other reparse point) is ever followed, so that neither a link nor
// a folder swapped for one while a step runs leads out of the folder.
struct PathBeneath {
    std::string folder;
    std::vector<std::string> names;
};

struct BeneathResult {
    enum Outcome { done, absent, folder, link, failed } outcome;
    // The system's words, when failed.
    std::string reason;
};

// Makes the missing folders and writes the file with exactly these bytes.
BeneathResult writeBeneath(const PathBeneath& path, const std::string& bytes);
// Removes a file, a folder with everything in it, or a link itself; done
// when there is nothing to remove.
BeneathResult removeBeneath(const PathBeneath& path);
// The bytes of a regular file.
BeneathResult readBeneath(const PathBeneath& path, std::string& bytes);
// Clears or sets the read-only attribute: the write permission bits on
// POSIX systems, FILE_ATTRIBUTE_READONLY on Windows.
BeneathResult setWritableBeneath(const PathBeneath& path, bool writable);

}  // namespace platform
