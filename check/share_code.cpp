#include "check/share_code.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <variant>

#include "check/json_words.h"
#include "sim/trace.h"

namespace check {

namespace {

const std::string format = "1";
const std::string prefix = "KH" + format + ".";
const char* const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// The longest name the code carries; the plugin cuts the name at 255 bytes.
const size_t longestName = 255;

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putUnsigned(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

void putSigned(std::string& out, int64_t v) {
    putUnsigned(out, (static_cast<uint64_t>(v) << 1) ^ (v < 0 ? ~uint64_t{0} : uint64_t{0}));
}

void putFloat(std::string& out, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

BadShareCode damagedCode() {
    return BadShareCode("the code is damaged: part of it is missing or changed (copy it again, whole)",
                        "{\"reason\":\"damaged\"}");
}

// Reads the record front to back; any read past its end, or a value out of
// its range, means a damaged code.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes(bytes) {}
    bool done() const { return at == bytes.size(); }
    // The shortest spelling alone, so that a code names one record: no
    // last byte of zero after the first, no bits past the 64th.
    uint64_t getUnsigned() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t byte = getByte();
            if (shift == 63 && byte > 1) throw damagedCode();
            v |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                if (byte == 0 && shift > 0) throw damagedCode();
                return v;
            }
        }
        throw damagedCode();
    }
    int64_t getSigned(int64_t low, int64_t high) {
        uint64_t z = getUnsigned();
        int64_t v = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
        if (v < low || v > high) throw damagedCode();
        return v;
    }
    float getFloat() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(getByte()) << (8 * i);
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    uint8_t getByte() {
        if (at >= bytes.size()) throw damagedCode();
        return static_cast<uint8_t>(bytes[at++]);
    }
    std::string getText(size_t longest) {
        uint64_t length = getUnsigned();
        if (length > longest || length > bytes.size() - at) throw damagedCode();
        std::string text = bytes.substr(at, length);
        at += length;
        return text;
    }

private:
    const std::string& bytes;
    size_t at = 0;
};

// A coordinate that differs from its built-in value; a difference of 0 has
// no bit, so that a code has one spelling.
void readCoordinate(Reader& in, const LayoutEntry& entry, HudLayout& layout) {
    const int64_t widest = int64_t{1} << 33;
    const int64_t difference = in.getSigned(-widest, widest);
    const int64_t value = difference + entry.builtIn;
    if (difference == 0 || value < INT32_MIN || value > INT32_MAX) throw damagedCode();
    layout.*entry.field = static_cast<int32_t>(value);
}

std::string base64(const std::string& bytes) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (unsigned char byte : bytes) {
        bits = (bits << 8) | byte;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += letters[(bits >> count) & 0x3F];
        }
    }
    if (count > 0) out += letters[(bits << (6 - count)) & 0x3F];
    return out;
}

// The UTF-8 character that starts at `at`, or 0 for a byte that starts
// none; `size` is its length in bytes.
char32_t characterAt(const std::string& text, size_t at, size_t& size) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    size = 1;
    if (first < 0x80) return first;
    size = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    if (first < 0xC2 || first > 0xF4 || at + size > text.size()) return 0;
    char32_t c = first & (0x7F >> size);
    for (size_t i = 1; i < size; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong spellings, surrogates and what lies past U+10FFFF are no characters.
    const char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < lowest[size] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    return c;
}

// A letter that is none of the code's, named as a person sees it: the
// character and its code point, or the byte where the text is no UTF-8.
BadShareCode strangeLetter(const std::string& text, size_t at) {
    size_t size = 1;
    const char32_t c = characterAt(text, at, size);
    const std::string words = " is not one of its letters (A-Z, a-z, 0-9, - and _)";
    const auto byte = static_cast<unsigned char>(text[at]);
    if (c < 0x80 || size == 1) {
        const std::string values = byte < 0x80 ? ",\"codePoint\":" + std::to_string(byte) : ",\"byte\":" + std::to_string(byte);
        return BadShareCode("the code is damaged: " + sim::quotedBytes(text.substr(at, 1)) + words,
                            "{\"reason\":\"strange-letter\"" + values + "}");
    }
    char point[16];
    std::snprintf(point, sizeof point, "U+%04X", static_cast<unsigned>(c));
    return BadShareCode("the code is damaged: \"" + text.substr(at, size) + "\" (" + point + ")" + words,
                        "{\"reason\":\"strange-letter\",\"codePoint\":" + std::to_string(static_cast<uint32_t>(c)) + "}");
}

std::string unbase64(const std::string& text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const char* found = c == '\0' ? nullptr : std::strchr(letters, c);
        if (found == nullptr) {
            throw strangeLetter(text, at);
        }
        bits = (bits << 6) | static_cast<uint32_t>(found - letters);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    // What is left over is the last letter's padding: fewer than a byte's
    // bits, all zero, so that a code has one spelling.
    if (count >= 6 || (bits & ((1u << count) - 1)) != 0) throw damagedCode();
    return out;
}

