#include "scenario/game_paths.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "scenario/values.h"
#include "sim/trace.h"

namespace fs = std::filesystem;

namespace runner {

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
// `SAMPFUNCS\con.ini` is the console.
bool namesDevice(const std::string& component) {
    std::string base = component.substr(0, component.find('.'));
    base.erase(base.find_last_not_of(' ') + 1);
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    bool numbered = base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0);
    return numbered && base[3] >= '1' && base[3] <= '9';
}

bool below(const fs::path& root, const fs::path& path) {
    auto [rootEnd, pathEnd] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

// A resolved path still holds a link only where the link leads nowhere; a
// file made through it would appear wherever its target names.
bool holdsLink(const fs::path& root, const fs::path& resolved) {
    fs::path prefix = root;
    std::error_code error;
    for (const fs::path& part : resolved.lexically_relative(root)) {
        prefix /= part;
        if (fs::is_symlink(fs::symlink_status(prefix, error))) return true;
    }
    return false;
}

}  // namespace

bool goesUp(const std::string& path) {
    for (const std::string& part : components(path)) {
        if (componentGoesUp(part)) return true;
    }
    return false;
}

bool staysInside(const fs::path& root, const fs::path& resolved) {
    return below(root, resolved) && !holdsLink(root, resolved);
}

fs::path gamePath(const fs::path& root, const std::string& path) {
    std::string shown = sim::quotedBytes(path);
    if (path.empty()) fail("a game path cannot be empty");
    if (path.find('\0') != std::string::npos) fail("a game path cannot hold a NUL byte: " + shown);
    if (path[0] == '\\' || path[0] == '/' || path.find(':') != std::string::npos) {
        fail("game paths are relative to the game folder: " + shown);
    }
    if (goesUp(path)) fail("a game path cannot go up with \"..\": " + shown);
    fs::path relative;
    for (const std::string& part : components(path)) {
        if (namesDevice(part)) fail("a game path cannot name a device: " + shown);
        if (!part.empty()) relative /= part;
    }
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(root / relative, error);
    if (error) fail("cannot resolve " + shown + ": " + error.message());
    if (!staysInside(root, resolved)) fail(shown + " leads outside the game folder");
    if (resolved == root) fail(shown + " names the game folder itself");
    return resolved;
}

}  // namespace runner
