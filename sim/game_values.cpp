#include "sim/game_values.h"

#include <limits>
#include <type_traits>

#include "sim/trace.h"

namespace sim {

namespace {

constexpr long long int32Low = std::numeric_limits<int32_t>::min();
constexpr long long int32High = std::numeric_limits<int32_t>::max();
// The last second of the year 9999.
constexpr long long lastSecond = 253402300799LL;

const std::vector<GameValue> table = {
    {"health", &GameValues::health, 0, 0, "100", "the player's health"},
    {"armour", &GameValues::armour, 0, 0, "0", "the player's armour"},
    {"oxygen", &GameValues::oxygen, 0, 0, "2000", "the player's oxygen"},
    {"money", &GameValues::money, int32Low, int32High, "0", "the player's money"},
    {"wanted", &GameValues::wanted, int32Low, int32High, "0", "the wanted level in the game's memory"},
    {"playerId", &GameValues::playerId, 0, 65535, "0", "the local player's id"},
    {"playerName", &GameValues::playerName, 0, 0, "\"Player\"", "the local player's name; a bare `null` makes it absent"},
    {"weapon", &GameValues::weapon, 0, 255, "0", "the client's weapon id"},
    {"slot", &GameValues::slot, int32Low, int32High, "0", "the current weapon slot"},
    {"clip", &GameValues::clip, int32Low, int32High, "0", "the ammunition in the clip"},
    {"total", &GameValues::total, int32Low, int32High, "0", "the ammunition in all"},
    {"time", &GameValues::time, 0, lastSecond, "the real time",
     "the calendar time the clock sees, seconds since 1970, read in UTC"},
};

}  // namespace

const std::vector<GameValue>& gameValueTable() {
    return table;
}

std::string valueWord(const GameValue& value, const GameValues& values) {
    return std::visit(
        [&](auto field) -> std::string {
            const auto& v = values.*field;
            using Type = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Type, std::string>) return v;
            else if constexpr (std::is_same_v<Type, float>) return number(v);
            else return std::to_string(v);
        },
        value.field);
}

}  // namespace sim
