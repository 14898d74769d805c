// A layout and a game state as a short text for chat and forums: "KH1."
// and the URL-safe base64 of a compact record with a CRC-32 at its end
// (docs/check.md).
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "check/element_boxes.h"
#include "layout/hud_layout.h"

namespace check {

struct SharedLayout {
    HudLayout layout = builtInLayout();
    bool showTime = clockBuiltIn;
    GameState state;
};

std::string encodeShareCode(const SharedLayout& shared);

// The code of a record's bytes: its CRC-32 appended, then the prefix and
// base64. For tests that spell a record by hand.
std::string codeOfRecord(const std::string& record);

// A code that cannot be read: what() says why in English, for the person
// who pasted it; json() the reason's code and its values, for the page to
// say in its own words: {"reason": "not-a-code", "prefix"}, {"reason":
// "other-format", "format", "reads"}, {"reason": "strange-letter",
// "codePoint"} (or "byte" where the text is no UTF-8), {"reason":
// "damaged"}.
class BadShareCode : public std::runtime_error {
public:
    BadShareCode(const std::string& words, std::string json) : std::runtime_error(words), json_(std::move(json)) {}
    const std::string& json() const { return json_; }

private:
    std::string json_;
};

// Blanks around the code (ASCII's and Unicode's, in UTF-8) are ignored.
// Throws BadShareCode.
SharedLayout decodeShareCode(const std::string& code);

// The state as scenario steps, one `set NAME VALUE` a line, each ended by
// a newline.
std::string stateSteps(const GameState& state);

}  // namespace check
