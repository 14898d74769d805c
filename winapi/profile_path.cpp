#include "winapi/profile_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace winapi::profile {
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

enum class Entry { none, folder, file, link };

Entry entryOf(int dir, const char* name) {
    struct stat st;
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return Entry::none;
    if (S_ISLNK(st.st_mode)) return Entry::link;
    return S_ISDIR(st.st_mode) ? Entry::folder : Entry::file;
}

// Finds `name` in the folder `dir`, also when it differs in case. A link
// of the name, in any case, is an error: nothing is found then.
std::optional<std::string> findEntry(int dir, const std::string& name, bool wantDir, bool& sawLink) {
    const Entry wanted = wantDir ? Entry::folder : Entry::file;
    const Entry exact = entryOf(dir, name.c_str());
    sawLink = exact == Entry::link;
    if (exact == wanted || sawLink) return sawLink ? std::nullopt : std::optional<std::string>(name);
    int listed = dup(dir);
    DIR* d = listed >= 0 ? fdopendir(listed) : nullptr;
    if (!d) {
        if (listed >= 0) close(listed);
        return std::nullopt;
    }
    std::optional<std::string> found;
    while (dirent* ent = readdir(d)) {
        if (!sameFileName(ent->d_name, name)) continue;
        const Entry kind = entryOf(dir, ent->d_name);
        if (kind == Entry::link) {
            sawLink = true;
            found.reset();
            break;
        }
        if (kind == wanted && !found) found = std::string(ent->d_name);
    }
    closedir(d);
    return found;
}

}  // namespace

ResolvedPath::~ResolvedPath() {
    if (folder >= 0) close(folder);
}

ResolvedPath::ResolvedPath(ResolvedPath&& other) noexcept
    : folder(std::exchange(other.folder, -1)), name(std::move(other.name)), exists(other.exists) {}

ResolvedPath& ResolvedPath::operator=(ResolvedPath&& other) noexcept {
    std::swap(folder, other.folder);
    name.swap(other.name);
    exists = other.exists;
    return *this;
}

std::optional<ResolvedPath> resolvePath(const char* fileName) {
    if (!fileName) return std::nullopt;
    std::string s(fileName);
    std::replace(s.begin(), s.end(), '\\', '/');
    if (!s.empty() && s[0] == '/') return std::nullopt;
    std::vector<std::string> parts;
    size_t b = 0;
    while (b <= s.size()) {
        size_t e = s.find('/', b);
        if (e == std::string::npos) e = s.size();
        std::string part = s.substr(b, e - b);
        b = e + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) return std::nullopt;
    std::string& last = parts.back();
    while (!last.empty() && (last.back() == '.' || last.back() == ' ')) last.pop_back();
    if (last.empty() || last == "..") return std::nullopt;

    ResolvedPath r;
    r.folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (r.folder < 0) return std::nullopt;
    bool sawLink = false;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        auto found = findEntry(r.folder, parts[i], true, sawLink);
        if (!found) return std::nullopt;
        int next = openat(r.folder, found->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return std::nullopt;
        close(r.folder);
        r.folder = next;
    }
    auto found = findEntry(r.folder, last, false, sawLink);
    if (sawLink) return std::nullopt;
    r.exists = found.has_value();
    r.name = found ? *found : last;
    return r;
}

}  // namespace winapi::profile
