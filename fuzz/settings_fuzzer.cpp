// Fuzzes the settings load path: the input is written as the game folder's
// SAMPFUNCS/kelvo.ini, then the plugin loads, reports and saves its layout
// through the simulated host's profile functions.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/windows_api.h"
#include "layout/hud_layout.h"
#include "sim/host_state.h"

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

// readSetting either gives a value or throws one of its two documented
// exceptions; any other exception escapes and ends the run.
bool readsAs(const char* section, const char* key, int32_t& value) {
    try {
        value = readSetting(section, key);
        return true;
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return false;
}

// A buffer of exactly `size` bytes on the heap, so that AddressSanitizer
// catches a write past the size the caller passed; filled with a mark, so
// that a missing NUL shows. Gives the bytes counted.
std::string readInto(const char* section, const char* key, const char* defaultText, uint32_t size) {
    std::unique_ptr<char[]> buffer(new char[size]);
    std::memset(buffer.get(), 0x7F, size);
    uint32_t count = GetPrivateProfileStringA(section, key, defaultText, buffer.get(), size, settingsPath);
    if (size == 0) {
        if (count != 0) broken("a zero-sized read returned characters");
        return std::string();
    }
    if (count >= size) broken("the count does not leave room for the NUL");
    if (buffer[count] != '\0') broken("the text is not NUL-terminated at the count");
    // A key list that comes out empty gives the default text instead, so
    // only the section list is sure to be a list.
    if (section == nullptr && size >= 2 && count > size - 2) broken("a list does not leave room for its final NUL");
    return std::string(buffer.get(), count);
}

// The names of a NUL-separated list.
std::vector<std::string> namesIn(const std::string& list) {
    std::vector<std::string> names;
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find('\0', at);
        if (end == std::string::npos) end = list.size();
        names.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// Buffer sizes for the probes below, taken from the input's bytes in turn.
class Sizes {
public:
    Sizes(const uint8_t* data, size_t size) : data(data), size(size) {}
    uint32_t next() { return size == 0 ? 0u : data[taken++ % size]; }
    bool spent() const { return taken >= 16; }

private:
    const uint8_t* data;
    size_t size;
    size_t taken = 0;
};

// Every section and key the file lists, read again with buffer sizes and a
// default text taken from the input.
void probeLists(const uint8_t* data, size_t size) {
    Sizes sizes(data, size);
    const char* bytes = reinterpret_cast<const char*>(data);
    std::string defaultText(bytes, strnlen(bytes, size < 8 ? size : 8));

    readInto(nullptr, nullptr, defaultText.c_str(), sizes.next());
    for (const std::string& section : namesIn(readInto(nullptr, nullptr, nullptr, 4096))) {
        if (sizes.spent()) break;
        readInto(section.c_str(), nullptr, defaultText.c_str(), sizes.next());
        for (const std::string& key : namesIn(readInto(section.c_str(), nullptr, nullptr, 4096))) {
            if (sizes.spent()) break;
            readInto(section.c_str(), key.c_str(), defaultText.c_str(), sizes.next());
        }
    }
}

void checkLoadedLayout(const HudLayout& builtIn) {
    int problems = 0;
    int32_t time = 0;
    if (readsAs("Bools", "time", time)) {
        if (showTime != (time == 1)) broken("the clock flag does not follow Bools/time");
    } else {
        ++problems;
        if (!showTime) broken("an unusable Bools/time turned the clock off");
    }
    for (const LayoutEntry& entry : layoutEntries) {
        int32_t value = 0;
        if (readsAs(entry.section, entry.key, value)) {
            if (hudLayout.*entry.field != value) broken("a coordinate differs from its entry");
        } else {
            ++problems;
            if (hudLayout.*entry.field != builtIn.*entry.field) broken("an unusable entry changed a coordinate");
        }
    }
    reportSettingsProblems();
    size_t expectedLines = problems == 0 ? 0 : 1;
    if (sim::state().chatLines.size() != expectedLines) broken("the problem note does not match the entries");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "kelvo-fuzz-settings-XXXXXX").string();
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
    checkLoadedLayout(builtIn);
    probeLists(data, size);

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
