// Paths of the game folder as scenarios write them (`SAMPFUNCS\kelvo.ini`):
// relative, backslashes or slashes, and never leading out of the folder.
#pragma once

#include <filesystem>
#include <string>

namespace runner {

// Whether a path written with slashes or backslashes has a component that
// goes up: `..`, or `...` and `.. `, which Windows reads as `..`.
bool goesUp(const std::string& path);

// Whether resolved, a weakly canonical path, lies below root (canonical)
// and reaches it through no link that leads nowhere: a file made through
// such a link would appear wherever its target names.
bool staysInside(const std::filesystem::path& root, const std::filesystem::path& resolved);

// The file or folder a scenario's path names inside the game folder, whose
// canonical form is root. Fails the step for an empty path, a NUL byte, an
// absolute path, a drive letter or stream (any colon), a UNC name, a `..`
// component, a Windows device name (CON, NUL, COM1...), the game folder
// itself, or a symbolic link that leads out.
std::filesystem::path gamePath(const std::filesystem::path& root, const std::string& path);

}  // namespace runner
