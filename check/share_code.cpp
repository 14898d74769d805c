#include "check/share_code.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "sim/trace.h"

namespace check {

namespace {

const std::string prefix = "KH1.";
const char* const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// The longest name the code carries; the plugin cuts the name at 255 bytes.
const size_t longestName = 255;
const int64_t latestTime = 253402300799;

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

const char* const damaged = "the code is damaged: part of it is missing or changed (copy it again, whole)";

// Reads the record front to back; any read past its end, or a value out of
// its range, means a damaged code.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes(bytes) {}
    bool done() const { return at == bytes.size(); }
    uint64_t getUnsigned() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t byte = getByte();
            v |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return v;
        }
        throw BadShareCode(damaged);
    }
    int64_t getSigned(int64_t low, int64_t high) {
        uint64_t z = getUnsigned();
        int64_t v = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
        if (v < low || v > high) throw BadShareCode(damaged);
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
        if (at >= bytes.size()) throw BadShareCode(damaged);
        return static_cast<uint8_t>(bytes[at++]);
    }
    std::string getText(size_t longest) {
        uint64_t length = getUnsigned();
        if (length > longest || length > bytes.size() - at) throw BadShareCode(damaged);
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
    if (difference == 0 || value < INT32_MIN || value > INT32_MAX) throw BadShareCode(damaged);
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

std::string unbase64(const std::string& text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const char* found = c == '\0' ? nullptr : std::strchr(letters, c);
        if (found == nullptr) {
            throw BadShareCode("the code is damaged: " + sim::quotedBytes(std::string(1, c)) +
                               " is not one of its letters (A-Z, a-z, 0-9, - and _)");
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
    if (count >= 6 || (bits & ((1u << count) - 1)) != 0) throw BadShareCode(damaged);
    return out;
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t start = text.find_first_not_of(blanks);
    if (start == std::string::npos) return std::string();
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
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
    const GameState& s = shared.state;
    putFloat(record, s.health);
    putFloat(record, s.armour);
    putFloat(record, s.oxygen);
    putSigned(record, s.money);
    putSigned(record, s.wanted);
    putUnsigned(record, s.playerId);
    std::string name = s.playerName.substr(0, longestName);
    putUnsigned(record, name.size());
    record += name;
    record += static_cast<char>(s.weapon);
    putSigned(record, s.slot);
    putSigned(record, s.clip);
    putSigned(record, s.total);
    putSigned(record, s.time);
    uint32_t crc = crc32(record);
    for (int i = 0; i < 4; ++i) record += static_cast<char>((crc >> (8 * i)) & 0xFF);
    return prefix + base64(record);
}

SharedLayout decodeShareCode(const std::string& code) {
    std::string text = trimmed(code);
    if (text.rfind("KH", 0) != 0 || text.find('.') == std::string::npos) {
        throw BadShareCode("not a Kelvo HUD layout code: a code starts with " + prefix);
    }
    std::string version = text.substr(2, text.find('.') - 2);
    if (text.rfind(prefix, 0) != 0) {
        throw BadShareCode("the code is of format " + sim::quotedBytes(version) +
                           "; this version of Kelvo HUD reads format 1 (a newer one may read it)");
    }
    std::string record = unbase64(text.substr(prefix.size()));
    if (record.size() < 4) throw BadShareCode(damaged);
    std::string body = record.substr(0, record.size() - 4);
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(static_cast<uint8_t>(record[body.size() + i])) << (8 * i);
    if (crc32(body) != stored) throw BadShareCode(damaged);
    Reader in(body);
    SharedLayout shared;
    uint64_t changed = in.getUnsigned();
    if ((changed >> layoutEntryCount) != 0) throw BadShareCode(damaged);
    for (int i = 0; i < layoutEntryCount; ++i) {
        if (((changed >> i) & 1) != 0) readCoordinate(in, layoutEntries[i], shared.layout);
    }
    uint8_t flags = in.getByte();
    if (flags > 1) throw BadShareCode(damaged);
    shared.showTime = flags == 1;
    GameState& s = shared.state;
    s.name = "shared";
    s.health = in.getFloat();
    s.armour = in.getFloat();
    s.oxygen = in.getFloat();
    s.money = static_cast<int32_t>(in.getSigned(INT32_MIN, INT32_MAX));
    s.wanted = static_cast<int32_t>(in.getSigned(INT32_MIN, INT32_MAX));
    uint64_t id = in.getUnsigned();
    if (id > 65535) throw BadShareCode(damaged);
    s.playerId = static_cast<uint16_t>(id);
    s.playerName = in.getText(longestName);
    s.weapon = in.getByte();
    s.slot = static_cast<int32_t>(in.getSigned(INT32_MIN, INT32_MAX));
    s.clip = static_cast<int32_t>(in.getSigned(INT32_MIN, INT32_MAX));
    s.total = static_cast<int32_t>(in.getSigned(INT32_MIN, INT32_MAX));
    s.time = in.getSigned(0, latestTime);
    if (!in.done()) throw BadShareCode(damaged);
    return shared;
}

std::string stateSteps(const GameState& s) {
    std::string steps;
    auto add = [&](const char* name, const std::string& value) { steps += std::string("set ") + name + " " + value + "\n"; };
    add("health", sim::number(s.health));
    add("armour", sim::number(s.armour));
    add("oxygen", sim::number(s.oxygen));
    add("money", std::to_string(s.money));
    add("wanted", std::to_string(s.wanted));
    add("playerId", std::to_string(s.playerId));
    add("playerName", sim::quotedBytes(s.playerName));
    add("weapon", std::to_string(s.weapon));
    add("slot", std::to_string(s.slot));
    add("clip", std::to_string(s.clip));
    add("total", std::to_string(s.total));
    add("time", std::to_string(s.time));
    return steps;
}

}  // namespace check
