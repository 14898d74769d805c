#include "scenario/set_table.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/platform.h"
#include "scenario/values.h"

namespace scenario {

namespace {

constexpr long long int32Low = std::numeric_limits<int32_t>::min();
constexpr long long int32High = std::numeric_limits<int32_t>::max();
constexpr long long screenReach = 1000000;

int32_t int32(const SetValue& v) {
    return static_cast<int32_t>(v.whole);
}

using Store = void (*)(sim::HostState&, const SetValue&);

SetName hostValue(const char* name, SetParser parser, long long low, long long high, const char* builtIn,
                  const char* meaning, Store store) {
    return {name, parser, low, high, builtIn, meaning, store, nullptr};
}

// A game value's row: its parser follows its type.
SetName gameValue(const sim::GameValue& value) {
    const SetParser parser = std::visit(
        [](auto field) {
            using Type = std::decay_t<decltype(sim::GameValues{}.*field)>;
            if constexpr (std::is_same_v<Type, std::string>) return SetParser::text;
            else if constexpr (std::is_same_v<Type, float>) return SetParser::real;
            else return SetParser::whole;
        },
        value.field);
    return {value.name, parser, value.low, value.high, value.builtIn, value.meaning, nullptr, &value};
}

void storeGameValue(sim::HostState& s, const sim::GameValue& value, const SetValue& v) {
    std::visit(
        [&](auto field) {
            auto& target = s.game.*field;
            using Type = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<Type, std::string>) target = v.text;
            else if constexpr (std::is_same_v<Type, float>) target = v.real;
            else target = static_cast<Type>(v.whole);
        },
        value.field);
    // What the host does beside holding the value: a name may be absent,
    // and a set time stops the real clock.
    if (std::holds_alternative<std::string sim::GameValues::*>(value.field)) s.playerNameAbsent = v.none;
    if (value.field == sim::GameValueField(&sim::GameValues::time)) {
        s.clockSet = true;
        platform::useUtcClock();
    }
}

std::vector<SetName> makeTable() {
    std::vector<SetName> rows = {
        hostValue("systemState", SetParser::whole, int32Low, int32High, "9", "the game's system state (9 is playing)",
                  [](sim::HostState& s, const SetValue& v) { s.systemState = int32(v); }),
        hostValue("sampInitialized", SetParser::flag, 0, 1, "1", "the client reports itself initialised",
                  [](sim::HostState& s, const SetValue& v) { s.sampInitialized = v.flag; }),
        hostValue("menu", SetParser::flag, 0, 1, "0", "the game's menu is open",
                  [](sim::HostState& s, const SetValue& v) { s.menuActive = v.flag; }),
        hostValue("game", SetParser::flag, 0, 1, "1", "0 makes `GAME` null",
                  [](sim::HostState& s, const SetValue& v) { s.gameExists = v.flag; }),
        hostValue("pool", SetParser::flag, 0, 1, "1", "0: the host reports no player pool",
                  [](sim::HostState& s, const SetValue& v) { s.poolExists = v.flag; }),
        hostValue("localPlayer", SetParser::flag, 0, 1, "1", "0: the pool has no local-player record",
                  [](sim::HostState& s, const SetValue& v) { s.localPlayerExists = v.flag; }),
        hostValue("playerState", SetParser::whole, int32Low, int32High, "1", "`localPlayerState` (1 is spawned)",
                  [](sim::HostState& s, const SetValue& v) { s.playerState = int32(v); }),
    };
    for (const sim::GameValue& value : sim::gameValueTable()) rows.push_back(gameValue(value));
    const SetName after[] = {
        hostValue("beginRender", SetParser::whole, int32Low, int32High, "0", "the status `BeginRender` returns",
                  [](sim::HostState& s, const SetValue& v) { s.beginRenderStatus = int32(v); }),
        hostValue("cursor", SetParser::point, -screenReach, screenReach, "0 0", "the cursor in screen pixels",
                  [](sim::HostState& s, const SetValue& v) {
                      s.cursorX = static_cast<int32_t>(v.whole);
                      s.cursorY = static_cast<int32_t>(v.second);
                  }),
        hostValue("window", SetParser::pointOrNone, -screenReach, screenReach, "0 0",
                  "the game window's client area on the screen; `none`: no game window",
                  [](sim::HostState& s, const SetValue& v) {
                      s.windowExists = !v.none;
                      if (v.none) return;
                      s.windowX = static_cast<int32_t>(v.whole);
                      s.windowY = static_cast<int32_t>(v.second);
                  }),
        hostValue("rightButton", SetParser::flag, 0, 1, "0", "1: the right mouse button is reported pressed",
                  [](sim::HostState& s, const SetValue& v) { s.rightButton = v.flag; }),
    };
    rows.insert(rows.end(), std::begin(after), std::end(after));
    return rows;
}

const std::vector<SetName> table = makeTable();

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
    SetValue value = parse(*entry, values);
    if (entry->gameValue != nullptr) storeGameValue(sim::state(), *entry->gameValue, value);
    else entry->store(sim::state(), value);
}

}  // namespace scenario
