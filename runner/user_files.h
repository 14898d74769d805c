// The files and folders a user names on the command line, checked before
// any run starts, so that a wrong name is a usage error.
#pragma once

#include <cstddef>
#include <string>

namespace runner {

// The file's bytes. Throws UsageError for a folder, a missing or an
// unreadable file, one that is not a regular file (a FIFO, a device) and
// one larger than `largest` bytes; `what` names it ("scenario", "settings file").
std::string readUserFile(const std::string& path, const std::string& what, size_t largest);

// Makes the folder if needed. Throws UsageError when it is a file or
// cannot be made.
void makeUserFolder(const std::string& path, const std::string& option);

// Throws UsageError unless path is an existing folder.
void needUserFolder(const std::string& path, const std::string& option);

// Throws UsageError when path is an existing folder.
void needNoFolder(const std::string& path, const std::string& option);

}  // namespace runner
