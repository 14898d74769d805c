// The profile functions on real files: the file model (profile_model.h) with the
// file handling around it.
// - No file name, or a folder on the way that is missing, reads as a missing file and
//   gives false for every write. The name resolves beneath the current folder through
//   no link (profile_path.h), and every file is reached from its folder's descriptor.
// - What is not a regular file (a folder, a FIFO, a device) reads as a missing file, as
//   Windows reads a path it cannot open as a file, and gives false for every write. It
//   is opened without blocking and looked at through what was opened.
// - A read-only file (no write permission bit at all, even for root) gives false for
//   every write, even one that would change nothing.
// - A file is replaced whole: the new bytes go to a new file beside it, which then takes
//   its name, its permissions and, where allowed, its owner; so a write that fails (a
//   full disk) leaves the old file as it was. A file is created (mode 0666 less umask)
//   only when something is to be written.

#include "winapi/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "winapi/profile_model.h"
#include "winapi/profile_path.h"

namespace winapi {
namespace {

bool readAll(int fd, std::string& out) {
    out.clear();
    char chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        out.append(chunk, static_cast<size_t>(got));
    }
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t put = write(fd, data.data() + done, data.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

// The file's bytes and status, read through one descriptor opened without
// blocking or following a link; nothing for what cannot be read or is not a
// regular file.
std::optional<std::string> readRegular(const profile::ResolvedPath& where, struct stat& status) {
    int fd = openat(where.folder, where.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    const bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && readAll(fd, bytes);
    close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

std::optional<std::string> bytesForReading(const char* fileName) {
    auto where = profile::resolvePath(fileName);
    if (!where || !where->exists) return std::nullopt;
    struct stat status;
    return readRegular(*where, status);
}

// A new file beside the one to replace, in the same folder, under a name no
// other entry has.
int createBeside(const profile::ResolvedPath& where, std::string& beside) {
    static unsigned made = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        beside = where.name + ".kelvo-" + std::to_string(getpid()) + "-" + std::to_string(++made);
        int fd = openat(where.folder, beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Puts bytes in place of the file: written to a new file in the same folder,
// then renamed over it. old is the replaced file's status, or null for a new
// file.
bool replaceFile(const profile::ResolvedPath& where, const std::string& bytes, const struct stat* old) {
    std::string beside;
    int fd = createBeside(where, beside);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes);
    if (old != nullptr) {
        // Root may hand the file back to its owner; anyone else keeps it.
        if (ok && fchown(fd, old->st_uid, old->st_gid) != 0 && geteuid() == 0) ok = false;
        ok = ok && fchmod(fd, old->st_mode & 07777) == 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && renameat(where.folder, beside.c_str(), where.folder, where.name.c_str()) == 0;
    if (!ok) unlinkat(where.folder, beside.c_str(), 0);
    return ok;
}

}  // namespace

uint32_t profileGetString(const char* section, const char* key, const char* defaultText,
                          char* buffer, uint32_t size, const char* fileName) {
    if (!buffer || size == 0) return 0;
    const std::optional<std::string> bytes = bytesForReading(fileName);
    return profile::readString(bytes ? std::optional<std::string_view>(*bytes) : std::nullopt, section, key,
                               defaultText, buffer, size);
}

bool profileWriteString(const char* section, const char* key, const char* value,
                        const char* fileName) {
    auto where = profile::resolvePath(fileName);
    if (!where) return false;

    struct stat status;
    std::optional<std::string> bytes;
    if (where->exists) {
        bytes = readRegular(*where, status);
        if (!bytes) return false;
        if ((status.st_mode & 0222) == 0) return false;  // read-only, whoever we are
    }

    const profile::WriteResult result = profile::writeString(
        bytes ? std::optional<std::string_view>(*bytes) : std::nullopt, section, key, value);
    if (!result.ok) return false;
    return !result.bytes || replaceFile(*where, *result.bytes, bytes ? &status : nullptr);
}

}  // namespace winapi
