#include "scenario/game_folder.h"

#include <system_error>

#include "platform/platform.h"
#include "scenario/scenario.h"
#include "sim/trace.h"

namespace fs = std::filesystem;

namespace scenario {

namespace {

[[noreturn]] void cannot(const std::string& what, const fs::path& path, const std::error_code& error) {
    throw ScenarioError("", "cannot " + what + " " + sim::quotedBytes(path.string()) + ": " + error.message());
}

fs::path currentFolder() {
    std::error_code error;
    fs::path current = fs::current_path(error);
    if (error) throw ScenarioError("", "cannot find the current folder: " + error.message());
    return current;
}

}  // namespace

GameFolder::GameFolder(const std::string& dir) {
    std::error_code error;
    fs::path made;
    if (dir.empty()) {
        std::string name = platform::makeTemporaryFolder("kelvo-game-");
        if (name.empty()) throw ScenarioError("", "cannot make a temporary game folder");
        made = name;
        temporary = true;
    } else {
        made = fs::absolute(dir, error);
        if (!error) fs::create_directories(made, error);
        if (error) cannot("make the game folder", dir, error);
        if (!fs::is_directory(made, error)) {
            throw ScenarioError("", "the game folder " + sim::quotedBytes(dir) + " is not a folder");
        }
    }
    folder = fs::canonical(made, error);
    if (error) cannot("resolve the game folder", made, error);
}

GameFolder::~GameFolder() {
    if (!temporary) return;
    std::error_code ignored;
    // Files a scenario made read-only must not stop the clean-up; what a
    // link leads to is left as it is.
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                        ignored);
    }
    fs::remove_all(folder, ignored);
}

CurrentFolder::CurrentFolder(const fs::path& folder) : before(currentFolder()) {
    std::error_code error;
    fs::current_path(folder, error);
    if (error) cannot("enter", folder, error);
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;
    fs::current_path(before, ignored);
}

}  // namespace scenario
