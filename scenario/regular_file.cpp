#include "scenario/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace scenario {

namespace {

#if defined(_WIN32)
// Windows has no FIFOs to open; a device or a pipe shows in _fstat.
int openForReading(const std::string& path) {
    return _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
using FileStatus = struct _stat64;
int statusOf(int fd, FileStatus& status) {
    return _fstat64(fd, &status);
}
int readSome(int fd, char* buffer, size_t size) {
    return _read(fd, buffer, static_cast<unsigned>(size));
}
void closeFile(int fd) {
    _close(fd);
}
bool isRegular(const FileStatus& status) {
    return (status.st_mode & _S_IFMT) == _S_IFREG;
}
bool isFolder(const FileStatus& status) {
    return (status.st_mode & _S_IFMT) == _S_IFDIR;
}
#else
// Without blocking, so that opening a FIFO does not wait for a writer; what
// was opened is then looked at, never the name again.
int openForReading(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}
using FileStatus = struct stat;
int statusOf(int fd, FileStatus& status) {
    return fstat(fd, &status);
}
ssize_t readSome(int fd, char* buffer, size_t size) {
    return read(fd, buffer, size);
}
void closeFile(int fd) {
    close(fd);
}
bool isRegular(const FileStatus& status) {
    return S_ISREG(status.st_mode);
}
bool isFolder(const FileStatus& status) {
    return S_ISDIR(status.st_mode);
}
#endif

std::string readOpened(int fd, size_t largest, std::string& bytes) {
    FileStatus status{};
    if (statusOf(fd, status) != 0) return std::strerror(errno);
    if (isFolder(status)) return "it is a folder";
    if (!isRegular(status)) return "it is not a regular file";
    std::string tooLarge = "it is larger than " + std::to_string(largest) + " bytes";
    if (static_cast<unsigned long long>(status.st_size) > largest) return tooLarge;
    bytes.clear();
    char chunk[65536];
    for (;;) {
        auto got = readSome(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        if (got == 0) return "";
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<size_t>(got) > largest) return tooLarge;
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

}  // namespace

std::string readRegularFile(const std::string& path, size_t largest, std::string& bytes) {
    int fd = openForReading(path);
    if (fd < 0) return std::strerror(errno);
    std::string reason = readOpened(fd, largest, bytes);
    closeFile(fd);
    return reason;
}

}  // namespace scenario
