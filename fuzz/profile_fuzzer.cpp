// Fuzzes the profile functions' file model on bytes, no file touched: a file
// (or none) and a few reads and writes on it. Besides the bounds of the
// caller's buffer, each call is checked against the rules that the table of
// the host's results establishes (tests/profile_test.cpp): a result cut to a
// smaller buffer is the start of the whole one; names match whatever the
// case of A-Z and the blanks around the caller's names; CR, LF and CR LF end
// lines alike; a code page 1252 file reads and writes as the same text in
// UTF-8 or UTF-16; a value written reads back; a write that changes nothing
// leaves the file as it is; a file written twice over is written as it is.
//
// The input: a flags byte (bit 0: the file exists; bits 1-2: the number of
// calls less one), then each call as an op byte (bit 0: a write; bits 1-3:
// section, key, text absent; bits 4-5: which rule to compare against), a
// buffer size byte and its section, key and text, each ended by NUL; then
// the file's bytes, to the end of the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "winapi/profile_codepage.h"
#include "winapi/profile_model.h"

namespace {

using winapi::profile::Encoding;
using File = std::optional<std::string>;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "profile fuzzer: %s\n", what);
    std::abort();
}

std::optional<std::string_view> view(const File& file) {
    return file ? std::optional<std::string_view>(*file) : std::nullopt;
}

struct Call {
    bool write = false;
    unsigned rule = 0;
    uint32_t size = 0;
    std::optional<std::string> section, key, text;

    const char* sectionArg() const { return section ? section->c_str() : nullptr; }
    const char* keyArg() const { return key ? key->c_str() : nullptr; }
    const char* textArg() const { return text ? text->c_str() : nullptr; }
};

// Takes the input apart from the front.
class Input {
public:
    Input(const uint8_t* data, size_t size) : at(reinterpret_cast<const char*>(data)), left(size) {}
    uint8_t byte() {
        if (left == 0) return 0;
        --left;
        return static_cast<uint8_t>(*at++);
    }
    std::string text() {
        const size_t n = strnlen(at, left);
        std::string t(at, n);
        at += n;
        left -= n;
        if (left > 0) byte();  // its NUL
        return t;
    }
    std::string rest() const { return std::string(at, left); }

private:
    const char* at;
    size_t left;
};

Call takeCall(Input& in) {
    Call c;
    const uint8_t op = in.byte();
    c.write = (op & 1) != 0;
    c.rule = (op >> 4) & 3;
    c.size = in.byte();
    std::string section = in.text(), key = in.text(), text = in.text();
    if ((op & 2) == 0) c.section = section;
    if ((op & 4) == 0) c.key = key;
    if ((op & 8) == 0) c.text = text;
    return c;
}

Encoding encodingOf(std::string_view bytes) {
    Encoding enc;
    winapi::profile::decode(bytes.substr(0, 3), enc);
    return enc;
}

// ---------------------------------------------------------------- reading

struct Read {
    uint32_t count;
    std::string text;  // the bytes counted
    bool operator==(const Read& o) const { return count == o.count && text == o.text; }
};

// A buffer of exactly `size` bytes on the heap, so that AddressSanitizer sees a
// write past it, filled with a mark, so that a missing NUL shows.
Read read(const File& file, const Call& c, uint32_t size) {
    std::unique_ptr<char[]> buffer(new char[size]);
    std::memset(buffer.get(), 0x7F, size);
    const uint32_t count =
        winapi::profile::readString(view(file), c.sectionArg(), c.keyArg(), c.textArg(), buffer.get(), size);
    if (size == 0) {
        if (count != 0) broken("a zero-sized read returned characters");
        return Read{0, std::string()};
    }
    if (count >= size) broken("the count does not leave room for the NUL");
    if (buffer[count] != '\0') broken("the text is not NUL-terminated at the count");
    if (!c.section && size >= 2 && count > size - 2) broken("a list does not leave room for its final NUL");
    return Read{count, std::string(buffer.get(), count)};
}

// Room for any result: no text comes back longer than the file or the default.
uint32_t wholeSize(const File& file, const Call& c) {
    return static_cast<uint32_t>((file ? file->size() : 0) + (c.text ? c.text->size() : 0) + 4);
}

