// Linux stand-in for the Win32 private profile (.ini) functions used by the plugin.
#pragma once

#include <cstdint>

namespace winapi {

// Works like GetPrivateProfileStringA.
// fileName is the Windows-style path as the plugin passes it (e.g. "SAMPFUNCS\\kelvo.ini"),
// relative to the process's current directory; backslashes are path separators.
// section == nullptr: buffer receives the section names, each NUL-terminated, plus a final NUL.
// key == nullptr: buffer receives the key names of the section in the same form.
// defaultText == nullptr is taken as "". Returns the number of characters copied, not
// counting the terminating NUL.
uint32_t profileGetString(const char* section, const char* key, const char* defaultText,
                          char* buffer, uint32_t size, const char* fileName);

// Works like WritePrivateProfileStringA.
// key == nullptr deletes the whole section, value == nullptr deletes the key.
// Returns false when the file cannot be written (missing folder, read-only file, ...).
bool profileWriteString(const char* section, const char* key, const char* value,
                        const char* fileName);

}  // namespace winapi
