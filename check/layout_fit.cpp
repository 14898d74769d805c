#include "check/layout_fit.h"

#include <algorithm>
#include <map>
#include <utility>

#include "check/arrangement.h"
#include "check/element_motion.h"
#include "check/ladder_program.h"
#include "check/layout_check.h"

namespace check {

namespace {

// Where a rise asks for a value that no value of its variable's range has.
constexpr int64_t noValue = INT64_MAX;

// Every screen asked for in each of the checker's states, one index q a
// pair, with what the watch saw there.
struct Watch {
    const PluginInspection& plugin;
    const HudLayout& given;
    bool showTime;
    std::vector<Screen> screens;
    std::vector<const GameState*> states;
    std::vector<ScreenPlaces> places;
    std::vector<SpanTable> spans;

    bool drawn(size_t q, int coordinate) const { return !places[q].boxes[elementOf(coordinate)].empty(); }
    int64_t side(size_t q, int coordinate) const {
        return coordinate % 2 == 0 ? screens[q].width : screens[q].height;
    }
};

ValueRange rangeOf(const LadderVariable& variable) {
    return {variable.low, variable.high};
}

// The least value of `to` within its range whose box begins where that of
// `from` at `value` ends, at q; noValue when none does. The near edges
// only grow with the value.
int64_t leastAt(const SpanTable& spans, int from, int to, int64_t value, ValueRange range) {
    const int64_t need = spans.at(from, value).end;
    int64_t low = range.low, high = int64_t{range.high} + 1;
    while (low < high) {
        const int64_t middle = low + (high - low) / 2;
        if (spans.at(to, middle).start >= need) high = middle;
        else low = middle + 1;
    }
    return low <= range.high ? low : noValue;
}

// Each coordinate's values: within the screen wherever its element is
// drawn, and its given value alone where it is kept or drawn nowhere.
std::vector<LadderVariable> variablesOf(const Watch& w, const FitRequest& request) {
    std::vector<LadderVariable> variables;
    for (int c = 0; c < layoutEntryCount; ++c) {
        const int32_t given = coordinateOf(w.given, c);
        LadderVariable v{-farthestAnchor, farthestAnchor, given};
        bool drawn = false;
        for (size_t q = 0; q < w.places.size(); ++q) {
            if (!w.drawn(q, c)) continue;
            drawn = true;
            v.low = std::max(v.low, w.places[q].onScreen[c].low);
            v.high = std::min(v.high, w.places[q].onScreen[c].high);
        }
        if (!drawn) v = {given, given, given};
        if (request.kept[elementOf(c)]) {
            v.low = std::max(v.low, given);
            v.high = std::min(v.high, given);
        }
        variables.push_back(v);
    }
    return variables;
}

// The rises of the arrangement, with the screens and states each is made of.
struct Separations {
    std::vector<Rise> rises;
    std::vector<std::vector<size_t>> at;
};

// The coordinates a side puts in order: the one whose far edge comes
// first, and the one whose near edge follows it.
std::pair<int, int> orderedBy(Side side, int first, int second) {
    switch (side) {
        case Side::right: return {2 * first, 2 * second};
        case Side::left: return {2 * second, 2 * first};
        case Side::below: return {2 * first + 1, 2 * second + 1};
        case Side::above: return {2 * second + 1, 2 * first + 1};
    }
    return {0, 0};
}

Separations separations(const Watch& w, const std::vector<LadderVariable>& variables) {
    std::vector<ElementBoxes> given;
    for (const ScreenPlaces& places : w.places) given.push_back(places.boxes);
    Separations made;
    for (int a = shadowPanel + 1; a < elementCount; ++a) {
        for (int b = a + 1; b < elementCount; ++b) {
            const std::vector<std::optional<Side>> sides = pairSides(a, b, w.given, given, w.screens);
            std::map<std::pair<int, int>, std::vector<size_t>> ordered;
            for (size_t q = 0; q < sides.size(); ++q) {
                if (sides[q]) ordered[orderedBy(*sides[q], a, b)].push_back(q);
            }
            for (const auto& [coordinates, at] : ordered) {
                const auto [from, to] = coordinates;
                Rise rise{from, to, variables[from].low, {}};
                for (int64_t value = variables[from].low; value <= variables[from].high; ++value) {
                    int64_t least = variables[to].low;
                    for (size_t q : at) least = std::max(least, leastAt(w.spans[q], from, to, value, rangeOf(variables[to])));
                    rise.least.push_back(least);
                }
                made.rises.push_back(std::move(rise));
                made.at.push_back(at);
            }
        }
    }
    return made;
}

FitRefusal::Member memberOf(const Watch& w, const FitRequest& request, int coordinate, size_t q) {
    return {elementOf(coordinate), request.kept[elementOf(coordinate)], w.states[q]->name};
}

// A coordinate whose own range is empty: its element kept where it is off
// the screen, or too large for a screen, or placed apart by two screens.
FitRefusal loneRefusal(const Watch& w, const FitRequest& request, const std::vector<LadderVariable>& variables, int c) {
    FitRefusal refusal;
    refusal.acrossX = c % 2 == 0;
    const int32_t given = coordinateOf(w.given, c);
    std::vector<size_t> lowFrom, highFrom;
    for (size_t q = 0; q < w.places.size(); ++q) {
        if (!w.drawn(q, c)) continue;
        const ValueRange& onScreen = w.places[q].onScreen[c];
        const Span span = spanOf(w.places[q].boxes[elementOf(c)], c);
        if (request.kept[elementOf(c)] && (given < onScreen.low || given > onScreen.high)) {
            refusal.reason = FitRefusal::Reason::keptOffScreen;
            refusal.pastFarEdge = given > onScreen.high;
            refusal.needed = refusal.pastFarEdge ? span.end - w.side(q, c) : -span.start;
            refusal.members = {memberOf(w, request, c, q)};
            refusal.screens = {w.screens[q]};
            return refusal;
        }
        if (onScreen.empty()) {
            refusal.needed = span.end - span.start;
            refusal.room = w.side(q, c);
            refusal.members = {memberOf(w, request, c, q)};
            refusal.screens = {w.screens[q]};
            return refusal;
        }
        if (onScreen.low == variables[c].low) lowFrom.push_back(q);
        if (onScreen.high == variables[c].high) highFrom.push_back(q);
    }
    refusal.reason = FitRefusal::Reason::noRoomTogether;
    refusal.members = {{elementOf(c), false, ""}};
    refusal.screens = {w.screens[lowFrom.front()]};
    const Screen other = w.screens[highFrom.front()];
    if (other != refusal.screens[0]) refusal.screens.push_back(other);
    return refusal;
}

// The coordinate's span at q with its value changed from the given layout.
Span spanAt(const Watch& w, size_t q, int c, int64_t value) {
    ElementProbe probe(w.plugin, w.given, w.showTime, w.screens[q], *w.states[q]);
    HudLayout at = w.given;
    coordinateOf(at, c) = static_cast<int32_t>(value);
    return spanOf(probe.boxesAt(at)[elementOf(c)], c);
}

// The least value of the coordinate whose near edge is at `need` or past
// it, at q, searched among all the watch looks at.
int64_t leastReaching(const Watch& w, size_t q, int c, int64_t need) {
    ElementProbe probe(w.plugin, w.given, w.showTime, w.screens[q], *w.states[q]);
    HudLayout at = w.given;
    int64_t low = -farthestAnchor, high = farthestAnchor;
    while (low < high) {
        const int64_t middle = low + (high - low) / 2;
        coordinateOf(at, c) = static_cast<int32_t>(middle);
        if (spanOf(probe.boxesAt(at)[elementOf(c)], c).start >= need) high = middle;
        else low = middle + 1;
    }
    return low;
}

// For each part of a chain (its first coordinate's low, each rise, its
// last coordinate's high), the screens and states that make it.
using Makers = std::vector<std::vector<bool>>;

// A screen and state for every part: one for all where there is one,
// else one screen in a state for each part; none when no screen serves.
std::optional<std::vector<size_t>> oneScreenFor(const Watch& w, const Makers& makers) {
    const size_t count = w.screens.size();
    for (size_t q = 0; q < count; ++q) {
        if (std::all_of(makers.begin(), makers.end(), [&](const std::vector<bool>& m) { return m[q]; })) {
            return std::vector<size_t>(makers.size(), q);
        }
    }
    for (size_t s = 0; s < count; ++s) {
        std::vector<size_t> chosen;
        for (const std::vector<bool>& m : makers) {
            for (size_t q = 0; q < count; ++q) {
                if (!m[q] || w.screens[q] != w.screens[s]) continue;
                chosen.push_back(q);
                break;
            }
        }
        if (chosen.size() == makers.size()) return chosen;
    }
    return std::nullopt;
}

FitRefusal chainRefusal(const Watch& w, const FitRequest& request, const std::vector<LadderVariable>& variables,
                        const Separations& made, const Narrowed& ranges) {
    const std::vector<int> chain = emptyingChain(ranges, made.rises);
    std::vector<int> coordinates = {made.rises[chain.front()].from};
    std::vector<int64_t> values = {variables[coordinates[0]].low};
    // Walked from the first coordinate's own low, the chain reaches a rise
    // that no value of its coordinate can meet.
    size_t stop = 0;
    for (; stop < chain.size(); ++stop) {
        const Rise& rise = made.rises[chain[stop]];
        coordinates.push_back(rise.to);
        const int64_t least = rise.at(values.back());
        if (least == noValue) break;
        values.push_back(least);
    }
    FitRefusal refusal;
    refusal.acrossX = coordinates[0] % 2 == 0;
    const size_t count = w.screens.size();
    Makers makers;
    auto ownEnd = [&](int c, bool low) {
        std::vector<bool> m(count, request.kept[elementOf(c)]);
        for (size_t q = 0; q < count; ++q) {
            const ValueRange& r = w.places[q].onScreen[c];
            m[q] = m[q] || (w.drawn(q, c) && (low ? r.low == variables[c].low : r.high == variables[c].high));
        }
        return m;
    };
    makers.push_back(ownEnd(coordinates.front(), true));
    const size_t links = std::min(stop + 1, chain.size());
    for (size_t j = 0; j < links; ++j) {
        const Rise& rise = made.rises[chain[j]];
        const int64_t wanted = j + 1 < values.size() ? values[j + 1] : noValue;
        std::vector<bool> m(count, false);
        for (size_t q : made.at[chain[j]]) {
            m[q] = leastAt(w.spans[q], rise.from, rise.to, values[j], rangeOf(variables[rise.to])) == wanted;
        }
        // A rise that asks nothing past its coordinate's own low there.
        if (std::none_of(m.begin(), m.end(), [](bool b) { return b; })) {
            for (size_t q : made.at[chain[j]]) m[q] = true;
        }
        makers.push_back(m);
    }
    coordinates.resize(links + 1);
    makers.push_back(ownEnd(coordinates.back(), false));
    const std::optional<std::vector<size_t>> chosen = stop < chain.size() ? oneScreenFor(w, makers) : std::nullopt;
    if (!chosen) {
        refusal.reason = FitRefusal::Reason::noRoomTogether;
        for (int c : coordinates) refusal.members.push_back({elementOf(c), request.kept[elementOf(c)], ""});
        for (const std::vector<bool>& m : makers) {
            const size_t q = static_cast<size_t>(std::find(m.begin(), m.end(), true) - m.begin());
            const bool listed = std::any_of(refusal.screens.begin(), refusal.screens.end(),
                                            [&](Screen s) { return s == w.screens[q]; });
            if (!listed) refusal.screens.push_back(w.screens[q]);
        }
        return refusal;
    }
    // The pixels, measured afresh at the chosen screen: each coordinate at
    // the least value that follows the one before, wherever that is.
    const std::vector<size_t>& q = *chosen;
    const int first = coordinates.front(), last = coordinates.back();
    const size_t lastQ = request.kept[elementOf(last)] ? q[q.size() - 2] : q.back();
    const int64_t nearRef = request.kept[elementOf(first)] ? spanAt(w, q[1], first, values[0]).start : 0;
    int64_t value = values[0];
    for (size_t j = 0; j + 1 < coordinates.size(); ++j) {
        refusal.members.push_back(memberOf(w, request, coordinates[j], q[j + 1]));
        value = leastReaching(w, q[j + 1], coordinates[j + 1], spanAt(w, q[j + 1], coordinates[j], value).end);
    }
    refusal.members.push_back(memberOf(w, request, last, lastQ));
    const int64_t farRef = request.kept[elementOf(last)] ? spanAt(w, lastQ, last, coordinateOf(w.given, last)).end
                                                         : w.side(lastQ, last);
    refusal.needed = spanAt(w, lastQ, last, value).end - nearRef;
    refusal.room = farRef - nearRef;
    refusal.screens = {w.screens[lastQ]};
    return refusal;
}

// The element's box at q with its coordinates at these values, as watched.
Box watchedBox(const Watch& w, size_t q, int element, const std::vector<int32_t>& values) {
    const Span x = w.spans[q].at(2 * element, values[2 * element]);
    const Span y = w.spans[q].at(2 * element + 1, values[2 * element + 1]);
    return picture::boxBetween(x.start, y.start, x.end, y.end);
}

// Whether the checker, as the watch saw the boxes, finds no fault with the
// coordinate at `value`: within the screen, and over no other element at
// any screen and state (the panel over none).
bool cleanWith(const Watch& w, const std::vector<LadderVariable>& variables, std::vector<int32_t> values, int c,
               int32_t value) {
    if (value < variables[c].low || value > variables[c].high) return false;
    values[c] = value;
    const int element = elementOf(c);
    if (element == shadowPanel) return true;
    for (size_t q = 0; q < w.places.size(); ++q) {
        if (!w.drawn(q, c)) continue;
        const Box mine = watchedBox(w, q, element, values);
        for (int other = shadowPanel + 1; other < elementCount; ++other) {
            if (other == element || !w.drawn(q, 2 * other)) continue;
            if (!picture::common(mine, watchedBox(w, q, other, values)).empty()) return false;
        }
    }
    return true;
}

// The arrangement holds a pair to one side at each screen and state even
// where it is apart on another: a coordinate that the checker lets go
// nearer goes, one unit at a time, in the settings' order, until none can.
void settle(const Watch& w, const std::vector<LadderVariable>& variables, std::vector<int32_t>& values) {
    for (bool moved = true; moved;) {
        moved = false;
        for (int c = 0; c < layoutEntryCount; ++c) {
            const int32_t target = variables[c].target;
            if (values[c] == target) continue;
            const int32_t nearer = values[c] + (target > values[c] ? 1 : -1);
            if (!cleanWith(w, variables, values, c, nearer)) continue;
            values[c] = nearer;
            moved = true;
        }
    }
}

}  // namespace

int fitSteps(const FitRequest& request) {
    return 2 * static_cast<int>(request.screens.size() * checkedStates().size()) + layoutEntryCount;
}

FitOutcome fitLayout(const PluginInspection& plugin, const HudLayout& given, bool showTime, const FitRequest& request) {
    Watch w{plugin, given, showTime, {}, {}, {}, {}};
    int done = 0;
    auto stepDone = [&] {
        if (request.progress) request.progress(++done, fitSteps(request));
    };
    for (Screen screen : request.screens) {
        for (const GameState& state : checkedStates()) {
            w.screens.push_back(screen);
            w.states.push_back(&state);
            w.places.push_back(screenPlaces(plugin, given, showTime, screen, state));
            stepDone();
        }
    }
    const std::vector<LadderVariable> variables = variablesOf(w, request);
    int32_t first = farthestAnchor, last = -farthestAnchor;
    for (int c = 0; c < layoutEntryCount; ++c) {
        if (variables[c].low > variables[c].high) return {std::nullopt, loneRefusal(w, request, variables, c)};
        bool drawn = false;
        for (size_t q = 0; q < w.places.size(); ++q) drawn = drawn || w.drawn(q, c);
        if (!drawn) continue;
        first = std::min(first, variables[c].low);
        last = std::max(last, variables[c].high);
    }
    for (size_t q = 0; q < w.places.size(); ++q) {
        w.spans.push_back(watchedSpans(plugin, given, showTime, w.screens[q], *w.states[q], first, last));
        stepDone();
    }
    const Separations made = separations(w, variables);
    const Narrowed ranges = narrowed(variables, made.rises);
    if (ranges.empty >= 0) return {std::nullopt, chainRefusal(w, request, variables, made, ranges)};
    std::vector<int32_t> values = nearestValues(variables, made.rises, ranges);
    settle(w, variables, values);
    HudLayout fitted = given;
    for (int c = 0; c < layoutEntryCount; ++c) coordinateOf(fitted, c) = values[c];
    return {fitted, {}};
}

int stepBack(ElementFinder& finder, const HudLayout& layout, const HudLayout& given, bool showTime,
             const FitRequest& request) {
    const int watched = fitSteps(request) - layoutEntryCount;
    for (int c = 0; c < layoutEntryCount; ++c) {
        if (request.progress) request.progress(watched + c + 1, fitSteps(request));
        const int32_t at = coordinateOf(layout, c), wanted = coordinateOf(given, c);
        if (at == wanted) continue;
        HudLayout moved = layout;
        coordinateOf(moved, c) = at + (wanted > at ? 1 : -1);
        if (checkLayout(finder, moved, showTime, request.screens, checkedStates()).faults == 0) return c;
    }
    return -1;
}

}  // namespace check
