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

namespace {

// Up to this many unusable entries are named in the chat note; more are counted.
const int namedProblemLimit = 4;

struct Problem {
    const char* section;
    const char* key;
    bool outOfRange;
};

Problem problems[settingsEntryCount];
int problemCount = 0;

// The text read like strtol, base 10. Throws std::invalid_argument when it
// holds no decimal number and std::out_of_range outside the signed 32-bit range.
int32_t settingValue(const char* text) {
    // long long is 64-bit on every target, so the 32-bit range test below
    // is the same whatever the width of long.
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (end == text) throw std::invalid_argument("no number");
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        throw std::out_of_range("outside the 32-bit range");
    }
    return static_cast<int32_t>(value);
}

// A missing or empty entry keeps its built-in value without a word: the
// position save and /hudtime each write only their own entries, and a
// first install has no file. Only a value that is there and cannot be
// used is noted.
bool tryReadSetting(const char* section, const char* key, int32_t& value) {
    // Cut to 255 characters; empty for a missing file, section or key,
    // which the profile functions cannot tell from an empty value.
    char buffer[256];
    GetPrivateProfileStringA(section, key, nullptr, buffer, 256, settingsPath);
    if (buffer[0] == '\0') return false;
    bool outOfRange = false;
    try {
        value = settingValue(buffer);
        return true;
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
        outOfRange = true;
    }
    problems[problemCount++] = Problem{section, key, outOfRange};
    return false;
}

}  // namespace

bool writeSetting(const char* section, const char* key, const char* value) {
    return WritePrivateProfileStringA(section, key, value, settingsPath) != FALSE;
}

void loadLayout() {
    problemCount = 0;
    int32_t time = 0;
    if (tryReadSetting(clockSection, clockKey, time)) showTime = time == 1;
    for (const LayoutEntry& entry : layoutEntries) {
        tryReadSetting(entry.section, entry.key, hudLayout.*entry.field);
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
    std::string text = "SAMPFUNCS\\kelvo.ini: ";
    if (problemCount <= namedProblemLimit) {
        text += "unusable ";
        for (int i = 0; i < problemCount; ++i) {
            if (i > 0) text += ", ";
            text += problems[i].section;
            text += '/';
            text += problems[i].key;
            if (problems[i].outOfRange) text += " (out of range)";
        }
    } else {
        int outOfRange = 0;
        for (int i = 0; i < problemCount; ++i) outOfRange += problems[i].outOfRange ? 1 : 0;
        text += formatInt(problemCount) + " unusable entries";
        if (outOfRange > 0) text += ", " + formatInt(outOfRange) + " of them out of range";
    }
    text += "; built-in values used";
    sendNote(text.c_str());
}
