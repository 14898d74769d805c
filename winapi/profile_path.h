// Windows-style file names on a Linux file system, as the game's host finds
// its profile files: '\\' and '/' separate folders, "." and ".." are resolved,
// a folder or file whose name differs only in case (A-Z) is found, trailing
// dots and spaces of the file name are dropped. A bare file name is taken
// from the current folder too (the game would look in its Windows folder).
// The current folder is the game folder, and a name resolves beneath it or
// not at all: an absolute name, one that goes up out of it, or one that
// meets a symbolic link on the way (in any case of its names) cannot be
// opened, as Windows fails for a path it cannot open. Each folder is opened
// from the one before it without following links, so a link that takes a
// folder's place meanwhile leads nowhere either.
#pragma once

#include <optional>
#include <string>

namespace winapi::profile {

struct ResolvedPath {
    ResolvedPath() = default;
    ~ResolvedPath();
    ResolvedPath(ResolvedPath&& other) noexcept;
    ResolvedPath& operator=(ResolvedPath&& other) noexcept;
    ResolvedPath(const ResolvedPath&) = delete;
    ResolvedPath& operator=(const ResolvedPath&) = delete;

    // The folder that holds the file, open for openat and the like; closed
    // with this.
    int folder = -1;
    // The file's name in it: as found when it exists, else as given.
    std::string name;
    bool exists = false;
};

// Fails when there is no file name, a folder on the way is missing, or the
// name does not resolve beneath the current folder.
std::optional<ResolvedPath> resolvePath(const char* fileName);

}  // namespace winapi::profile
