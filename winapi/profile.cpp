// The profile functions on real files: the file model (profile_model.h) with the
// file handling around it.
// - No file name, or a folder on the way that is missing, reads as a missing file and
//   gives false for every write.
// - A read-only file (no write permission bit at all, even for root) gives false for
//   every write, even one that would change nothing.
// - A file is rewritten in place (same file, same permissions); a new one is created
//   (mode 0666 less umask) only when something is to be written.

#include "winapi/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "winapi/profile_model.h"
#include "winapi/profile_path.h"

namespace sim {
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
        ssize_t put = pwrite(fd, data.data() + done, data.size() - done, off_t(done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

std::optional<std::string> bytesForReading(const char* fileName) {
    auto where = profile::resolvePath(fileName);
    if (!where || !where->exists) return std::nullopt;
    int fd = openat(where->folder, where->name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    const bool ok = readAll(fd, bytes);
    close(fd);
    if (!ok) return std::nullopt;
    return bytes;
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

    int fd = -1;
    std::optional<std::string> bytes;
    if (where->exists) {
        struct stat st;
        if (fstatat(where->folder, where->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            return false;
        if ((st.st_mode & 0222) == 0) return false;  // read-only, whoever we are
        fd = openat(where->folder, where->name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return false;
        bytes.emplace();
        if (!readAll(fd, *bytes)) {
            close(fd);
            return false;
        }
    }

    const profile::WriteResult result = profile::writeString(
        bytes ? std::optional<std::string_view>(*bytes) : std::nullopt, section, key, value);
    bool ok = result.ok;
    if (ok && result.bytes) {
        if (fd < 0) fd = openat(where->folder, where->name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        ok = fd >= 0 && ftruncate(fd, 0) == 0 && writeAll(fd, *result.bytes);
    }
    if (fd >= 0) close(fd);
    return ok;
}

}  // namespace sim
