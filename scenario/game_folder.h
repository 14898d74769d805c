// The folders of a run: the game folder, made for the run or kept, and the
// current folder while the run is inside it. Each is undone by its
// destructor, however the run ends.
#pragma once

#include <filesystem>
#include <string>

namespace scenario {

class GameFolder {
public:
    // A fresh temporary folder when dir is empty, removed at the end; else
    // dir, created if needed and kept. Throws ScenarioError.
    explicit GameFolder(const std::string& dir);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // Canonical, so that resolved game paths compare against it.
    const std::filesystem::path& root() const { return folder; }

private:
    std::filesystem::path folder;
    bool temporary = false;
};

class CurrentFolder {
public:
    // Throws ScenarioError when the folder cannot be entered.
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

    // Where the run was started.
    const std::filesystem::path& previous() const { return before; }

private:
    std::filesystem::path before;
};

}  // namespace scenario