std::string swappedCase(const std::string& s) {
    std::string out = s;
    for (char& ch : out) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 32);
        else if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch + 32);
    }
    return out;
}

// LF becomes CR: a code page 1252 or UTF-8 file reads the same. Nothing for UTF-16.
std::optional<File> withCrLineEnds(const File& file) {
    if (!file) return std::nullopt;
    const Encoding enc = encodingOf(*file);
    if (enc == Encoding::Utf16Le || enc == Encoding::Utf16Be) return std::nullopt;
    std::string out = *file;
    for (char& ch : out)
        if (ch == '\n') ch = '\r';
    return File(out);
}

// A code page 1252 file as UTF-8 or UTF-16 with the same text.
std::optional<File> transcoded(const File& file, Encoding to) {
    if (!file || encodingOf(*file) != Encoding::Ansi) return std::nullopt;
    winapi::profile::Text text;
    for (unsigned char ch : *file) text.push_back(winapi::profile::ansiToWide(ch));
    return File(winapi::profile::encode(text, to));
}

Encoding ruleEncoding(unsigned rule) { return rule == 2 ? Encoding::Utf8 : Encoding::Utf16Le; }

void checkRead(const File& file, const Call& c) {
    const Read whole = read(file, c, wholeSize(file, c));
    const Read cut = read(file, c, c.size);

    // Cut to a smaller buffer, a result is the start of the whole one: a value or
    // a default one character shorter when it was taken out of quotes and cut
    // exactly at its length; a list to size-2 characters.
    if (c.size > 0) {
        const uint32_t valueCut = std::min(c.size - 1, whole.count);
        const bool asValue = cut.count == valueCut || (c.size - 1 == whole.count && cut.count + 1 == whole.count);
        const bool asList = cut.count == (c.size >= 2 ? std::min(c.size - 2, whole.count) : 0);
        const bool listOnly = !c.section;
        const bool keyList = c.section && !c.key;
        bool fits = listOnly ? asList : asValue;
        if (keyList) fits = asValue || asList || c.size <= 2;
        if (!fits) broken("a smaller buffer does not give the start of the whole result");
        if (whole.text.compare(0, cut.count, cut.text) != 0 && !(keyList && c.size <= 2))
            broken("a smaller buffer gives other characters than the whole result");
    }

    switch (c.rule) {
        case 0: {  // names fold A-Z; blanks around a key read's names are ignored
            if (!c.section) break;
            Call other = c;
            other.section = swappedCase(*c.section);
            if (c.key) {
                other.key = " \t\x1A" + swappedCase(*c.key) + "\v ";
                other.section = "\f" + *other.section + " ";
            }
            if (!(read(file, other, wholeSize(file, other)) == whole))
                broken("the case of A-Z or the blanks around the caller's names changed a read");
            break;
        }
        case 1:
            if (auto crFile = withCrLineEnds(file))
                if (!(read(*crFile, c, wholeSize(*crFile, c)) == whole))
                    broken("CR instead of LF changed a read");
            break;
        default:
            if (auto other = transcoded(file, ruleEncoding(c.rule)))
                if (!(read(*other, c, wholeSize(*other, c)) == whole))
                    broken("the file in UTF-8 or UTF-16 reads differently from code page 1252");
            break;
    }
}

// ---------------------------------------------------------------- writing

