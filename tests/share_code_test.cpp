// Share codes: a layout and a game state as a short text, read back as
// they were written; one spelling for each, and every other text refused
// with a reason a person who pasted it can act on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "check/layout_check.h"
#include "check/share_code.h"

namespace {

// A record of the built-in layout, the clock shown and a bare state
// (health, armour and oxygen zero, no name), with the spellings of the
// `changed` bits and of the money given as bytes.
std::string bareRecord(const std::string& changed, const std::string& money) {
    const std::string zeroFloat(4, '\0');
    return changed + '\x01' + zeroFloat + zeroFloat + zeroFloat + money + std::string(8, '\0');
}

// Why the text is refused; empty when it is read.
std::string refusalOf(const std::string& text) {
    try {
        check::decodeShareCode(text);
    } catch (const check::BadShareCode& e) {
        return e.what();
    }
    return std::string();
}

}  // namespace

TEST(ShareCode, RoundTripsALayoutAndAState) {
    check::SharedLayout cases[3];
    cases[1].layout.shadowPanelX = INT32_MIN;
    cases[1].layout.ammoY = INT32_MAX;
    cases[1].layout.timeX = 601;
    cases[1].showTime = false;
    cases[1].state = *check::stateNamed("widest");
    cases[2].state.values.health = std::nanf("");
    cases[2].state.values.armour = -0.5f;
    cases[2].state.values.money = INT32_MIN;
    cases[2].state.values.time = 253402300799;
    cases[2].state.values.playerName.clear();
    for (int byte = 1; byte < 256; ++byte) cases[2].state.values.playerName += static_cast<char>(byte);
    cases[2].state.values.playerId = 65535;
    cases[2].state.values.weapon = 255;
    for (const check::SharedLayout& shared : cases) {
        std::string code = check::encodeShareCode(shared);
        EXPECT_EQ(code.rfind("KH1.", 0), 0u);
        check::SharedLayout back = check::decodeShareCode("  " + code + "\r\n");
        EXPECT_EQ(std::memcmp(&back.layout, &shared.layout, sizeof shared.layout), 0) << code;
        EXPECT_EQ(back.showTime, shared.showTime);
        EXPECT_EQ(check::stateSteps(back.state), check::stateSteps(shared.state));
        EXPECT_EQ(check::encodeShareCode(back), code);
    }
    // The built-in layout with the typical state fits in a chat line.
    check::SharedLayout typical;
    typical.state = *check::stateNamed("typical");
    EXPECT_LT(check::encodeShareCode(typical).size(), 70u);
}

