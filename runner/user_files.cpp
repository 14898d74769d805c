#include "runner/user_files.h"

#include <filesystem>
#include <system_error>

#include "runner/command_line.h"
#include "scenario/regular_file.h"

namespace fs = std::filesystem;

namespace runner {

std::string readUserFile(const std::string& path, const std::string& what, size_t largest) {
    std::error_code error;
    if (fs::is_directory(path, error)) throw UsageError{"the " + what + " " + path + " is a folder"};
    std::string bytes;
    std::string reason = scenario::readRegularFile(path, largest, bytes);
    if (!reason.empty()) throw UsageError{"cannot read the " + what + " " + path + ": " + reason};
    return bytes;
}

void makeUserFolder(const std::string& path, const std::string& option) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) throw UsageError{option + ": cannot make the folder " + path + ": " + error.message()};
    if (!fs::is_directory(path, error)) throw UsageError{option + ": " + path + " is not a folder"};
}

void needUserFolder(const std::string& path, const std::string& option) {
    std::error_code error;
    if (!fs::is_directory(path, error)) throw UsageError{option + ": " + path + " is not a folder"};
}

void needNoFolder(const std::string& path, const std::string& option) {
    std::error_code error;
    if (fs::is_directory(path, error)) throw UsageError{option + ": " + path + " is a folder"};
}

}  // namespace runner
