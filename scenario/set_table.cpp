#include "scenario/set_table.h"

#include <cstdint>
#include <limits>

#include "platform/platform.h"
#include "scenario/values.h"

namespace runner {

namespace {

constexpr long long int32Low = std::numeric_limits<int32_t>::min();
constexpr long long int32High = std::numeric_limits<int32_t>::max();
constexpr long long screenReach = 1000000;
// The last second of the year 9999.
constexpr long long lastSecond = 253402300799LL;

int32_t int32(const SetValue& v) {
    return static_cast<int32_t>(v.whole);
}

const std::vector<SetName> table = {
    {"systemState", SetParser::whole, int32Low, int32High, "9", "the game's system state (9 is playing)",
     [](sim::HostState& s, const SetValue& v) { s.systemState = int32(v); }},
    {"sampInitialized", SetParser::flag, 0, 1, "1", "the client reports itself initialised",
     [](sim::HostState& s, const SetValue& v) { s.sampInitialized = v.flag; }},
    {"menu", SetParser::flag, 0, 1, "0", "the game's menu is open",
     [](sim::HostState& s, const SetValue& v) { s.menuActive = v.flag; }},
    {"game", SetParser::flag, 0, 1, "1", "0 makes `GAME` null",
     [](sim::HostState& s, const SetValue& v) { s.gameExists = v.flag; }},
    {"pool", SetParser::flag, 0, 1, "1", "0: the host reports no player pool",
     [](sim::HostState& s, const SetValue& v) { s.poolExists = v.flag; }},
    {"localPlayer", SetParser::flag, 0, 1, "1", "0: the pool has no local-player record",
     [](sim::HostState& s, const SetValue& v) { s.localPlayerExists = v.flag; }},
    {"playerState", SetParser::whole, int32Low, int32High, "1", "`localPlayerState` (1 is spawned)",
     [](sim::HostState& s, const SetValue& v) { s.playerState = int32(v); }},
    {"health", SetParser::real, 0, 0, "100", "the player's health",
     [](sim::HostState& s, const SetValue& v) { s.health = v.real; }},
    {"armour", SetParser::real, 0, 0, "0", "the player's armour",
     [](sim::HostState& s, const SetValue& v) { s.armour = v.real; }},
    {"oxygen", SetParser::real, 0, 0, "2000", "the player's oxygen",
     [](sim::HostState& s, const SetValue& v) { s.oxygen = v.real; }},
    {"money", SetParser::whole, int32Low, int32High, "0", "the player's money",
     [](sim::HostState& s, const SetValue& v) { s.money = int32(v); }},
    {"wanted", SetParser::whole, int32Low, int32High, "0", "the wanted level in the game's memory",
     [](sim::HostState& s, const SetValue& v) { s.wanted = int32(v); }},
    {"playerId", SetParser::whole, 0, 65535, "0", "the local player's id",
     [](sim::HostState& s, const SetValue& v) { s.playerId = static_cast<uint16_t>(v.whole); }},
    // A bare null: the client has no name for the player.
    {"playerName", SetParser::text, 0, 0, "\"Player\"", "the local player's name; a bare `null` makes it absent",
     [](sim::HostState& s, const SetValue& v) {
         s.playerNameAbsent = v.none;
         s.playerName = v.text;
     }},
    {"weapon", SetParser::whole, 0, 255, "0", "the client's weapon id",
     [](sim::HostState& s, const SetValue& v) { s.weaponId = static_cast<uint8_t>(v.whole); }},
    {"slot", SetParser::whole, int32Low, int32High, "0", "the current weapon slot",
     [](sim::HostState& s, const SetValue& v) { s.slot = int32(v); }},
    {"clip", SetParser::whole, int32Low, int32High, "0", "the ammunition in the clip",
     [](sim::HostState& s, const SetValue& v) { s.clip = int32(v); }},
    {"total", SetParser::whole, int32Low, int32High, "0", "the ammunition in all",
     [](sim::HostState& s, const SetValue& v) { s.total = int32(v); }},
    {"beginRender", SetParser::whole, int32Low, int32High, "0", "the status `BeginRender` returns",
     [](sim::HostState& s, const SetValue& v) { s.beginRenderStatus = int32(v); }},
    {"cursor", SetParser::point, -screenReach, screenReach, "0 0", "the cursor in screen pixels",
     [](sim::HostState& s, const SetValue& v) {
         s.cursorX = static_cast<int32_t>(v.whole);
         s.cursorY = static_cast<int32_t>(v.second);
     }},
    {"window", SetParser::pointOrNone, -screenReach, screenReach, "0 0",
     "the game window's client area on the screen; `none`: no game window",
     [](sim::HostState& s, const SetValue& v) {
         s.windowExists = !v.none;
         if (v.none) return;
         s.windowX = static_cast<int32_t>(v.whole);
         s.windowY = static_cast<int32_t>(v.second);
     }},
    {"rightButton", SetParser::flag, 0, 1, "0", "1: the right mouse button is reported pressed",
     [](sim::HostState& s, const SetValue& v) { s.rightButton = v.flag; }},
    {"time", SetParser::whole, 0, lastSecond, "the real time",
     "the calendar time the clock sees, seconds since 1970, read in UTC",
     [](sim::HostState& s, const SetValue& v) {
         s.clockSet = true;
         s.clockSeconds = v.whole;
         useUtcClock();
     }},
};

const SetName* findName(const std::string& name) {
    for (const SetName& entry : table) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

size_t valueCount(const SetName& entry, const std::vector<Word>& values) {
    if (entry.parser == SetParser::point) return 2;
    if (entry.parser == SetParser::pointOrNone) return values.size() == 1 && values[0].text == "none" ? 1 : 2;
    return 1;
}

SetValue parse(const SetName& entry, const std::vector<Word>& values) {
    const std::string name = entry.name;
    const std::string& first = values[0].text;
    SetValue value;
    switch (entry.parser) {
        case SetParser::flag: value.flag = parseFlag(first, name); break;
        case SetParser::whole: value.whole = parseWhole(first, entry.low, entry.high, name); break;
        case SetParser::real: value.real = parseReal(first, name); break;
        case SetParser::text:
            value.none = first == "null" && !values[0].quoted;
            if (!value.none) value.text = first;
            break;
        case SetParser::pointOrNone:
            value.none = values.size() == 1;
            if (value.none) break;
            [[fallthrough]];
        case SetParser::point:
            value.whole = parseWhole(first, entry.low, entry.high, name + " x");
            value.second = parseWhole(values[1].text, entry.low, entry.high, name + " y");
            break;
    }
    return value;
}

}  // namespace

const std::vector<SetName>& setTable() {
    return table;
}

void setStep(const std::vector<Word>& words) {
    const SetName* entry = findName(words[1].text);
    if (entry == nullptr) fail("unknown value " + named(words[1].text) + " for 'set'");
    std::vector<Word> values(words.begin() + 2, words.end());
    size_t wanted = valueCount(*entry, values);
    if (values.size() != wanted) {
        fail("'set " + std::string(entry->name) + "' takes " + std::to_string(wanted) + " value(s), " +
             std::to_string(values.size()) + " given");
    }
    entry->store(sim::state(), parse(*entry, values));
}

}  // namespace runner
