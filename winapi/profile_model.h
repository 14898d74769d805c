// The pure core of the profile functions: a file's bytes (or no file) and a
// call's arguments in; the result and, for a write, the file's new bytes out.
// The rules are in profile_model.cpp; winapi/profile.cpp puts files around it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace winapi::profile {

// GetPrivateProfileStringA on `file` (nullopt: there is no file).
uint32_t readString(std::optional<std::string_view> file, const char* section, const char* key,
                    const char* defaultText, char* buffer, uint32_t size);

struct WriteResult {
    bool ok;                           // what WritePrivateProfileStringA returns, if the file is writable
    std::optional<std::string> bytes;  // the file's new bytes; nullopt: the file is left as it is
};

// WritePrivateProfileStringA on `file` (nullopt: there is no file yet).
WriteResult writeString(std::optional<std::string_view> file, const char* section, const char* key,
                        const char* value);

// The bytes that any write that changes something writes back, less that change.
std::string rewritten(std::string_view file);

}  // namespace winapi::profile
