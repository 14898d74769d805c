#include "scenario/game_paths.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "scenario/values.h"
#include "sim/trace.h"

namespace fs = std::filesystem;

namespace scenario {

namespace {

std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts(1);
    for (char c : path) {
        if (c == '\\' || c == '/') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// Windows drops trailing dots and spaces from a name, so `.. ` and `...`
// go up as `..` does.
bool componentGoesUp(const std::string& component) {
    size_t dots = static_cast<size_t>(std::count(component.begin(), component.end(), '.'));
    return dots >= 2 && component.find_first_not_of(". ") == std::string::npos;
}

// Windows opens these devices under any folder and with any extension:
// `SAMPFUNCS\con.ini` is the console. The numbered ones take the
// superscript digits ¹ ² ³ too, bytes B9, B2 and B3 in the ANSI code pages.
bool namesDevice(const std::string& component) {
    std::string base = component.substr(0, component.find('.'));
    base.erase(base.find_last_not_of(' ') + 1);
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"}) {
        if (base == device) return true;
    }
    if (base.size() != 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0)) return false;
    unsigned char digit = static_cast<unsigned char>(base[3]);
    return (digit >= '1' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

// The names of a relative path, checked as Windows would read them; what
// names the path in errors.
std::vector<std::string> relativeNames(const std::string& path, const std::string& what, const std::string& root) {
    std::string shown = sim::quotedBytes(path);
    if (path.empty()) fail("a " + what + " cannot be empty");
    if (path.find('\0') != std::string::npos) fail("a " + what + " cannot hold a NUL byte: " + shown);
    if (path[0] == '\\' || path[0] == '/' || path.find(':') != std::string::npos) {
        fail(what + "s are relative to the " + root + ": " + shown);
    }
    if (goesUp(path)) fail("a " + what + " cannot go up with \"..\": " + shown);
    std::vector<std::string> names;
    bool device = false;
    for (const std::string& part : components(path)) {
        device = device || namesDevice(part);
        if (!part.empty() && part != ".") names.push_back(part);
    }
    if (device) fail("a " + what + " cannot name a device: " + shown);
    if (names.empty()) fail(shown + " names the " + root + " itself");
    return names;
}

}  // namespace

bool goesUp(const std::string& path) {
    for (const std::string& part : components(path)) {
        if (componentGoesUp(part)) return true;
    }
    return false;
}

platform::PathBeneath gamePath(const fs::path& root, const std::string& path) {
    return {root.string(), relativeNames(path, "game path", "game folder")};
}

platform::PathBeneath snapshotPath(const fs::path& root, const std::string& path) {
    platform::PathBeneath beneath{root.string(), relativeNames(path, "snapshot path", "output folder")};
    std::string name = beneath.names.back();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) {
        fail("a snapshot's name ends in .png: " + sim::quotedBytes(path));
    }
    return beneath;
}

fs::path joinedPath(const platform::PathBeneath& path) {
    fs::path joined = path.folder;
    for (const std::string& name : path.names) joined /= name;
    return joined;
}

void expectDone(const platform::BeneathResult& result, const std::string& action, const std::string& path) {
    std::string shown = sim::quotedBytes(path);
    switch (result.outcome) {
        case platform::BeneathResult::done: return;
        case platform::BeneathResult::link: fail(shown + " passes through a link, which paths never follow");
        case platform::BeneathResult::absent: fail("no such file: " + shown);
        case platform::BeneathResult::folder: fail("cannot " + action + " " + shown + ": it is a folder");
        case platform::BeneathResult::failed: fail("cannot " + action + " " + shown + ": " + result.reason);
    }
}

}  // namespace scenario
