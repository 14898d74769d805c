#include "layout/hud_layout.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "host/windows_api.h"
#include "plugin/plugin.h"
#include "render/number_text.h"

HudLayout hudLayout = builtInLayout();
bool showTime = clockBuiltIn;
bool moveMode = false;
const char* const settingsPath = "SAMPFUNCS\\kelvo.ini";

namespace {

// Up to this many unusable entries are named in the chat note; more are counted.
const int namedProblemLimit = 4;

// What readSetting says of an entry that is missing or empty.
const char* const emptyEntry = "readSetting: empty";

const char* problemSections[settingsEntryCount];
const char* problemKeys[settingsEntryCount];
int problemCount = 0;
int usableCount = 0;

// An entry that is missing, empty or no number keeps its built-in value and
// is noted; with quietWhenEmpty, only one that holds something unusable.
bool tryReadSetting(const char* section, const char* key, int32_t& value, bool quietWhenEmpty) {
    try {
        value = readSetting(section, key);
        ++usableCount;
        return true;
    } catch (const std::invalid_argument& error) {
        if (quietWhenEmpty && std::string(error.what()) == emptyEntry) return false;
    } catch (const std::out_of_range&) {
    }
    problemSections[problemCount] = section;
    problemKeys[problemCount] = key;
    ++problemCount;
    return false;
}

}  // namespace

int32_t readSetting(const char* section, const char* key) {
    char buffer[256];
    GetPrivateProfileStringA(section, key, nullptr, buffer, 256, settingsPath);
    // long long is 64-bit on every target, so the 32-bit range test below
    // is the same whatever the width of long.
    const char* text = buffer;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (end == text) throw std::invalid_argument(text[0] == '\0' ? emptyEntry : "readSetting: no number");
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        throw std::out_of_range("readSetting: outside the 32-bit range");
    }
    return static_cast<int32_t>(value);
}

bool writeSetting(const char* section, const char* key, const char* value) {
    return WritePrivateProfileStringA(section, key, value, settingsPath) != FALSE;
}

void loadLayout() {
    problemCount = 0;
    usableCount = 0;
    // The position save writes the coordinates alone, so a file the plugin
    // made itself has no clock entry until /hudtime is used: a clock entry
    // that is missing or empty is the clock's built-in state, not a problem.
    int32_t time = 0;
    if (tryReadSetting(clockSection, clockKey, time, true)) showTime = time == 1;
    for (const LayoutEntry& entry : layoutEntries) {
        tryReadSetting(entry.section, entry.key, hudLayout.*entry.field, false);
    }
}

bool saveLayout() {
    bool saved = true;
    for (const LayoutEntry& entry : layoutEntries) {
        if (!writeSetting(entry.section, entry.key, formatInt(hudLayout.*entry.field).c_str())) {
            saved = false;
        }
    }
    return saved;
}

void reportSettingsProblems() {
    if (problemCount == 0) return;
    std::string text;
    if (usableCount == 0) {
        // Missing, empty, unreadable and garbage look the same through the
        // profile functions, so the note names them all.
        text = "SAMPFUNCS\\kelvo.ini has no usable entry (missing, empty or unreadable); built-in layout used";
    } else if (problemCount <= namedProblemLimit) {
        text = "SAMPFUNCS\\kelvo.ini: missing or invalid ";
        for (int i = 0; i < problemCount; ++i) {
            if (i > 0) text += ", ";
            text += problemSections[i];
            text += '/';
            text += problemKeys[i];
        }
        text += "; built-in values used";
    } else {
        text = "SAMPFUNCS\\kelvo.ini: " + formatInt(problemCount) + " entries missing or invalid; built-in values used";
    }
    sendNote(text.c_str());
}
