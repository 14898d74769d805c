// Private profile (.ini) files, read and written the way the game's Windows host does it.
//
// Reading
// - The file is decoded first: a UTF-8 byte order mark means UTF-8, FF FE / FE FF mean
//   UTF-16 LE / BE; anything else is code page 1252, byte for byte. Text handed back to the
//   caller is code page 1252; characters it lacks become a close letter ("A" for "A with
//   macron") or '?'. Bad UTF-8 bytes become '?'. A character outside the BMP counts as two.
//   An odd last byte of a UTF-16 file is read as a character of that value.
// - "\r\n", "\n" and a lone "\r" all end a line; empty and blank-only lines are skipped.
//   Blanks are space, tab, VT, FF (and CR/LF); nothing else counts as a blank.
// - A line is a section header when its first non-blank character is '['; the name runs to
//   the LAST ']' on the line, blanks around it are ignored, anything after that ']' is
//   ignored. A '[' line without ']' is an ordinary line.
// - Any other line is a key: the name runs to the first '=', the value is the rest; blanks
//   around both are ignored. A line without '=' is a key without value: it is kept, it
//   cannot be read (the default comes back) and it is not listed.
// - A NUL byte ends the name or value it stands in; the rest of that line is dropped.
// - Lines before the first header belong to an unnamed section, reached with section "".
//   Sections named "" (like "[ ]") are never listed and have no header when written.
// - A line with an empty key name right after another key with an empty name in the same
//   section is dropped.
// - ';' and '#' are not special on reading: ";x=1" is the key ";x". Keys whose name starts
//   with ';' can be read by name but are left out of key lists; '#' keys are listed.
//   A ';' inside a value is part of the value.
// - Section and key names are matched case-insensitively for A-Z only, blanks around the
//   caller's name ignored (but not for the section of a key list: there " S" is not "S").
//   With duplicates the first section of that name wins, and the first key of that name
//   in it; later sections of the same name are not searched.
// - A value is returned without one pair of matching quotes (" or ') around it, if it is
//   longer than one character; quotes inside stay.
// - A missing key, section or file gives the default: trailing spaces (not tabs) removed,
//   at least one character kept, then one pair of matching quotes removed. No default = "".
// - The result is cut to size-1 characters plus NUL; the count without the NUL is returned.
//   A value or default taken out of quotes whose length is exactly size-1 comes back one
//   character shorter. size 0 writes nothing and returns 0.
// - A list (no section: section names; no key: key names) is names each followed by NUL
//   plus one more NUL. If it does not fit in size-1 characters, the first size-2 characters
//   are copied, followed by one NUL, and size-2 is returned.
// - A key list that comes out empty (also when size is 2), or whose first name is empty,
//   gives the default instead, with its trailing spaces kept. A section list never does.
//
// Writing
// - Without a section nothing is written (false). A missing folder or a read-only file
//   (no write permission bit at all, even for root) gives false for every write, even one
//   that would change nothing.
// - A write that changes nothing (same value, a key or section that is not there to
//   delete) leaves the file untouched and returns true; so does deleting in a missing file.
// - Otherwise the whole file is written again from what was read: every line ends in
//   "\r\n", blank lines are gone, blanks around names, '=' and values are gone, text after
//   a header's ']' is gone, lines without '=' and ';'/'#' lines stay (trimmed). The file
//   keeps its encoding and byte order mark; code page 1252 bytes are kept as they were.
//   The file is rewritten in place (same file, same permissions).
// - A new value replaces the first key of that name in the first section of that name;
//   the key keeps its spelling. The value loses its leading blanks, not its trailing ones.
//   A new key goes after the last line of its section, a new section at the end of the
//   file with no blank line before it; both keep the caller's spelling minus leading blanks.
// - Deleting a key removes the first key of that name, searching every section of that
//   name in order. Deleting a section (no key) removes the first section of that name
//   with all its lines. Section "" is the unnamed part before the first header. Deletes
//   take the caller's names as given: blanks around them are not ignored.
// - A new file is created (mode 0666 less umask) only when something is to be written.
//
// Paths: '\' and '/' separate folders, "." and ".." are resolved, a folder or file whose
// name differs only in case (A-Z) is found, trailing dots and spaces of the file name are
// dropped. A bare file name is taken from the current folder too (the game would look in
// its Windows folder). No file name reads as a missing file and writes nothing (false).