bool hasLineEnd(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

bool isBlank(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r') || ch == '\x1A'; }

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool hasNul(const File& file) {
    if (!file) return false;
    Encoding enc;
    return winapi::profile::decode(*file, enc).find(u'\0') != winapi::profile::Text::npos;
}

// What a read gives for a value written: blanks around it gone, then one pair
// of matching quotes.
std::string readBack(const std::string& value) {
    std::string v = trimmed(value);
    if (v.size() > 1 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// A value written where a read finds it again: names and value on one line,
// a key name that is a key's (not empty, no '=', not a header).
bool readsBack(const Call& c) {
    if (!c.section || !c.key || !c.text) return false;
    if (hasLineEnd(*c.section) || hasLineEnd(*c.key) || hasLineEnd(*c.text)) return false;
    const std::string key = trimmed(*c.key);
    return !key.empty() && key.find('=') == std::string::npos && key[0] != '[';
}

void checkWrite(const File& file, const Call& c, const winapi::profile::WriteResult& result) {
    if (!c.section) {
        if (result.ok || result.bytes) broken("a write without a section was not refused");
        return;
    }
    if (!result.ok) broken("a write with a section was refused");
    const File after = result.bytes ? File(*result.bytes) : file;
    const Encoding before = file ? encodingOf(*file) : Encoding::Ansi;
    if (result.bytes) {
        const std::string& bytes = *result.bytes;
        const Encoding written = encodingOf(bytes);
        if (file && before != Encoding::Ansi && written != before) broken("a rewrite changed the file's encoding");
        // Every line ends in CR LF, in the file's own encoding.
        using namespace std::string_view_literals;
        const std::string_view end = written == Encoding::Utf16Le   ? "\r\0\n\0"sv
                                     : written == Encoding::Utf16Be ? "\0\r\0\n"sv
                                                                    : "\r\n"sv;
        const size_t mark = written == Encoding::Utf8 ? 3 : written == Encoding::Ansi ? 0 : 2;
        if (written == before && bytes.size() > mark &&
            (bytes.size() < mark + end.size() || bytes.compare(bytes.size() - end.size(), end.size(), end) != 0))
            broken("a rewritten file does not end in CR LF");
    }
    // A read or a write after an encoding that the bytes happen to start with
    // changed is about another text: the rules below hold within one encoding.
    if (!after || encodingOf(*after) != before) return;

    // A value written reads back, and writing it again changes nothing. Not so
    // in a file with a NUL: it cuts a name short, blanks before it stay in the
    // name ("[s\t\t\0x]" is the section "s\t\t"), and the rewrite trims them
    // ("s" then is the section "S" that a read finds first). So on Windows too.
    if (readsBack(c) && !hasNul(file)) {
        Call get = c;
        get.text = std::string("\x01 not there");
        const Read got = read(after, get, wholeSize(after, get));
        if (got.text != readBack(*c.text)) broken("a value written does not read back");
        const std::string& value = *c.text;
        if (!value.empty() && !isBlank(value.back())) {
            const winapi::profile::WriteResult again =
                winapi::profile::writeString(view(after), c.sectionArg(), c.keyArg(), c.textArg());
            if (again.bytes) broken("writing the same value again changed the file");
        }
    }

    switch (c.rule) {
        case 1:
            if (auto crFile = withCrLineEnds(file)) {
                const winapi::profile::WriteResult other =
                    winapi::profile::writeString(view(*crFile), c.sectionArg(), c.keyArg(), c.textArg());
                if (other.bytes.has_value() != result.bytes.has_value() ||
                    (result.bytes && encodingOf(*result.bytes) == before && *other.bytes != *result.bytes))
                    broken("CR instead of LF changed a write");
            }
            break;
        case 2:
        case 3:
            if (auto other = transcoded(file, ruleEncoding(c.rule))) {
                const winapi::profile::WriteResult w =
                    winapi::profile::writeString(view(*other), c.sectionArg(), c.keyArg(), c.textArg());
                if (w.bytes.has_value() != result.bytes.has_value() ||
                    (result.bytes && transcoded(result.bytes, ruleEncoding(c.rule)) != w.bytes))
                    broken("the file in UTF-8 or UTF-16 is written differently from code page 1252");
            }
            break;
        default: {
            // Written over twice, a file stays as it is.
            const std::string once = winapi::profile::rewritten(*after);
            const std::string twice = winapi::profile::rewritten(once);
            if (encodingOf(once) == before && encodingOf(twice) == before &&
                winapi::profile::rewritten(twice) != twice)
                broken("a file written over twice changes when written again");
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const uint8_t flags = in.byte();
    const int calls = 1 + ((flags >> 1) & 3);
    Call list[4];
    for (int i = 0; i < calls; ++i) list[i] = takeCall(in);
    File file;
    if (flags & 1) file = in.rest();

    for (int i = 0; i < calls; ++i) {
        const Call& c = list[i];
        if (!c.write) {
            checkRead(file, c);
            continue;
        }
        const winapi::profile::WriteResult result =
            winapi::profile::writeString(view(file), c.sectionArg(), c.keyArg(), c.textArg());
        checkWrite(file, c, result);
        if (result.bytes) file = *result.bytes;
    }
    return 0;
}
