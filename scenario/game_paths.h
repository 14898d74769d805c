// Paths of the game folder as scenarios write them (`SAMPFUNCS\kelvo.ini`):
// relative, backslashes or slashes, and never leading out of the folder.
#pragma once

#include <filesystem>
#include <string>

namespace runner {

// The file or folder a scenario's path names inside the game folder, whose
// canonical form is root. Fails the step for an empty path, a NUL byte, an
// absolute path, a drive letter or stream (any colon), a UNC name, a `..`
// component, a Windows device name (CON, NUL, COM1...), the game folder
// itself, or a symbolic link that leads out.
std::filesystem::path gamePath(const std::filesystem::path& root, const std::string& path);

}  // namespace runner