#include "profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sim {
namespace {

using Text = std::u16string;  // UTF-16 code units, as the host keeps the file in memory

// ---------------------------------------------------------------- code page 1252

constexpr char16_t kAnsiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct WideToAnsi {
    char16_t wide;
    unsigned char ansi;
};

// Characters from U+0100 up that code page 1252 has, or writes as a look-alike.
// Sorted by code unit; every other character becomes '?'.
constexpr WideToAnsi kWideToAnsi[] = {
    {0x0100, 0x41}, {0x0101, 0x61}, {0x0102, 0x41}, {0x0103, 0x61}, {0x0104, 0x41}, {0x0105, 0x61},
    {0x0106, 0x43}, {0x0107, 0x63}, {0x0108, 0x43}, {0x0109, 0x63}, {0x010A, 0x43}, {0x010B, 0x63},
    {0x010C, 0x43}, {0x010D, 0x63}, {0x010E, 0x44}, {0x010F, 0x64}, {0x0110, 0xD0}, {0x0111, 0x64},
    {0x0112, 0x45}, {0x0113, 0x65}, {0x0114, 0x45}, {0x0115, 0x65}, {0x0116, 0x45}, {0x0117, 0x65},
    {0x0118, 0x45}, {0x0119, 0x65}, {0x011A, 0x45}, {0x011B, 0x65}, {0x011C, 0x47}, {0x011D, 0x67},
    {0x011E, 0x47}, {0x011F, 0x67}, {0x0120, 0x47}, {0x0121, 0x67}, {0x0122, 0x47}, {0x0123, 0x67},
    {0x0124, 0x48}, {0x0125, 0x68}, {0x0126, 0x48}, {0x0127, 0x68}, {0x0128, 0x49}, {0x0129, 0x69},
    {0x012A, 0x49}, {0x012B, 0x69}, {0x012C, 0x49}, {0x012D, 0x69}, {0x012E, 0x49}, {0x012F, 0x69},
    {0x0130, 0x49}, {0x0131, 0x69}, {0x0134, 0x4A}, {0x0135, 0x6A}, {0x0136, 0x4B}, {0x0137, 0x6B},
    {0x0139, 0x4C}, {0x013A, 0x6C}, {0x013B, 0x4C}, {0x013C, 0x6C}, {0x013D, 0x4C}, {0x013E, 0x6C},
    {0x0141, 0x4C}, {0x0142, 0x6C}, {0x0143, 0x4E}, {0x0144, 0x6E}, {0x0145, 0x4E}, {0x0146, 0x6E},
    {0x0147, 0x4E}, {0x0148, 0x6E}, {0x014C, 0x4F}, {0x014D, 0x6F}, {0x014E, 0x4F}, {0x014F, 0x6F},
    {0x0150, 0x4F}, {0x0151, 0x6F}, {0x0152, 0x8C}, {0x0153, 0x9C}, {0x0154, 0x52}, {0x0155, 0x72},
    {0x0156, 0x52}, {0x0157, 0x72}, {0x0158, 0x52}, {0x0159, 0x72}, {0x015A, 0x53}, {0x015B, 0x73},
    {0x015C, 0x53}, {0x015D, 0x73}, {0x015E, 0x53}, {0x015F, 0x73}, {0x0160, 0x8A}, {0x0161, 0x9A},
    {0x0162, 0x54}, {0x0163, 0x74}, {0x0164, 0x54}, {0x0165, 0x74}, {0x0166, 0x54}, {0x0167, 0x74},
    {0x0168, 0x55}, {0x0169, 0x75}, {0x016A, 0x55}, {0x016B, 0x75}, {0x016C, 0x55}, {0x016D, 0x75},
    {0x016E, 0x55}, {0x016F, 0x75}, {0x0170, 0x55}, {0x0171, 0x75}, {0x0172, 0x55}, {0x0173, 0x75},
    {0x0174, 0x57}, {0x0175, 0x77}, {0x0176, 0x59}, {0x0177, 0x79}, {0x0178, 0x9F}, {0x0179, 0x5A},
    {0x017A, 0x7A}, {0x017B, 0x5A}, {0x017C, 0x7A}, {0x017D, 0x8E}, {0x017E, 0x9E}, {0x0180, 0x62},
    {0x0189, 0xD0}, {0x0191, 0x83}, {0x0192, 0x83}, {0x0197, 0x49}, {0x019A, 0x6C}, {0x019F, 0x4F},
    {0x01A0, 0x4F}, {0x01A1, 0x6F}, {0x01AB, 0x74}, {0x01AE, 0x54}, {0x01AF, 0x55}, {0x01B0, 0x75},
    {0x01B6, 0x7A}, {0x01C0, 0x7C}, {0x01C3, 0x21}, {0x01CD, 0x41}, {0x01CE, 0x61}, {0x01CF, 0x49},
    {0x01D0, 0x69}, {0x01D1, 0x4F}, {0x01D2, 0x6F}, {0x01D3, 0x55}, {0x01D4, 0x75}, {0x01D5, 0x55},
    {0x01D6, 0x75}, {0x01D7, 0x55}, {0x01D8, 0x75}, {0x01D9, 0x55}, {0x01DA, 0x75}, {0x01DB, 0x55},
    {0x01DC, 0x75}, {0x01DE, 0x41}, {0x01DF, 0x61}, {0x01E4, 0x47}, {0x01E5, 0x67}, {0x01E6, 0x47},
    {0x01E7, 0x67}, {0x01E8, 0x4B}, {0x01E9, 0x6B}, {0x01EA, 0x4F}, {0x01EB, 0x6F}, {0x01EC, 0x4F},
    {0x01ED, 0x6F}, {0x01F0, 0x6A}, {0x0261, 0x67}, {0x02B9, 0x27}, {0x02BA, 0x22}, {0x02BC, 0x27},
    {0x02C4, 0x5E}, {0x02C6, 0x88}, {0x02C8, 0x27}, {0x02C9, 0xAF}, {0x02CA, 0xB4}, {0x02CB, 0x60},
    {0x02CD, 0x5F}, {0x02DA, 0xB0}, {0x02DC, 0x98}, {0x0300, 0x60}, {0x0301, 0xB4}, {0x0302, 0x5E},
    {0x0303, 0x7E}, {0x0304, 0xAF}, {0x0305, 0xAF}, {0x0308, 0xA8}, {0x030A, 0xB0}, {0x030E, 0x22},
    {0x0327, 0xB8}, {0x0331, 0x5F}, {0x0332, 0x5F}, {0x037E, 0x3B}, {0x0393, 0x47}, {0x0398, 0x54},
    {0x03A3, 0x53}, {0x03A6, 0x46}, {0x03A9, 0x4F}, {0x03B1, 0x61}, {0x03B2, 0xDF}, {0x03B4, 0x64},
    {0x03B5, 0x65}, {0x03BC, 0xB5}, {0x03C0, 0x70}, {0x03C3, 0x73}, {0x03C4, 0x74}, {0x03C6, 0x66},
    {0x04BB, 0x68}, {0x0589, 0x3A}, {0x066A, 0x25}, {0x2000, 0x20}, {0x2001, 0x20}, {0x2002, 0x20},
    {0x2003, 0x20}, {0x2004, 0x20}, {0x2005, 0x20}, {0x2006, 0x20}, {0x2010, 0x2D}, {0x2011, 0x2D},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x2017, 0x3D}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201A, 0x82},
    {0x201C, 0x93}, {0x201D, 0x94}, {0x201E, 0x84}, {0x2020, 0x86}, {0x2021, 0x87}, {0x2022, 0x95},
    {0x2024, 0xB7}, {0x2026, 0x85}, {0x2030, 0x89}, {0x2032, 0x27}, {0x2035, 0x60}, {0x2039, 0x8B},
    {0x203A, 0x9B}, {0x2044, 0x2F}, {0x2070, 0xB0}, {0x2074, 0x34}, {0x2075, 0x35}, {0x2076, 0x36},
    {0x2077, 0x37}, {0x2078, 0x38}, {0x207F, 0x6E}, {0x2080, 0x30}, {0x2081, 0x31}, {0x2082, 0x32},
    {0x2083, 0x33}, {0x2084, 0x34}, {0x2085, 0x35}, {0x2086, 0x36}, {0x2087, 0x37}, {0x2088, 0x38},
    {0x2089, 0x39}, {0x20A1, 0xA2}, {0x20A4, 0xA3}, {0x20A7, 0x50}, {0x20AC, 0x80}, {0x2102, 0x43},
    {0x2107, 0x45}, {0x210A, 0x67}, {0x210B, 0x48}, {0x210C, 0x48}, {0x210D, 0x48}, {0x210E, 0x68},
    {0x2110, 0x49}, {0x2111, 0x49}, {0x2112, 0x4C}, {0x2113, 0x6C}, {0x2115, 0x4E}, {0x2118, 0x50},
    {0x2119, 0x50}, {0x211A, 0x51}, {0x211B, 0x52}, {0x211C, 0x52}, {0x211D, 0x52}, {0x2122, 0x99},
    {0x2124, 0x5A}, {0x2128, 0x5A}, {0x212A, 0x4B}, {0x212B, 0xC5}, {0x212C, 0x42}, {0x212D, 0x43},
    {0x212E, 0x65}, {0x212F, 0x65}, {0x2130, 0x45}, {0x2131, 0x46}, {0x2133, 0x4D}, {0x2134, 0x6F},
    {0x2205, 0xD8}, {0x2212, 0x2D}, {0x2213, 0xB1}, {0x2215, 0x2F}, {0x2216, 0x5C}, {0x2217, 0x2A},
    {0x2218, 0xB0}, {0x2219, 0xB7}, {0x221A, 0x76}, {0x221E, 0x38}, {0x2223, 0x7C}, {0x2229, 0x6E},
    {0x2236, 0x3A}, {0x223C, 0x7E}, {0x2248, 0x98}, {0x2261, 0x3D}, {0x2264, 0x3D}, {0x2265, 0x3D},
    {0x226A, 0xAB}, {0x226B, 0xBB}, {0x22C5, 0xB7}, {0x2302, 0xA6}, {0x2303, 0x5E}, {0x2310, 0xAC},
    {0x2320, 0x28}, {0x2321, 0x29}, {0x2329, 0x3C}, {0x232A, 0x3E}, {0x2500, 0x2D}, {0x2502, 0xA6},
    {0x250C, 0x2B}, {0x2510, 0x2B}, {0x2514, 0x2B}, {0x2518, 0x2B}, {0x251C, 0x2B}, {0x2524, 0xA6},
    {0x252C, 0x2D}, {0x2534, 0x2D}, {0x253C, 0x2B}, {0x2550, 0x2D}, {0x2551, 0xA6}, {0x2552, 0x2B},
    {0x2553, 0x2B}, {0x2554, 0x2B}, {0x2555, 0x2B}, {0x2556, 0x2B}, {0x2557, 0x2B}, {0x2558, 0x2B},
    {0x2559, 0x2B}, {0x255A, 0x2B}, {0x255B, 0x2B}, {0x255C, 0x2B}, {0x255D, 0x2B}, {0x255E, 0xA6},
    {0x255F, 0xA6}, {0x2560, 0xA6}, {0x2561, 0xA6}, {0x2562, 0xA6}, {0x2563, 0xA6}, {0x2564, 0x2D},
    {0x2565, 0x2D}, {0x2566, 0x2D}, {0x2567, 0x2D}, {0x2568, 0x2D}, {0x2569, 0x2D}, {0x256A, 0x2B},
    {0x256B, 0x2B}, {0x256C, 0x2B}, {0x2580, 0xAF}, {0x2584, 0x5F}, {0x2588, 0xA6}, {0x258C, 0xA6},
    {0x2590, 0xA6}, {0x2591, 0xA6}, {0x2592, 0xA6}, {0x2593, 0xA6}, {0x25A0, 0xA6}, {0x263C, 0xA4},
    {0x2758, 0x7C}, {0x3000, 0x20}, {0x3008, 0x3C}, {0x3009, 0x3E}, {0x300A, 0xAB}, {0x300B, 0xBB},
    {0x301A, 0x5B}, {0x301B, 0x5D}, {0x30FB, 0xB7}, {0xFF01, 0x21}, {0xFF02, 0x22}, {0xFF03, 0x23},
    {0xFF04, 0x24}, {0xFF05, 0x25}, {0xFF06, 0x26}, {0xFF07, 0x27}, {0xFF08, 0x28}, {0xFF09, 0x29},
    {0xFF0A, 0x2A}, {0xFF0B, 0x2B}, {0xFF0C, 0x2C}, {0xFF0D, 0x2D}, {0xFF0E, 0x2E}, {0xFF0F, 0x2F},
    {0xFF10, 0x30}, {0xFF11, 0x31}, {0xFF12, 0x32}, {0xFF13, 0x33}, {0xFF14, 0x34}, {0xFF15, 0x35},
    {0xFF16, 0x36}, {0xFF17, 0x37}, {0xFF18, 0x38}, {0xFF19, 0x39}, {0xFF1A, 0x3A}, {0xFF1B, 0x3B},
    {0xFF1C, 0x3C}, {0xFF1D, 0x3D}, {0xFF1E, 0x3E}, {0xFF20, 0x40}, {0xFF21, 0x41}, {0xFF22, 0x42},
    {0xFF23, 0x43}, {0xFF24, 0x44}, {0xFF25, 0x45}, {0xFF26, 0x46}, {0xFF27, 0x47}, {0xFF28, 0x48},
    {0xFF29, 0x49}, {0xFF2A, 0x4A}, {0xFF2B, 0x4B}, {0xFF2C, 0x4C}, {0xFF2D, 0x4D}, {0xFF2E, 0x4E},
    {0xFF2F, 0x4F}, {0xFF30, 0x50}, {0xFF31, 0x51}, {0xFF32, 0x52}, {0xFF33, 0x53}, {0xFF34, 0x54},
    {0xFF35, 0x55}, {0xFF36, 0x56}, {0xFF37, 0x57}, {0xFF38, 0x58}, {0xFF39, 0x59}, {0xFF3A, 0x5A},
    {0xFF3B, 0x5B}, {0xFF3C, 0x5C}, {0xFF3D, 0x5D}, {0xFF3E, 0x5E}, {0xFF3F, 0x5F}, {0xFF40, 0x60},
    {0xFF41, 0x61}, {0xFF42, 0x62}, {0xFF43, 0x63}, {0xFF44, 0x64}, {0xFF45, 0x65}, {0xFF46, 0x66},
    {0xFF47, 0x67}, {0xFF48, 0x68}, {0xFF49, 0x69}, {0xFF4A, 0x6A}, {0xFF4B, 0x6B}, {0xFF4C, 0x6C},
    {0xFF4D, 0x6D}, {0xFF4E, 0x6E}, {0xFF4F, 0x6F}, {0xFF50, 0x70}, {0xFF51, 0x71}, {0xFF52, 0x72},
    {0xFF53, 0x73}, {0xFF54, 0x74}, {0xFF55, 0x75}, {0xFF56, 0x76}, {0xFF57, 0x77}, {0xFF58, 0x78},
    {0xFF59, 0x79}, {0xFF5A, 0x7A}, {0xFF5B, 0x7B}, {0xFF5C, 0x7C}, {0xFF5D, 0x7D}, {0xFF5E, 0x7E},
};

