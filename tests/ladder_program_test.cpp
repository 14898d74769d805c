// The fit's integer program against every assignment of small programs:
// the ranges narrowed lose no solution, an empty one is explained by a
// chain of rises, and the values found are the nearest, of those the
// most even, and the least of those that still tie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "check/ladder_program.h"
#include "check/min_cut.h"

namespace {

using check::LadderVariable;
using check::Rise;

// x[to] >= f(x[from]) over from's range; f must not fall.
Rise riseOf(const std::vector<LadderVariable>& variables, int from, int to, const std::function<int64_t(int32_t)>& f) {
    Rise rise{from, to, variables[from].low, {}};
    for (int32_t v = variables[from].low; v <= variables[from].high; ++v) rise.least.push_back(f(v));
    return rise;
}

struct Program {
    std::string what;
    std::vector<LadderVariable> variables;
    std::vector<Rise> rises;
};

// Every assignment that meets the rises, by counting through them all.
std::vector<std::vector<int32_t>> solutionsOf(const Program& p) {
    std::vector<std::vector<int32_t>> all;
    std::vector<int32_t> x;
    for (const LadderVariable& v : p.variables) x.push_back(v.low);
    for (;;) {
        bool meets = true;
        for (const Rise& r : p.rises) meets = meets && x[r.to] >= r.at(x[r.from]);
        if (meets) all.push_back(x);
        size_t i = 0;
        for (; i < x.size() && x[i] == p.variables[i].high; ++i) x[i] = p.variables[i].low;
        if (i == x.size()) return all;
        ++x[i];
    }
}

// The distance from the targets, then the sum of its squares.
std::pair<int64_t, int64_t> distanceOf(const Program& p, const std::vector<int32_t>& x) {
    int64_t sum = 0, squares = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const int64_t d = std::abs(int64_t{x[i]} - p.variables[i].target);
        sum += d;
        squares += d * d;
    }
    return {sum, squares};
}

// The programs written out: pushed apart, a chain too long, one that
// needs a cycle's single point, ties between two movers, a value of one
// variable that no value of the other allows.
std::vector<Program> writtenPrograms() {
    std::vector<Program> programs;
    {
        Program p{"two pushed apart", {{0, 9, 4}, {0, 9, 5}}, {}};
        p.rises.push_back(riseOf(p.variables, 0, 1, [](int32_t v) { return v + 3; }));
        programs.push_back(p);
    }
    {
        Program p{"a chain longer than the room", {{0, 9, 2}, {0, 9, 4}, {0, 9, 6}}, {}};
        p.rises.push_back(riseOf(p.variables, 0, 1, [](int32_t v) { return v + 5; }));
        p.rises.push_back(riseOf(p.variables, 1, 2, [](int32_t v) { return v + 5; }));
        programs.push_back(p);
    }
    {
        Program p{"a cycle that holds where both are equal", {{0, 9, 1}, {0, 9, 8}}, {}};
        p.rises.push_back(riseOf(p.variables, 0, 1, [](int32_t v) { return v; }));
        p.rises.push_back(riseOf(p.variables, 1, 0, [](int32_t v) { return v; }));
        programs.push_back(p);
    }
    {
        Program p{"ties: both move, as evenly as they can", {{0, 20, 10}, {0, 20, 10}}, {}};
        p.rises.push_back(riseOf(p.variables, 0, 1, [](int32_t v) { return v + 4; }));
        programs.push_back(p);
    }
    {
        Program p{"ties that evenness leaves: the least values", {{0, 20, 10}, {0, 20, 10}}, {}};
        p.rises.push_back(riseOf(p.variables, 0, 1, [](int32_t v) { return v + 3; }));
        programs.push_back(p);
    }
    {
        Program p{"values of from that nothing allows", {{0, 9, 9}, {0, 5, 3}}, {}};
        p.rises.push_back(riseOf(p.variables, 0, 1, [](int32_t v) { return v < 4 ? v : INT64_MAX; }));
        programs.push_back(p);
    }
    {
        Program p{"a fixed variable at its target", {{3, 3, 3}, {0, 9, 2}, {0, 9, 9}}, {}};
        p.rises.push_back(riseOf(p.variables, 0, 1, [](int32_t v) { return v + 2; }));
        p.rises.push_back(riseOf(p.variables, 2, 1, [](int32_t v) { return v / 2; }));
        programs.push_back(p);
    }
    return programs;
}