// Any one letter changed, any letter missing or added, is refused with the
// same clear message; so are other formats and what is not a code at all.
TEST(ShareCode, ADamagedCodeIsRefused) {
    check::SharedLayout shared;
    shared.layout.moneyX = 12;
    shared.state = *check::stateNamed("typical");
    const std::string code = check::encodeShareCode(shared);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::vector<std::string> damaged;
    for (size_t i = 4; i < code.size(); ++i) {
        std::string changed = code;
        changed[i] = letters[(letters.find(code[i]) + 1 + i % 60) % 64];
        damaged.push_back(changed);
        damaged.push_back(code.substr(0, i) + code.substr(i + 1));
        damaged.push_back(code.substr(0, i) + "A" + code.substr(i));
    }
    for (const std::string& text : damaged) {
        try {
            check::decodeShareCode(text);
            ADD_FAILURE() << "accepted " << text << " for " << code;
        } catch (const check::BadShareCode& e) {
            EXPECT_EQ(std::string(e.what()).rfind("the code is damaged", 0), 0u) << e.what();
        }
    }
    struct Case {
        std::string code;
        const char* error;
    };
    const Case others[] = {
        {"KH2." + code.substr(4), "the code is of format \"2\"; this version of Kelvo HUD reads format 1"},
        {"hello", "not a Kelvo HUD layout code: a code starts with KH1."},
        {"", "not a Kelvo HUD layout code"},
        {code.substr(0, 10) + "*" + code.substr(11), "the code is damaged: \"*\" is not one of its letters"},
    };
    for (const Case& c : others) {
        try {
            check::decodeShareCode(c.code);
            ADD_FAILURE() << "accepted " << c.code;
        } catch (const check::BadShareCode& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

// Every varint has one spelling: a longer one of the same value, or one
// whose spare high bits would be dropped, is a damaged code.
TEST(ShareCode, OnlyTheShortestSpellingOfANumberIsRead) {
    const std::string zero(1, '\0');
    const std::string shortest = check::codeOfRecord(bareRecord(zero, zero));
    ASSERT_EQ(refusalOf(shortest), "");
    EXPECT_EQ(check::encodeShareCode(check::decodeShareCode(shortest)), shortest);
    const std::string ten = std::string(9, '\x80');
    struct Case {
        const char* what;
        std::string changed;
        std::string money;
    };
    const Case spellings[] = {
        {"changed as 80 00", std::string("\x80\x00", 2), zero},
        {"money 0 as 80 80 00", zero, std::string("\x80\x80\x00", 3)},
        {"money -1 as 81 00", zero, std::string("\x81\x00", 2)},
        {"money 0 in ten bytes", zero, ten + '\x00'},
        {"money 0 with a spare high bit", zero, ten + '\x02'},
        {"money with bits past the 64th", zero, ten + '\x7F'},
    };
    for (const Case& c : spellings) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusalOf(check::codeOfRecord(bareRecord(c.changed, c.money))).rfind("the code is damaged: part", 0), 0u);
    }
}

// The blanks a chat, a forum or a browser's copy may put around a code
// are dropped, the same set the page's own fields drop; what is inside
// the code is never taken for one.
TEST(ShareCode, BlanksAroundTheCodeAreDroppedAsABrowserDropsThem) {
    check::SharedLayout shared;
    shared.layout.starX = 7;
    const std::string code = check::encodeShareCode(shared);
    const char* const blanks[] = {" ", "\t", "\r\n", "\xC2\xA0", "\xEF\xBB\xBF", "\xE3\x80\x80", "\xE2\x80\xA8",
                                  "\xE2\x80\xAF", "\xE2\x80\x82 \xC2\xA0"};
    for (const char* blank : blanks) {
        SCOPED_TRACE(::testing::PrintToString(std::string(blank)));
        EXPECT_EQ(refusalOf(blank + code), "");
        EXPECT_EQ(refusalOf(code + blank), "");
        EXPECT_EQ(check::decodeShareCode(blank + code + blank).layout.starX, 7);
        EXPECT_NE(refusalOf(code.substr(0, 9) + blank + code.substr(9)), "");
    }
    // No blank, though invisible: a zero-width space, and a lone byte of a
    // no-break space.
    EXPECT_NE(refusalOf("\xE2\x80\x8B" + code), "");
    EXPECT_NE(refusalOf(code + "\xA0"), "");
}

// A refusal names what is wrong as the person sees it, and gives the page
// the same reason and values to word in its own language.
TEST(ShareCode, RefusalsNameTheCharacterAndTheFormat) {
    const std::string code = check::encodeShareCode(check::SharedLayout{});
    struct Case {
        std::string text;
        std::string reason;
        std::string json;
    };
    const std::string notACode = "not a Kelvo HUD layout code: a code starts with KH1.";
    const std::string notACodeJson = "{\"reason\":\"not-a-code\",\"prefix\":\"KH1.\"}";
    const Case cases[] = {
        {code.substr(0, 8) + "\xC3\xA9" + code.substr(8), "the code is damaged: \"\xC3\xA9\" (U+00E9) is not one of its letters",
         "{\"reason\":\"strange-letter\",\"codePoint\":233}"},
        {code.substr(0, 8) + "\xE2\x82\xAC" + code.substr(8), "the code is damaged: \"\xE2\x82\xAC\" (U+20AC) is not one",
         "{\"reason\":\"strange-letter\",\"codePoint\":8364}"},
        {code.substr(0, 8) + "\xF0\x9F\x99\x82" + code.substr(8), "the code is damaged: \"\xF0\x9F\x99\x82\" (U+1F642)",
         "{\"reason\":\"strange-letter\",\"codePoint\":128578}"},
        {code.substr(0, 8) + "\xC3" + code.substr(8), "the code is damaged: \"\\xC3\" is not one of its letters",
         "{\"reason\":\"strange-letter\",\"byte\":195}"},
        {code.substr(0, 8) + "\xC0\xAF" + code.substr(8), "the code is damaged: \"\\xC0\" is not one of its letters",
         "{\"reason\":\"strange-letter\",\"byte\":192}"},
        {code.substr(0, 8) + "*" + code.substr(8), "the code is damaged: \"*\" is not one of its letters",
         "{\"reason\":\"strange-letter\",\"codePoint\":42}"},
        {"KH.x", notACode, notACodeJson},
        {"KH..x", notACode, notACodeJson},
        {"KHAN.abc", notACode, notACodeJson},
        {"KH1x.abc", notACode, notACodeJson},
        {"KH12." + code.substr(4), "the code is of format \"12\"; this version of Kelvo HUD reads format 1",
         "{\"reason\":\"other-format\",\"format\":\"12\",\"reads\":\"1\"}"},
        {code.substr(0, code.size() - 1), "the code is damaged: part of it is missing or changed", "{\"reason\":\"damaged\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        try {
            check::decodeShareCode(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const check::BadShareCode& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.reason, 0), 0u) << e.what();
            EXPECT_EQ(e.json(), c.json);
        }
    }
}
