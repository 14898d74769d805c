#include "check/fit_refusal.h"

#include "check/json_words.h"

namespace check {

namespace {

std::string listed(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
        text += words[i];
    }
    return text;
}

// The state the members' boxes share, or empty where they differ.
std::string sharedState(const FitRefusal& refusal) {
    for (const FitRefusal::Member& m : refusal.members) {
        if (m.state != refusal.members.front().state) return std::string();
    }
    return refusal.members.front().state;
}

// Each member's name, with "kept" and, where their states differ, its own.
std::string membersText(const FitRefusal& refusal) {
    const bool ownStates = sharedState(refusal).empty();
    std::vector<std::string> names;
    for (const FitRefusal::Member& m : refusal.members) {
        std::vector<std::string> notes;
        if (m.kept) notes.push_back("kept");
        if (ownStates && !m.state.empty()) notes.push_back(m.state);
        std::string name = elementName(m.element);
        for (size_t i = 0; i < notes.size(); ++i) name += (i == 0 ? " (" : ", ") + notes[i];
        names.push_back(name + (notes.empty() ? "" : ")"));
    }
    return listed(names);
}

std::string whereText(const FitRefusal& refusal) {
    std::string state = sharedState(refusal);
    return "at " + screenName(refusal.screens.front()) + (state.empty() ? "" : " in the " + state + " state");
}

const char* edgeName(bool acrossX, bool farEdge) {
    if (acrossX) return farEdge ? "right" : "left";
    return farEdge ? "bottom" : "top";
}

const char* reasonName(FitRefusal::Reason reason) {
    switch (reason) {
        case FitRefusal::Reason::noRoom: return "no-room";
        case FitRefusal::Reason::noRoomTogether: return "no-room-together";
        case FitRefusal::Reason::keptOffScreen: return "kept-off-screen";
    }
    return "";
}

std::string noRoomText(const FitRefusal& r) {
    const FitRefusal::Member& first = r.members.front();
    const FitRefusal::Member& last = r.members.back();
    const std::string needed = std::to_string(r.needed) + " px";
    std::string text = r.members.size() == 1
                           ? membersText(r) + " is " + needed + (r.acrossX ? " wide " : " high ")
                           : membersText(r) + " need " + needed + (r.acrossX ? " side by side " : " one above another ");
    text += whereText(r) + ", and ";
    if (!first.kept && !last.kept) {
        return text + "the screen is " + std::to_string(r.room) + " px" + (r.acrossX ? " wide" : " high");
    }
    const std::string from = first.kept ? elementName(first.element) + "'s " + edgeName(r.acrossX, false) + " edge"
                                        : "the " + std::string(edgeName(r.acrossX, false)) + " edge";
    const std::string to = last.kept ? elementName(last.element) + "'s " + edgeName(r.acrossX, true) + " edge"
                                     : "the " + std::string(edgeName(r.acrossX, true)) + " edge";
    return text + "from " + from + " to " + to + " there are " + std::to_string(r.room) + " px";
}

}  // namespace

std::string refusalText(const FitRefusal& r) {
    switch (r.reason) {
        case FitRefusal::Reason::noRoom: return noRoomText(r);
        case FitRefusal::Reason::noRoomTogether: {
            std::vector<std::string> screens;
            for (Screen screen : r.screens) screens.push_back(screenName(screen));
            const char* how = r.members.size() == 1 ? " cannot be on the screen at "
                              : r.acrossX           ? " cannot be side by side at "
                                                    : " cannot be one above another at ";
            return membersText(r) + how + listed(screens) + " at once";
        }
        case FitRefusal::Reason::keptOffScreen:
            return elementName(r.members.front().element) + " is kept where it reaches " + std::to_string(r.needed) +
                   " px past the " + edgeName(r.acrossX, r.pastFarEdge) + " edge " + whereText(r);
    }
    return std::string();
}

std::string refusalJson(const FitRefusal& r) {
    std::string json = "{\"reason\": " + jsonString(reasonName(r.reason)) +
                       ", \"axis\": " + jsonString(r.acrossX ? "x" : "y") + ", \"members\": [";
    for (size_t i = 0; i < r.members.size(); ++i) {
        const FitRefusal::Member& m = r.members[i];
        json += std::string(i > 0 ? ", " : "") + "{\"element\": " + jsonString(elementName(m.element)) +
                ", \"kept\": " + (m.kept ? "true" : "false") + ", \"state\": " +
                (m.state.empty() ? "null" : jsonString(m.state)) + "}";
    }
    json += "], \"screens\": [";
    for (size_t i = 0; i < r.screens.size(); ++i) json += (i > 0 ? ", " : "") + jsonScreen(r.screens[i]);
    json += "]";
    if (r.reason == FitRefusal::Reason::noRoom) {
        json += ", \"needed\": " + std::to_string(r.needed) + ", \"room\": " + std::to_string(r.room);
    } else if (r.reason == FitRefusal::Reason::keptOffScreen) {
        json += ", \"edge\": " + jsonString(edgeName(r.acrossX, r.pastFarEdge)) +
                ", \"pixels\": " + std::to_string(r.needed);
    }
    return json + ", \"text\": " + jsonString(refusalText(r)) + "}";
}

}  // namespace check
