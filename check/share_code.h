// A layout and a game state as a short text for chat and forums: "KH1."
// and the URL-safe base64 of a compact record with a CRC-32 at its end
// (docs/check.md).
#pragma once

#include <stdexcept>
#include <string>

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

// A code that cannot be read: what() says why, for the person who pasted it.
class BadShareCode : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Blanks around the code (ASCII's and Unicode's, in UTF-8) are ignored.
// Throws BadShareCode.
SharedLayout decodeShareCode(const std::string& code);

// The state as scenario steps, one `set NAME VALUE` a line, each ended by
// a newline.
std::string stateSteps(const GameState& state);

}  // namespace check
