// Fuzzes the settings load path: the input is written as the game folder's
// SAMPFUNCS/kelvo.ini, then the plugin loads, reports and saves its layout
// through the simulated host's profile functions, on the real files. What the
// loaded layout must be comes from the profile functions' file model on the
// input's bytes in memory, so the checks cost no file operation; the buffer
// rules of the profile functions are the profile fuzzer's.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/windows_api.h"
#include "layout/hud_layout.h"
#include "sim/host_state.h"
#include "winapi/profile_model.h"

namespace fs = std::filesystem;

namespace {

fs::path gameDir;
// libFuzzer resolves the corpus and artifact paths it was given from here.
fs::path startDir;

// Back in the folder libFuzzer started in, where it writes the input.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "settings fuzzer: %s\n", what);
    std::error_code ignored;
    fs::current_path(startDir, ignored);
    std::abort();
}

void removeGameDir() {
    std::error_code ignored;
    fs::remove_all(gameDir, ignored);
}

// Plain system calls, tried again when libFuzzer's timer signal interrupts them.
void writeSettingsFile(const uint8_t* data, size_t size) {
    int file = open("SAMPFUNCS/kelvo.ini", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) broken("cannot write SAMPFUNCS/kelvo.ini");
    size_t done = 0;
    while (done < size) {
        ssize_t put = write(file, data + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) broken("cannot write SAMPFUNCS/kelvo.ini");
        done += static_cast<size_t>(put);
    }
    close(file);
}

// What the plugin must make of an entry: the file model's text read like
// strtol, base 10, within the signed 32-bit range; false for an unusable one,
// with empty telling whether the entry was missing or empty.
bool expectedSetting(std::string_view file, const char* section, const char* key, int32_t& value,
                     bool& empty) {
    char buffer[256];
    winapi::profile::readString(file, section, key, nullptr, buffer, sizeof buffer);
    empty = buffer[0] == '\0';
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(buffer, &end, 10);
    if (end == buffer || errno == ERANGE || number < INT32_MIN || number > INT32_MAX) return false;
    value = static_cast<int32_t>(number);
    return true;
}

void checkLoadedLayout(std::string_view file, const HudLayout& builtIn) {
    // Only an entry that holds something unusable is noted: missing and
    // empty ones keep their built-in values without a word.
    int problems = 0;
    int32_t time = 0;
    bool empty = false;
    if (expectedSetting(file, clockSection, clockKey, time, empty)) {
        if (showTime != (time == 1)) broken("the clock flag does not follow Bools/time");
    } else {
        if (!empty) ++problems;
        if (!showTime) broken("an unusable Bools/time turned the clock off");
    }
    for (const LayoutEntry& entry : layoutEntries) {
        int32_t value = 0;
        if (expectedSetting(file, entry.section, entry.key, value, empty)) {
            if (hudLayout.*entry.field != value) broken("a coordinate differs from its entry");
        } else {
            if (!empty) ++problems;
            if (hudLayout.*entry.field != builtIn.*entry.field) broken("an unusable entry changed a coordinate");
        }
    }
    reportSettingsProblems();
    size_t expectedLines = problems == 0 ? 0 : 1;
    const std::vector<std::string>& chat = sim::state().chatLines;
    if (chat.size() != expectedLines) broken("the problem note does not match the entries");
    bool counted = !chat.empty() && chat[0].find(" unusable entries") != std::string::npos;
    if (!chat.empty() && counted != (problems > 4)) broken("the note names or counts the wrong number of entries");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // On a RAM disk where there is one: every input is some eighty file
    // operations, which a disk makes the most of the time an input takes.
    std::error_code noShm;
    const fs::path base = fs::is_directory("/dev/shm", noShm) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "kelvo-fuzz-settings-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) broken("cannot make a temporary game folder");
    gameDir = pattern;
    fs::create_directories(gameDir / "SAMPFUNCS");
    startDir = fs::current_path();
    std::atexit(removeGameDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The plugin's settings path is relative to the game folder.
    fs::current_path(gameDir);
    writeSettingsFile(data, size);
    sim::resetState();
    const HudLayout builtIn = builtInLayout();
    hudLayout = builtIn;
    showTime = true;

    loadLayout();
    checkLoadedLayout(std::string_view(reinterpret_cast<const char*>(data), size), builtIn);

    // What move mode saves must read back as the same layout. Not so for a
    // file with a NUL byte, on Windows as here: the NUL hides a key from
    // reading ("x \0=1" is the key "x "), but the rewrite that any write
    // makes drops the NUL, and the key is found again.
    const HudLayout loaded = hudLayout;
    bool hasNul = std::memchr(data, 0, size) != nullptr;
    if (saveLayout() && !hasNul) {
        hudLayout = builtIn;
        loadLayout();
        for (const LayoutEntry& entry : layoutEntries) {
            if (hudLayout.*entry.field != loaded.*entry.field) {
                std::fprintf(stderr, "settings fuzzer: %s/%s saved as %d, read back as %d\n", entry.section,
                             entry.key, static_cast<int>(loaded.*entry.field),
                             static_cast<int>(hudLayout.*entry.field));
                broken("a saved coordinate reads back differently");
            }
        }
    }
    fs::current_path(startDir);
    return 0;
}
