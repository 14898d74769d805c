// Windows-style file names on a Linux file system, as the game's host finds
// its profile files: '\\' and '/' separate folders, "." and ".." are resolved,
// a folder or file whose name differs only in case (A-Z) is found, trailing
// dots and spaces of the file name are dropped. A bare file name is taken
// from the current folder too (the game would look in its Windows folder).
#pragma once

#include <optional>
#include <string>

namespace sim::profile {

struct ResolvedPath {
    std::string path;  // the Linux path, relative to the current folder unless absolute
    bool exists = false;
};

// Fails when there is no file name or a folder on the way is missing.
std::optional<ResolvedPath> resolvePath(const char* fileName);

}  // namespace sim::profile
