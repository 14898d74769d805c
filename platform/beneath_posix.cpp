// Files beneath a folder on POSIX systems and in emscripten: each name
// opened from its folder's descriptor with O_NOFOLLOW, so the kernel never
// follows a link that appears while a step runs.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/platform.h"

namespace platform {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd, other.fd);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd; }

private:
    int fd;
};

BeneathResult done() {
    return {BeneathResult::done, ""};
}

BeneathResult failure(int error) {
    return {BeneathResult::failed, std::strerror(error)};
}

// What an entry is, the entry itself and never what a link names.
BeneathResult kindOf(int folder, const std::string& name, struct stat& info) {
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? BeneathResult{BeneathResult::absent, ""} : failure(errno);
    }
    if (S_ISLNK(info.st_mode)) return {BeneathResult::link, ""};
    if (S_ISDIR(info.st_mode)) return {BeneathResult::folder, ""};
    return done();
}

// The outcome of an open that failed: a link that took a name's place
// after it was looked at is refused by O_NOFOLLOW with ELOOP.
BeneathResult openFailure(int error) {
    if (error == ELOOP) return {BeneathResult::link, ""};
    return error == ENOENT ? BeneathResult{BeneathResult::absent, ""} : failure(error);
}

// The folder that holds the path's last name, opened name by name; the
// missing folders are made when make is set.
BeneathResult openHolder(const PathBeneath& path, bool make, Descriptor& holder) {
    holder = Descriptor(open(path.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (holder.get() < 0) return failure(errno);
    for (size_t i = 0; i + 1 < path.names.size(); ++i) {
        const std::string& name = path.names[i];
        if (make && mkdirat(holder.get(), name.c_str(), 0777) != 0 && errno != EEXIST) return failure(errno);
        struct stat info {};
        BeneathResult kind = kindOf(holder.get(), name, info);
        if (kind.outcome == BeneathResult::done) return failure(ENOTDIR);
        if (kind.outcome != BeneathResult::folder) return kind;
        Descriptor next(openat(holder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) return openFailure(errno);
        holder = std::move(next);
    }
    return done();
}

bool writeAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        written += static_cast<size_t>(put);
    }
    return true;
}

// Everything in the folder name of holder, then the folder; no link inside
// is followed, each is removed as an entry.
BeneathResult removeFolder(int holder, const std::string& name) {
    int fd = openat(holder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return openFailure(errno);
    DIR* folder = fdopendir(fd);
    if (folder == nullptr) {
        int error = errno;
        close(fd);
        return failure(error);
    }
    BeneathResult result = done();
    while (dirent* entry = readdir(folder)) {
        std::string inner = entry->d_name;
        if (inner == "." || inner == "..") continue;
        struct stat info {};
        BeneathResult removed = kindOf(dirfd(folder), inner, info);
        if (removed.outcome == BeneathResult::folder) {
            removed = removeFolder(dirfd(folder), inner);
        } else if (removed.outcome != BeneathResult::failed) {
            removed = unlinkat(dirfd(folder), inner.c_str(), 0) == 0 || errno == ENOENT ? done() : failure(errno);
        }
        if (removed.outcome != BeneathResult::done) result = removed;
    }
    closedir(folder);
    if (result.outcome != BeneathResult::done) return result;
    return unlinkat(holder, name.c_str(), AT_REMOVEDIR) == 0 ? done() : failure(errno);
}

}  // namespace

BeneathResult writeBeneath(const PathBeneath& path, const std::string& bytes) {
    Descriptor holder;
    BeneathResult reached = openHolder(path, true, holder);
    if (reached.outcome != BeneathResult::done) return reached;
    struct stat info {};
    BeneathResult kind = kindOf(holder.get(), path.names.back(), info);
    if (kind.outcome != BeneathResult::done && kind.outcome != BeneathResult::absent) return kind;
    Descriptor file(
        openat(holder.get(), path.names.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0) return openFailure(errno);
    if (!writeAll(file.get(), bytes)) return failure(errno);
    return done();
}

BeneathResult removeBeneath(const PathBeneath& path) {
    Descriptor holder;
    BeneathResult reached = openHolder(path, false, holder);
    if (reached.outcome == BeneathResult::absent) return done();
    if (reached.outcome != BeneathResult::done) return reached;
    const std::string& name = path.names.back();
    struct stat info {};
    BeneathResult kind = kindOf(holder.get(), name, info);
    if (kind.outcome == BeneathResult::absent) return done();
    if (kind.outcome == BeneathResult::failed) return kind;
    if (kind.outcome == BeneathResult::folder) return removeFolder(holder.get(), name);
    // unlinkat removes the entry itself, whatever took its place meanwhile.
    return unlinkat(holder.get(), name.c_str(), 0) == 0 ? done() : failure(errno);
}

BeneathResult readBeneath(const PathBeneath& path, std::string& bytes) {
    Descriptor holder;
    BeneathResult reached = openHolder(path, false, holder);
    if (reached.outcome != BeneathResult::done) return reached;
    struct stat info {};
    BeneathResult kind = kindOf(holder.get(), path.names.back(), info);
    if (kind.outcome != BeneathResult::done) return kind;
    // Not blocking: a FIFO that took the file's place must not hold the run.
    Descriptor file(openat(holder.get(), path.names.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return openFailure(errno);
    if (fstat(file.get(), &info) != 0) return failure(errno);
    if (S_ISDIR(info.st_mode)) return {BeneathResult::folder, ""};
    if (!S_ISREG(info.st_mode)) return {BeneathResult::failed, "it is not a regular file"};
    bytes.clear();
    char chunk[65536];
    for (;;) {
        ssize_t got = read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failure(errno);
        if (got == 0) return done();
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

BeneathResult setWritableBeneath(const PathBeneath& path, bool writable) {
    Descriptor holder;
    BeneathResult reached = openHolder(path, false, holder);
    if (reached.outcome != BeneathResult::done) return reached;
    const std::string& name = path.names.back();
    struct stat info {};
    BeneathResult kind = kindOf(holder.get(), name, info);
    if (kind.outcome != BeneathResult::done && kind.outcome != BeneathResult::folder) return kind;
    mode_t mode = (writable ? (info.st_mode | 0200) : (info.st_mode & ~mode_t{0222})) & 07777;
    if (fchmodat(holder.get(), name.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0) return done();
    // Without the no-follow form (no /proc, emscripten): through a
    // descriptor that O_NOFOLLOW opened.
    Descriptor entry(openat(holder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (entry.get() < 0) return openFailure(errno);
    return fchmod(entry.get(), mode) == 0 ? done() : failure(errno);
}

}  // namespace platform
