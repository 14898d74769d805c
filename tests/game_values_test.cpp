// The game's values are one table: every surface that carries the game's
// state (the host, `set`, the share codes, the state as steps) goes over
// it, so that each value reaches each of them.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>

#include "check/share_code.h"
#include "scenario/set_table.h"
#include "sim/game_values.h"
#include "sim/host_state.h"

namespace {

// The values with this one changed from the built-in, to a value none of
// the others has by default.
sim::GameValues withChanged(const sim::GameValue& value) {
    sim::GameValues values;
    std::visit(
        [&](auto field) {
            auto& v = values.*field;
            using Type = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Type, std::string>) v = "Zed_Q";
            else if constexpr (std::is_same_v<Type, float>) v = 12.5f;
            else v = static_cast<Type>(value.low + 77);
        },
        value.field);
    return values;
}

}  // namespace

TEST(GameValues, EachValueReachesEverySurface) {
    const sim::GameValues builtIn;
    check::SharedLayout plain;
    plain.state.values = builtIn;
    const std::string plainCode = check::encodeShareCode(plain);
    for (const sim::GameValue& value : sim::gameValueTable()) {
        SCOPED_TRACE(value.name);
        const sim::GameValues changed = withChanged(value);
        const std::string word = sim::valueWord(value, changed);
        ASSERT_NE(word, sim::valueWord(value, builtIn));

        // `set NAME WORD` stores it where the host keeps it.
        const scenario::SetName* row = nullptr;
        for (const scenario::SetName& entry : scenario::setTable()) {
            if (std::string(entry.name) == value.name) row = &entry;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->gameValue, &value);
        sim::resetState();
        scenario::setStep({{"set", false}, {value.name, false}, {word, true}});
        EXPECT_EQ(sim::valueWord(value, sim::state().game), word);
        sim::resetState();

        // A share code carries it and gives it back.
        check::SharedLayout shared;
        shared.state.values = changed;
        const std::string code = check::encodeShareCode(shared);
        EXPECT_NE(code, plainCode);
        EXPECT_EQ(sim::valueWord(value, check::decodeShareCode(code).state.values), word);

        // The state as steps names it with its word.
        const std::string steps = check::stateSteps(shared.state);
        EXPECT_NE(steps.find(std::string("set ") + value.name + " "), std::string::npos);
        EXPECT_NE(steps, check::stateSteps(plain.state));
    }
}
