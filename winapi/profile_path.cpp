#include "winapi/profile_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sim::profile {
namespace {

bool sameFileName(const char* a, const std::string& b) {
    size_t i = 0;
    for (; i < b.size() && a[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return a[i] == 0 && i == b.size();
}

// Finds `name` in folder `dir` ("" = current folder), also when it differs in case.
std::optional<std::string> findEntry(const std::string& dir, const std::string& name,
                                     bool wantDir) {
    auto kindOk = [wantDir](const std::string& path) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0) return false;
        return wantDir ? S_ISDIR(st.st_mode) : !S_ISDIR(st.st_mode);
    };
    const std::string exact = dir + name;
    if (kindOk(exact)) return exact;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* ent = readdir(d)) {
        if (sameFileName(ent->d_name, name) && kindOk(dir + ent->d_name)) {
            found = dir + ent->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

}  // namespace

std::optional<ResolvedPath> resolvePath(const char* fileName) {
    if (!fileName) return std::nullopt;
    std::string s(fileName);
    std::replace(s.begin(), s.end(), '\\', '/');
    const bool absolute = !s.empty() && s[0] == '/';
    std::vector<std::string> parts;
    size_t b = 0;
    while (b <= s.size()) {
        size_t e = s.find('/', b);
        if (e == std::string::npos) e = s.size();
        std::string part = s.substr(b, e - b);
        b = e + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) return std::nullopt;
    std::string& last = parts.back();
    while (!last.empty() && (last.back() == '.' || last.back() == ' ')) last.pop_back();
    if (last.empty() || last == "..") return std::nullopt;

    std::string dir = absolute ? "/" : "";
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == "..") {
            dir += "../";
            continue;
        }
        auto found = findEntry(dir, parts[i], true);
        if (!found) return std::nullopt;
        dir = *found + "/";
    }
    struct stat st;
    if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    ResolvedPath r;
    if (auto found = findEntry(dir, last, false)) {
        r.path = *found;
        r.exists = true;
    } else {
        r.path = dir + last;
    }
    return r;
}

}  // namespace sim::profile
