// The game's values that the HUD shows, in one table: the host holds them
// (HostState::game), a scenario sets them with `set`, the checker's states
// and the share codes carry them and the page makes its fields of them,
// each by going over the table, so that a new value is one row.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sim {

struct GameValues {
    float health = 100.0f;
    float armour = 0.0f;
    float oxygen = 2000.0f;
    int32_t money = 0;
    int32_t wanted = 0;
    uint16_t playerId = 0;
    std::string playerName = "Player";
    uint8_t weapon = 0;
    int32_t slot = 0;
    int32_t clip = 0;
    int32_t total = 0;
    // Seconds since 1970, read in UTC: what the clock shows once it is set.
    int64_t time = 0;
};

// A value's place in GameValues; its type says how it is read and written.
using GameValueField = std::variant<float GameValues::*, int32_t GameValues::*, uint16_t GameValues::*,
                                    uint8_t GameValues::*, int64_t GameValues::*, std::string GameValues::*>;

struct GameValue {
    const char* name;  // as `set` names it
    GameValueField field;
    // A whole number's range; unused for the others.
    long long low;
    long long high;
    // What a fresh game has, as a scenario writes it.
    const char* builtIn;
    const char* meaning;
};

// In the order the share codes carry them.
const std::vector<GameValue>& gameValueTable();

// The value as the word a scenario writes for it: a number in its shortest
// form that reads back the same, or a text's bytes as they are.
std::string valueWord(const GameValue& value, const GameValues& values);

}  // namespace sim
