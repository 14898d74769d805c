// Why no layout is clean at every screen the fit was asked for: the
// elements that cannot fit, where, with their values, worded for
// kelvo-sim and as JSON for the page to word in its own language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/element_boxes.h"

namespace check {

struct FitRefusal {
    enum class Reason {
        // The members, in a row along the axis, need more pixels than they
        // have at the screen: between its edges, or from a kept member.
        noRoom,
        // The members fit at each screen but not at all of them at once.
        noRoomTogether,
        // The one member is kept where it reaches past an edge.
        keptOffScreen,
    };
    struct Member {
        int element = 0;
        bool kept = false;
        // The state whose box counts; empty for noRoomTogether.
        std::string state;
    };
    Reason reason = Reason::noRoom;
    // Side by side; false: one above another.
    bool acrossX = true;
    // Left to right, or top to bottom.
    std::vector<Member> members;
    // One, but for noRoomTogether.
    std::vector<Screen> screens;
    // noRoom: the pixels the members need and the pixels they have, from
    // the first's near edge (the screen's where it is not kept) to the
    // last's far edge (likewise); keptOffScreen: how far it reaches past
    // the edge, the far one (right, bottom) or the near one.
    int64_t needed = 0;
    int64_t room = 0;
    bool pastFarEdge = false;
};

// One sentence, without a full stop: "playername and time need 296 px side
// by side at 280x448 in the widest state, and the screen is 280 px wide".
std::string refusalText(const FitRefusal& refusal);
// {"reason": "no-room", ...} (docs/check.md), with the sentence as "text".
std::string refusalJson(const FitRefusal& refusal);

}  // namespace check
