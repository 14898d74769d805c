// The file model: a private profile (.ini) file's bytes as sections and keys, read and
// changed the way the game's Windows host does it. Nothing here touches a file.
//
// Reading
// - The file is decoded first: a UTF-8 byte order mark means UTF-8, FF FE / FE FF mean
//   UTF-16 LE / BE; anything else is code page 1252, byte for byte. Text handed back to the
//   caller is code page 1252; characters it lacks become a close letter ("A" for "A with
//   macron") or '?'. Bad UTF-8 bytes become '?'. A character outside the BMP counts as two.
//   An odd last byte of a UTF-16 file is read as a character of that value.
// - "\r\n", "\n" and a lone "\r" all end a line; empty and blank-only lines are skipped.
//   Blanks are space, tab, VT, FF, 0x1A (Ctrl-Z, the old end-of-file mark) and CR/LF;
//   nothing else counts as a blank, no other control byte, none from 0x80 up.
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
// - Without a section nothing is written (false).
// - A write that changes nothing (same value, a key or section that is not there to
//   delete) leaves the file untouched and returns true; so does deleting in a missing file.
// - Otherwise the whole file is written again from what was read: every line ends in
//   "\r\n", blank lines are gone, blanks around names, '=' and values are gone, text after
//   a header's ']' is gone, lines without '=' and ';'/'#' lines stay (trimmed). The file
//   keeps its encoding and byte order mark; code page 1252 bytes are kept as they were.
// - A new value replaces the first key of that name in the first section of that name;
//   the key keeps its spelling. The value loses its leading blanks, not its trailing ones.
//   A new key goes after the last line of its section, a new section at the end of the
//   file with no blank line before it; both keep the caller's spelling minus leading blanks.
// - Deleting a key removes the first key of that name, searching every section of that
//   name in order. Deleting a section (no key) removes the first section of that name
//   with all its lines. Section "" is the unnamed part before the first header. Deletes
//   take the caller's names as given: blanks around them are not ignored.
// - A missing file is written only when something is to be written.

#include "winapi/profile_model.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "winapi/profile_codepage.h"

namespace winapi::profile {
namespace {

bool isBlank(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D) || c == 0x1A; }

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

Profile parse(std::string_view bytes) {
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

uint32_t readString(std::optional<std::string_view> file, const char* section, const char* key,
                    const char* defaultText, char* buffer, uint32_t size) {
    if (!buffer || size == 0) return 0;
    std::optional<Profile> prof;
    if (file) prof = parse(*file);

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

WriteResult writeString(std::optional<std::string_view> file, const char* section, const char* key,
                        const char* value) {
    if (!section) return WriteResult{false, std::nullopt};
    Profile prof;  // a missing file has no sections at all, not even the unnamed one
    if (file) prof = parse(*file);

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
    if (!changed) return WriteResult{true, std::nullopt};
    return WriteResult{true, serialize(prof)};
}

std::string rewritten(std::string_view file) { return serialize(parse(file)); }

}  // namespace winapi::profile
