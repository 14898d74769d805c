// Paths of the game folder as scenarios write them (`SAMPFUNCS\kelvo.ini`):
// relative, backslashes or slashes, and never leading out of the folder.
#pragma once

#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace scenario {

// Whether a path written with slashes or backslashes has a component that
// goes up: `..`, or `...` and `.. `, which Windows reads as `..`.
bool goesUp(const std::string& path);

// The file or folder a scenario's path names beneath root, the game
// folder, as names to be looked up one by one. Fails the step for an empty
// path, a NUL byte, an absolute path, a drive letter or stream (any
// colon), a UNC name, a `..` component, a Windows device name (CON, NUL,
// COM1, CONIN$...), or the game folder itself.
platform::PathBeneath gamePath(const std::filesystem::path& root, const std::string& path);

// Where a snapshot goes beneath root, the output folder: a relative path
// with slashes or backslashes that never goes up, whose name ends in
// `.png` in any case.
platform::PathBeneath snapshotPath(const std::filesystem::path& root, const std::string& path);

// The path as one name of the file system, for callers that own the
// folder outright (the studio's page, the checker's own game folder).
std::filesystem::path joinedPath(const platform::PathBeneath& path);

// Fails the step unless the result is done, naming the path as the
// scenario wrote it and the action ("write", "dump").
void expectDone(const platform::BeneathResult& result, const std::string& action, const std::string& path);

}  // namespace scenario
