// Code page 1252 and the encodings a profile file may have: the file's bytes
// as the UTF-16 text the host keeps in memory, and back.
#pragma once

#include <string>
#include <string_view>

namespace winapi::profile {

using Text = std::u16string;  // UTF-16 code units, as the host keeps the file in memory

enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

char16_t ansiToWide(unsigned char c);
// Characters that code page 1252 lacks become a look-alike or '?'.
unsigned char wideToAnsi(char16_t w);
// A caller's NUL-terminated code page 1252 text; null is "".
Text fromAnsi(const char* s);

// A UTF-8 byte order mark means UTF-8, FF FE / FE FF mean UTF-16 LE / BE;
// anything else is code page 1252, byte for byte.
Text decode(std::string_view bytes, Encoding& enc);
// The text in the given encoding, with its byte order mark.
std::string encode(const Text& t, Encoding enc);

}  // namespace winapi::profile
