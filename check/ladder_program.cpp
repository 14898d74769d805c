#include "check/ladder_program.h"

#include <algorithm>
#include <stdexcept>

#include "check/min_cut.h"

namespace check {

namespace {

// What x >= value costs over x >= value - 1: the distance times
// `evenness`, more than any sum of squares, and the distance squared.
int64_t nodeWeight(int64_t value, int64_t target, int64_t evenness) {
    const int64_t distance = value > target ? evenness : -evenness;
    return distance + 2 * (value - target) - 1;
}

// A network of this many nodes can be weighed in 64 bits: the squares add
// up to less than its square, and a cut to less than its cube.
constexpr int64_t mostNodes = int64_t{1} << 20;

}  // namespace

Narrowed narrowed(const std::vector<LadderVariable>& variables, const std::vector<Rise>& rises) {
    Narrowed ranges;
    for (const LadderVariable& v : variables) {
        ranges.low.push_back(v.low);
        ranges.high.push_back(v.high);
    }
    ranges.lowBy.assign(variables.size(), -1);
    ranges.highBy.assign(variables.size(), -1);
    auto emptied = [&](int v) { return ranges.low[v] > ranges.high[v]; };
    for (size_t v = 0; v < variables.size(); ++v) {
        if (emptied(static_cast<int>(v))) {
            ranges.empty = static_cast<int>(v);
            return ranges;
        }
    }
    // Each pass that changes anything takes a value out of a range, so the
    // passes end.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t r = 0; r < rises.size(); ++r) {
            const Rise& rise = rises[r];
            const int64_t least = rise.at(ranges.low[rise.from]);
            if (least > ranges.low[rise.to]) {
                ranges.low[rise.to] = least;
                ranges.lowBy[rise.to] = static_cast<int>(r);
                changed = true;
                if (emptied(rise.to)) {
                    ranges.empty = rise.to;
                    return ranges;
                }
            }
            int64_t& high = ranges.high[rise.from];
            if (rise.at(high) <= ranges.high[rise.to]) continue;
            while (high >= ranges.low[rise.from] && rise.at(high) > ranges.high[rise.to]) --high;
            ranges.highBy[rise.from] = static_cast<int>(r);
            changed = true;
            if (emptied(rise.from)) {
                ranges.empty = rise.from;
                return ranges;
            }
        }
    }
    return ranges;
}

std::vector<int> emptyingChain(const Narrowed& ranges, const std::vector<Rise>& rises) {
    std::vector<int> below;
    // A chain ends where a variable comes round again: its rises then
    // narrowed one another.
    std::vector<bool> seen(ranges.low.size(), false);
    seen[ranges.empty] = true;
    for (int v = ranges.empty; ranges.lowBy[v] >= 0;) {
        below.push_back(ranges.lowBy[v]);
        v = rises[ranges.lowBy[v]].from;
        if (seen[v]) break;
        seen[v] = true;
    }
    std::vector<int> chain(below.rbegin(), below.rend());
    for (int v = ranges.empty; ranges.highBy[v] >= 0;) {
        chain.push_back(ranges.highBy[v]);
        v = rises[ranges.highBy[v]].to;
        if (seen[v]) break;
        seen[v] = true;
    }
    return chain;
}

// A closure of the ladders' nodes, one node "x[v] >= k" for each value k of
// v above its low, is a solution: a node's arcs lead to what it implies
// (the value below; the least value a rise asks of another), and a set
// that holds every node its members lead to gives every variable a least
// value and meets every rise. Each node weighs what reaching its value
// costs over the value below it, so that the lightest closure is the
// nearest solution, of the nearest the one whose movements are the most
// even; it is the source side of a minimum cut (Picard).
std::vector<int32_t> nearestValues(const std::vector<LadderVariable>& variables, const std::vector<Rise>& rises,
                                   const Narrowed& ranges) {
    std::vector<int> firstNode;
    int nodes = 0;
    for (size_t v = 0; v < variables.size(); ++v) {
        firstNode.push_back(nodes);
        nodes += static_cast<int>(ranges.high[v] - ranges.low[v]);
    }
    if (nodes >= mostNodes) throw std::length_error("the fit's program has too many values to weigh");
    int64_t evenness = 1;
    for (size_t v = 0; v < variables.size(); ++v) {
        const int64_t size = ranges.high[v] - ranges.low[v] + 1;
        evenness += size * size;
    }
    auto node = [&](int v, int64_t value) { return firstNode[v] + static_cast<int>(value - ranges.low[v]) - 1; };
    const int source = nodes, sink = nodes + 1;
    FlowNetwork network(nodes + 2);
    for (size_t i = 0; i < variables.size(); ++i) {
        const int v = static_cast<int>(i);
        for (int64_t value = ranges.low[v] + 1; value <= ranges.high[v]; ++value) {
            if (value > ranges.low[v] + 1) network.addArc(node(v, value), node(v, value - 1), FlowNetwork::unbounded);
            const int64_t weight = nodeWeight(value, variables[v].target, evenness);
            if (weight > 0) network.addArc(node(v, value), sink, weight);
            else network.addArc(source, node(v, value), -weight);
        }
    }
    for (const Rise& rise : rises) {
        // The value below implies the least values it asks already.
        int64_t implied = std::max(rise.at(ranges.low[rise.from]), ranges.low[rise.to]);
        for (int64_t value = ranges.low[rise.from] + 1; value <= ranges.high[rise.from]; ++value) {
            const int64_t least = rise.at(value);
            if (least <= implied) continue;
            network.addArc(node(rise.from, value), node(rise.to, least), FlowNetwork::unbounded);
            implied = least;
        }
    }
    const std::vector<bool> side = network.leastSourceSide(source, sink);
    std::vector<int32_t> values;
    for (size_t i = 0; i < variables.size(); ++i) {
        const int v = static_cast<int>(i);
        int64_t value = ranges.low[v];
        while (value < ranges.high[v] && side[node(v, value + 1)]) ++value;
        values.push_back(static_cast<int32_t>(value));
    }
    return values;
}

}  // namespace check