char16_t ansiToWide(unsigned char c) {
    return (c >= 0x80 && c < 0xA0) ? kAnsiHigh[c - 0x80] : char16_t(c);
}

unsigned char wideToAnsi(char16_t w) {
    if (w < 0x80 || (w >= 0xA0 && w < 0x100)) return static_cast<unsigned char>(w);
    if (w < 0xA0)  // C1 controls: only the five that 1252 leaves unassigned map to themselves
        return (w == 0x81 || w == 0x8D || w == 0x8F || w == 0x90 || w == 0x9D)
                   ? static_cast<unsigned char>(w)
                   : '?';
    const auto* end = kWideToAnsi + sizeof(kWideToAnsi) / sizeof(kWideToAnsi[0]);
    const auto* it = std::lower_bound(kWideToAnsi, end, w,
                                      [](const WideToAnsi& e, char16_t v) { return e.wide < v; });
    return (it != end && it->wide == w) ? it->ansi : '?';
}

Text fromAnsi(const char* s) {
    Text out;
    if (s)
        for (; *s; ++s) out.push_back(ansiToWide(static_cast<unsigned char>(*s)));
    return out;
}

// ---------------------------------------------------------------- text helpers

bool isBlank(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }

Text trimmed(const Text& s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

Text leadTrimmed(const Text& s) {
    size_t b = 0;
    while (b < s.size() && isBlank(s[b])) ++b;
    return s.substr(b);
}

// A NUL ends a name or a value.
Text upToNul(const char16_t* p, size_t n) {
    size_t len = 0;
    while (len < n && p[len] != 0) ++len;
    return Text(p, len);
}

char16_t foldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

bool sameName(const Text& a, const Text& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

bool isQuote(char16_t c) { return c == u'"' || c == u'\''; }

// ---------------------------------------------------------------- encodings

enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

void appendCodePoint(Text& out, uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(char16_t(cp));
    } else {
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    }
}

// Bad input becomes U+FFFD: a byte that cannot start a sequence, a cut-off sequence (one
// U+FFFD for the bytes taken so far), or a sequence whose first two bytes already show an
// overlong form, a surrogate or a value past U+10FFFF (one U+FFFD for those two bytes).
Text decodeUtf8(const unsigned char* p, size_t n) {
    Text out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int len;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if (j >= n || (p[j] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[j] & 0x3F);
            ++j;
            if (k == 1 && ((len == 3 && (cp < 0x20 || (cp >= 0x360 && cp <= 0x37F))) ||
                           (len == 4 && (cp < 0x10 || cp > 0x10F)))) {
                ok = false;
                break;
            }
        }
        if (ok)
            appendCodePoint(out, cp);
        else
            out.push_back(0xFFFD);
        i = j;
    }
    return out;
}

