// Reading a file that a user or a scenario names, whole and without
// waiting: only a regular file is read, so a FIFO, a device or a folder in
// its place is refused at once instead of blocking or reading without end.
#pragma once

#include <cstddef>
#include <string>

namespace scenario {

// Reads the regular file at path into bytes. Returns an empty text when it
// was read, otherwise why not: "it is a folder", "it is not a regular
// file", "it is larger than N bytes", or the system's reason.
std::string readRegularFile(const std::string& path, size_t largest, std::string& bytes);

}  // namespace scenario
