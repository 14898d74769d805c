// The runner's few operating-system calls that POSIX and Windows spell
// differently. Header-only, so that each build takes just its own half.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace runner {

// A new empty folder in the system's temporary folder, named prefix plus a
// unique ending; empty when none could be made.
inline std::string makeTemporaryFolder(const std::string& prefix) {
    std::filesystem::path temp = std::filesystem::temp_directory_path();
#if defined(_WIN32)
    // No mkdtemp: try names until CreateDirectory makes a new one.
    unsigned seed = (GetCurrentProcessId() * 2654435761u) ^ GetTickCount();
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 1103515245u + 12345u;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08X", seed);
        std::string name = (temp / (prefix + suffix)).string();
        if (CreateDirectoryA(name.c_str(), nullptr)) return name;
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return std::string();
#else
    std::string pattern = (temp / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) != nullptr ? std::string(name.data()) : std::string();
#endif
}

// From now on the C library's local time is UTC: the scenario's clock is
// read in UTC wherever it runs.
inline void useUtcClock() {
#if defined(_WIN32)
    // The plugin's run-time is the same msvcrt as this one, so it sees this too.
    _putenv("TZ=UTC0");
    _tzset();
#else
    setenv("TZ", "UTC0", 1);
    tzset();
#endif
}

}  // namespace runner