// The blanks a pasted code may carry around it, as a browser's trim()
// knows them: ASCII's, the no-break spaces, the other Unicode spaces, the
// line and paragraph separators and the byte-order mark.
bool isBlank(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

std::string trimmed(const std::string& text) {
    size_t start = 0;
    size_t size = 0;
    while (start < text.size() && isBlank(characterAt(text, start, size))) start += size;
    size_t end = text.size();
    // From the end, a character is found by stepping back over its
    // continuation bytes.
    while (end > start) {
        size_t from = end - 1;
        while (from > start && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80 && end - from < 4) --from;
        if (!isBlank(characterAt(text, from, size)) || from + size != end) break;
        end = from;
    }
    return text.substr(start, end - start);
}

// Each game value by its type: a single as 4 bytes, a byte as itself, a
// text as its length and bytes, a 16-bit id as a varint, the others as
// zigzag varints in the value's range.
void putValue(std::string& out, const sim::GameValue& value, const sim::GameValues& values) {
    std::visit(
        [&](auto field) {
            const auto& v = values.*field;
            using Type = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Type, float>) {
                putFloat(out, v);
            } else if constexpr (std::is_same_v<Type, std::string>) {
                const std::string text = v.substr(0, longestName);
                putUnsigned(out, text.size());
                out += text;
            } else if constexpr (std::is_same_v<Type, uint8_t>) {
                out += static_cast<char>(v);
            } else if constexpr (std::is_same_v<Type, uint16_t>) {
                putUnsigned(out, v);
            } else {
                putSigned(out, v);
            }
        },
        value.field);
}

void getValue(Reader& in, const sim::GameValue& value, sim::GameValues& values) {
    std::visit(
        [&](auto field) {
            auto& v = values.*field;
            using Type = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Type, float>) {
                v = in.getFloat();
            } else if constexpr (std::is_same_v<Type, std::string>) {
                v = in.getText(longestName);
            } else if constexpr (std::is_same_v<Type, uint8_t>) {
                v = in.getByte();
            } else if constexpr (std::is_same_v<Type, uint16_t>) {
                const uint64_t read = in.getUnsigned();
                if (read > static_cast<uint64_t>(value.high)) throw damagedCode();
                v = static_cast<uint16_t>(read);
            } else {
                v = static_cast<Type>(in.getSigned(value.low, value.high));
            }
        },
        value.field);
}

}  // namespace

std::string encodeShareCode(const SharedLayout& shared) {
    std::string record;
    // Which coordinates differ from the built-in layout, one bit each in the
    // table's order, then only their differences.
    uint64_t changed = 0;
    for (int i = 0; i < layoutEntryCount; ++i) {
        if (shared.layout.*layoutEntries[i].field != layoutEntries[i].builtIn) changed |= uint64_t{1} << i;
    }
    putUnsigned(record, changed);
    for (int i = 0; i < layoutEntryCount; ++i) {
        const LayoutEntry& entry = layoutEntries[i];
        if ((changed >> i) & 1) putSigned(record, int64_t{shared.layout.*entry.field} - entry.builtIn);
    }
    record += static_cast<char>(shared.showTime ? 1 : 0);
    for (const sim::GameValue& value : sim::gameValueTable()) putValue(record, value, shared.state.values);
    return codeOfRecord(record);
}

std::string codeOfRecord(const std::string& record) {
    std::string sealed = record;
    uint32_t crc = crc32(record);
    for (int i = 0; i < 4; ++i) sealed += static_cast<char>((crc >> (8 * i)) & 0xFF);
    return prefix + base64(sealed);
}

SharedLayout decodeShareCode(const std::string& code) {
    std::string text = trimmed(code);
    const size_t dot = text.find('.');
    // The format is a number: "KH" and a dot alone, or letters between
    // them, are no code.
    if (text.rfind("KH", 0) != 0 || dot == std::string::npos || dot == 2 ||
        text.find_first_not_of("0123456789", 2) != dot) {
        throw BadShareCode("not a Kelvo HUD layout code: a code starts with " + prefix,
                           "{\"reason\":\"not-a-code\",\"prefix\":" + jsonString(prefix) + "}");
    }
    std::string version = text.substr(2, dot - 2);
    if (text.rfind(prefix, 0) != 0) {
        throw BadShareCode("the code is of format " + sim::quotedBytes(version) + "; this version of Kelvo HUD reads format " +
                               format + " (a newer one may read it)",
                           "{\"reason\":\"other-format\",\"format\":" + jsonString(version) +
                               ",\"reads\":" + jsonString(format) + "}");
    }
    std::string record = unbase64(text.substr(prefix.size()));
    if (record.size() < 4) throw damagedCode();
    std::string body = record.substr(0, record.size() - 4);
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(static_cast<uint8_t>(record[body.size() + i])) << (8 * i);
    if (crc32(body) != stored) throw damagedCode();
    Reader in(body);
    SharedLayout shared;
    uint64_t changed = in.getUnsigned();
    if ((changed >> layoutEntryCount) != 0) throw damagedCode();
    for (int i = 0; i < layoutEntryCount; ++i) {
        if (((changed >> i) & 1) != 0) readCoordinate(in, layoutEntries[i], shared.layout);
    }
    uint8_t flags = in.getByte();
    if (flags > 1) throw damagedCode();
    shared.showTime = flags == 1;
    shared.state.name = "shared";
    for (const sim::GameValue& value : sim::gameValueTable()) getValue(in, value, shared.state.values);
    if (!in.done()) throw damagedCode();
    return shared;
}

std::string stateSteps(const GameState& state) {
    std::string steps;
    for (const sim::GameValue& value : sim::gameValueTable()) {
        std::string word = sim::valueWord(value, state.values);
        if (std::holds_alternative<std::string sim::GameValues::*>(value.field)) word = sim::quotedBytes(word);
        steps += std::string("set ") + value.name + " " + word + "\n";
    }
    return steps;
}

}  // namespace check