// Programs of three or four variables with steps, from a fixed sequence.
std::vector<Program> madePrograms() {
    uint32_t seed = 12345;
    auto next = [&](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    std::vector<Program> programs;
    for (int n = 0; n < 300; ++n) {
        Program p{"made program " + std::to_string(n), {}, {}};
        const int count = 3 + static_cast<int>(next(2));
        for (int v = 0; v < count; ++v) {
            int32_t low = static_cast<int32_t>(next(4)) - 2;
            int32_t high = low + static_cast<int32_t>(next(7));
            p.variables.push_back({low, high, static_cast<int32_t>(next(12)) - 3});
        }
        const int rises = static_cast<int>(next(5));
        for (int r = 0; r < rises; ++r) {
            int from = static_cast<int>(next(count)), to = static_cast<int>(next(count));
            if (from == to) continue;
            const int64_t offset = static_cast<int64_t>(next(5)) - 1;
            const int64_t step = 1 + next(3);
            p.rises.push_back(riseOf(p.variables, from, to, [=](int32_t v) { return offset + (v * step) / 2; }));
        }
        programs.push_back(p);
    }
    return programs;
}

TEST(LadderProgram, FindsTheNearestSolutionOrExplainsWhyThereIsNone) {
    std::vector<Program> programs = writtenPrograms();
    for (const Program& p : madePrograms()) programs.push_back(p);
    int solved = 0, refused = 0;
    for (const Program& p : programs) {
        SCOPED_TRACE(p.what);
        const std::vector<std::vector<int32_t>> all = solutionsOf(p);
        const check::Narrowed ranges = check::narrowed(p.variables, p.rises);
        ASSERT_EQ(ranges.empty >= 0, all.empty());
        if (all.empty()) {
            ++refused;
            // A chain from one variable's own low to another's own high.
            const std::vector<int> chain = check::emptyingChain(ranges, p.rises);
            if (chain.empty()) {
                EXPECT_EQ(ranges.lowBy[ranges.empty], -1);
                EXPECT_EQ(ranges.highBy[ranges.empty], -1);
                continue;
            }
            // Each end is a variable's own, or one the chain came round to.
            std::vector<int> passed;
            for (int r : chain) passed.push_back(p.rises[r].to);
            const int first = p.rises[chain.front()].from, last = p.rises[chain.back()].to;
            const bool cameRound = std::count(passed.begin(), passed.end(), first) > 0 ||
                                   std::count(passed.begin(), passed.end() - 1, last) > 0 || first == last;
            EXPECT_TRUE((ranges.lowBy[first] == -1 && ranges.highBy[last] == -1) || cameRound);
            for (size_t i = 1; i < chain.size(); ++i) EXPECT_EQ(p.rises[chain[i - 1]].to, p.rises[chain[i]].from);
            EXPECT_TRUE(std::count(passed.begin(), passed.end(), ranges.empty) > 0 || first == ranges.empty);
            continue;
        }
        ++solved;
        std::pair<int64_t, int64_t> best{INT64_MAX, INT64_MAX};
        for (const auto& x : all) {
            best = std::min(best, distanceOf(p, x));
            for (size_t v = 0; v < x.size(); ++v) {
                EXPECT_GE(x[v], ranges.low[v]);
                EXPECT_LE(x[v], ranges.high[v]);
            }
        }
        std::vector<int32_t> least(p.variables.size(), INT32_MAX);
        for (const auto& x : all) {
            if (distanceOf(p, x) != best) continue;
            for (size_t v = 0; v < x.size(); ++v) least[v] = std::min(least[v], x[v]);
        }
        EXPECT_EQ(check::nearestValues(p.variables, p.rises, ranges), least);
    }
    // The made programs hold both kinds.
    EXPECT_GT(solved, 100);
    EXPECT_GT(refused, 20);
}

TEST(LadderProgram, TheWrittenProgramsGiveTheirKnownAnswers) {
    struct Known {
        const char* what;
        std::vector<int32_t> values;  // empty: no solution
    };
    const Known known[] = {
        {"two pushed apart", {3, 6}},
        {"a chain longer than the room", {}},
        {"a cycle that holds where both are equal", {4, 4}},
        {"ties: both move, as evenly as they can", {8, 12}},
        {"ties that evenness leaves: the least values", {8, 11}},
        {"values of from that nothing allows", {3, 3}},
        {"a fixed variable at its target", {3, 5, 9}},
    };
    std::vector<Program> programs = writtenPrograms();
    ASSERT_EQ(programs.size(), std::size(known));
    for (size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(known[i].what);
        EXPECT_EQ(programs[i].what, known[i].what);
        const check::Narrowed ranges = check::narrowed(programs[i].variables, programs[i].rises);
        if (known[i].values.empty()) {
            EXPECT_GE(ranges.empty, 0);
            continue;
        }
        ASSERT_EQ(ranges.empty, -1);
        EXPECT_EQ(check::nearestValues(programs[i].variables, programs[i].rises, ranges), known[i].values);
    }
}

// Networks of a source (0) and a sink (the last node): where minimum cuts
// tie, the side found is the one inside all of them.
TEST(FlowNetwork, GivesTheLeastSourceSideOfTheMinimumCuts) {
    struct Arc {
        int from, to;
        int64_t capacity;
    };
    struct Case {
        const char* what;
        int nodes;
        std::vector<Arc> arcs;
        std::vector<bool> side;
    };
    const Case cases[] = {
        {"a path whose arcs all cost the same", 4, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}}, {true, false, false, false}},
        {"the sink's arc the cheapest", 4, {{0, 1, 3}, {1, 2, 3}, {2, 3, 1}}, {true, true, true, false}},
        {"two ways, each cut where it is cheapest", 4, {{0, 1, 3}, {1, 3, 1}, {0, 2, 1}, {2, 3, 5}},
         {true, true, false, false}},
        {"an unbounded arc is never cut", 4,
         {{0, 1, 2}, {1, 2, check::FlowNetwork::unbounded}, {2, 3, 5}, {1, 3, 1}}, {true, false, false, false}},
        {"flow sent back along an arc to reach the sink", 6,
         {{0, 1, 1}, {0, 2, 1}, {1, 3, 1}, {2, 3, 1}, {1, 4, 1}, {3, 5, 1}, {4, 5, 1}}, {true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        check::FlowNetwork network(c.nodes);
        for (const Arc& arc : c.arcs) network.addArc(arc.from, arc.to, arc.capacity);
        EXPECT_EQ(network.leastSourceSide(0, c.nodes - 1), c.side);
    }
}

}  // namespace