void encodeUtf8(std::string& out, const Text& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        uint32_t cp = t[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 &&
            t[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (t[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
}

Text decode(const std::string& bytes, Encoding& enc) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        enc = Encoding::Utf8;
        return decodeUtf8(p + 3, n - 3);
    }
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
        const bool le = p[0] == 0xFF;
        enc = le ? Encoding::Utf16Le : Encoding::Utf16Be;
        Text out;
        out.reserve((n - 1) / 2);
        for (size_t i = 2; i < n; i += 2) {
            if (i + 1 == n) {  // an odd last byte becomes a character of its own value
                out.push_back(p[i]);
                break;
            }
            out.push_back(char16_t(le ? (p[i] | (p[i + 1] << 8)) : ((p[i] << 8) | p[i + 1])));
        }
        return out;
    }
    enc = Encoding::Ansi;
    Text out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(ansiToWide(p[i]));
    return out;
}

std::string encode(const Text& t, Encoding enc) {
    std::string out;
    switch (enc) {
        case Encoding::Ansi:
            out.reserve(t.size());
            for (char16_t c : t) out.push_back(char(wideToAnsi(c)));
            break;
        case Encoding::Utf8:
            out = "\xEF\xBB\xBF";
            encodeUtf8(out, t);
            break;
        case Encoding::Utf16Le:
        case Encoding::Utf16Be: {
            const bool le = enc == Encoding::Utf16Le;
            out.reserve(2 + 2 * t.size());
            out += le ? "\xFF\xFE" : "\xFE\xFF";
            for (char16_t c : t) {
                char lo = char(c & 0xFF), hi = char(c >> 8);
                out.push_back(le ? lo : hi);
                out.push_back(le ? hi : lo);
            }
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- the parsed file

struct Key {
    Text name;
    bool hasValue = false;
    Text value;
};

struct Section {
    Text name;
    std::vector<Key> keys;
};

struct Profile {
    Encoding encoding = Encoding::Ansi;
    std::vector<Section> sections;  // sections[0] is the unnamed part before the first header
};

Profile parse(const std::string& bytes) {
    Profile prof;
    const Text text = decode(bytes, prof.encoding);
    prof.sections.push_back(Section{});
    Section* cur = &prof.sections.back();
    const size_t n = text.size();
    size_t pos = 0;
    while (pos < n) {
        size_t eol = pos;
        while (eol < n && text[eol] != u'\r' && text[eol] != u'\n') ++eol;
        size_t s = pos;
        const size_t e = eol;
        pos = eol + 1;
        while (s < e && isBlank(text[s])) ++s;
        if (s == e) continue;
        const char16_t* line = text.data();
        if (line[s] == u'[') {
            size_t close = e;
            for (size_t k = e; k > s + 1; --k)
                if (line[k - 1] == u']') {
                    close = k - 1;
                    break;
                }
            if (close != e) {
                Text raw(line + s + 1, close - (s + 1));
                raw = trimmed(raw);
                prof.sections.push_back(Section{upToNul(raw.data(), raw.size()), {}});
                cur = &prof.sections.back();
                continue;
            }
        }
        size_t eq = s;
        while (eq < e && line[eq] != u'=') ++eq;
        size_t nameEnd = eq;
        while (nameEnd > s && isBlank(line[nameEnd - 1])) --nameEnd;
        if (nameEnd == s && !cur->keys.empty() && cur->keys.back().name.empty()) continue;
        Key key;
        key.name = upToNul(line + s, nameEnd - s);
        if (eq < e) {
            size_t vb = eq + 1, ve = e;
            while (vb < ve && isBlank(line[vb])) ++vb;
            while (ve > vb && isBlank(line[ve - 1])) --ve;
            key.hasValue = true;
            key.value = upToNul(line + vb, ve - vb);
        }
        cur->keys.push_back(std::move(key));
    }
    return prof;
}

std::string serialize(const Profile& prof) {
    Text t;
    for (const Section& sec : prof.sections) {
        if (!sec.name.empty()) {
            t += u'[';
            t += sec.name;
            t += u"]\r\n";
        }
        for (const Key& k : sec.keys) {
            t += k.name;
            if (k.hasValue) {
                t += u'=';
                t += k.value;
            }
            t += u"\r\n";
        }
    }
    return encode(t, prof.encoding);
}

// ---------------------------------------------------------------- paths and files

bool sameFileName(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] && i < b.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return a[i] == 0 && i == b.size();
}

// Finds `name` in folder `dir` ("" = current folder), also when it differs in case.
std::optional<std::string> findEntry(const std::string& dir, const std::string& name,
                                     bool wantDir) {
    auto kindOk = [wantDir](const std::string& path) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0) return false;
        return wantDir ? S_ISDIR(st.st_mode) : !S_ISDIR(st.st_mode);
    };
    const std::string exact = dir + name;
    if (kindOk(exact)) return exact;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* ent = readdir(d)) {
        if (sameFileName(ent->d_name, name) && kindOk(dir + ent->d_name)) {
            found = dir + ent->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

struct ResolvedPath {
    std::string path;
    bool exists = false;
};

// Turns the Windows-style name into a Linux path. Fails when a folder on the way is missing.
std::optional<ResolvedPath> resolvePath(const char* fileName) {
    if (!fileName) return std::nullopt;
    std::string s(fileName);
    std::replace(s.begin(), s.end(), '\\', '/');
    const bool absolute = !s.empty() && s[0] == '/';
    std::vector<std::string> parts;
    size_t b = 0;
    while (b <= s.size()) {
        size_t e = s.find('/', b);
        if (e == std::string::npos) e = s.size();
        std::string part = s.substr(b, e - b);
        b = e + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) return std::nullopt;
    std::string& last = parts.back();
    while (!last.empty() && (last.back() == '.' || last.back() == ' ')) last.pop_back();
    if (last.empty() || last == "..") return std::nullopt;

    std::string dir = absolute ? "/" : "";
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == "..") {
            dir += "../";
            continue;
        }
        auto found = findEntry(dir, parts[i], true);
        if (!found) return std::nullopt;
        dir = *found + "/";
    }
    struct stat st;
    if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    ResolvedPath r;
    if (auto found = findEntry(dir, last, false)) {
        r.path = *found;
        r.exists = true;
    } else {
        r.path = dir + last;
    }
    return r;
}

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

std::optional<Profile> loadForReading(const char* fileName) {
    auto where = resolvePath(fileName);
    if (!where || !where->exists) return std::nullopt;
    int fd = open(where->path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    const bool ok = readAll(fd, bytes);
    close(fd);
    if (!ok) return std::nullopt;
    return parse(bytes);
}

// ---------------------------------------------------------------- lookups

Section* findSection(Profile& prof, const Text& name) {
    for (Section& sec : prof.sections)
        if (sameName(sec.name, name)) return &sec;
    return nullptr;
}

Key* findKey(Section& sec, const Text& name) {
    for (Key& k : sec.keys)
        if (sameName(k.name, name)) return &k;
    return nullptr;
}

// How many characters of a `len`-character result fit in `size`. A result that was taken
// out of quotes and is cut exactly at its full length loses one more character.
size_t fitting(size_t len, uint32_t size, bool unquoted) {
    size_t n = size - 1;
    if (unquoted && n == len && n > 0) --n;
    return std::min(n, len);
}

uint32_t copyWide(const Text& t, char* buffer, uint32_t size) {
    const bool quoted = t.size() > 1 && isQuote(t.front()) && t.back() == t.front();
    const size_t begin = quoted ? 1 : 0, len = quoted ? t.size() - 2 : t.size();
    const size_t n = fitting(len, size, quoted);
    for (size_t i = 0; i < n; ++i) buffer[i] = char(wideToAnsi(t[begin + i]));
    buffer[n] = 0;
    return static_cast<uint32_t>(n);
}

uint32_t copyDefault(const char* defaultText, char* buffer, uint32_t size, bool keepSpaces) {
    std::string d = defaultText ? defaultText : "";
    while (!keepSpaces && d.size() > 1 && d.back() == ' ') d.pop_back();
    const bool quoted = d.size() > 1 && isQuote(char16_t(d.front())) && d.back() == d.front();
    const size_t begin = quoted ? 1 : 0, len = quoted ? d.size() - 2 : d.size();
    const size_t n = fitting(len, size, quoted);
    std::copy_n(d.data() + begin, n, buffer);
    buffer[n] = 0;
    return static_cast<uint32_t>(n);
}

// `list` holds the names, each followed by NUL; one more NUL is added.
uint32_t copyList(const Text& list, char* buffer, uint32_t size) {
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    const size_t n = std::min<size_t>(list.size(), size - 2);
    for (size_t i = 0; i < n; ++i) buffer[i] = char(wideToAnsi(list[i]));
    buffer[n] = 0;
    return static_cast<uint32_t>(n);
}

}  // namespace

uint32_t profileGetString(const char* section, const char* key, const char* defaultText,
                          char* buffer, uint32_t size, const char* fileName) {
    if (!buffer || size == 0) return 0;
    std::optional<Profile> prof = loadForReading(fileName);

    if (!section) {
        Text list;
        if (prof)
            for (const Section& sec : prof->sections)
                if (!sec.name.empty()) {
                    list += sec.name;
                    list += u'\0';
                }
        return copyList(list, buffer, size);
    }

    if (!key) {  // the section name must match as given, blanks included
        Section* sec = prof ? findSection(*prof, fromAnsi(section)) : nullptr;
        if (sec && size > 2) {
            Text list;
            for (const Key& k : sec->keys)
                if (k.hasValue && (k.name.empty() || k.name[0] != u';')) {
                    list += k.name;
                    list += u'\0';
                }
            // An empty list, or one whose first name is empty, reads as "nothing there".
            if (!list.empty() && list[0] != 0) return copyList(list, buffer, size);
        }
        return copyDefault(defaultText, buffer, size, true);
    }

    if (Section* sec = prof ? findSection(*prof, trimmed(fromAnsi(section))) : nullptr) {
        const Key* k = findKey(*sec, trimmed(fromAnsi(key)));
        if (k && k->hasValue) return copyWide(k->value, buffer, size);
    }
    return copyDefault(defaultText, buffer, size, false);
}

bool profileWriteString(const char* section, const char* key, const char* value,
                        const char* fileName) {
    if (!section) return false;
    auto where = resolvePath(fileName);
    if (!where) return false;

    int fd = -1;
    Profile prof;  // a missing file has no sections at all, not even the unnamed one
    if (where->exists) {
        struct stat st;
        if (stat(where->path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        if ((st.st_mode & 0222) == 0) return false;  // read-only, whoever we are
        fd = open(where->path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return false;
        std::string bytes;
        if (!readAll(fd, bytes)) {
            close(fd);
            return false;
        }
        prof = parse(bytes);
    }

    const Text secArg = fromAnsi(section);
    bool changed = false;
    if (!key) {
        for (auto it = prof.sections.begin(); it != prof.sections.end(); ++it)
            if (sameName(it->name, secArg)) {
                prof.sections.erase(it);
                changed = true;
                break;
            }
    } else if (!value) {
        const Text keyName = fromAnsi(key);
        for (Section& sec : prof.sections) {
            if (!sameName(sec.name, secArg)) continue;
            auto it = std::find_if(sec.keys.begin(), sec.keys.end(),
                                   [&](const Key& k) { return sameName(k.name, keyName); });
            if (it != sec.keys.end()) {
                sec.keys.erase(it);
                changed = true;
                break;
            }
        }
    } else {
        const Text keyArg = fromAnsi(key);
        const Text newValue = leadTrimmed(fromAnsi(value));
        Section* sec = findSection(prof, trimmed(secArg));
        if (!sec) {
            prof.sections.push_back(Section{leadTrimmed(secArg), {}});
            sec = &prof.sections.back();
        }
        if (Key* k = findKey(*sec, trimmed(keyArg))) {
            if (!k->hasValue || k->value != newValue) {
                k->hasValue = true;
                k->value = newValue;
                changed = true;
            }
        } else {
            sec->keys.push_back(Key{leadTrimmed(keyArg), true, newValue});
            changed = true;
        }
    }

    bool ok = true;
    if (changed) {
        if (fd < 0) fd = open(where->path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        ok = fd >= 0 && ftruncate(fd, 0) == 0 && writeAll(fd, serialize(prof));
    }
    if (fd >= 0) close(fd);
    return ok;
}

}  // namespace sim
