// An integer program whose every constraint says that one variable is at
// least a non-decreasing function of another (a rise), with bounds, and
// whose cost is the sum of each variable's distance from its target. Its
// ranges are narrowed with what narrowed them, and its nearest values are
// found exactly by a minimum cut on the variables' ladders of values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace check {

struct LadderVariable {
    int32_t low = 0;
    int32_t high = 0;
    int32_t target = 0;
};

// For x[from] = first + i, x[to] must be at least least[i]. The table
// covers from's whole range and never falls; a value past to's range means
// that that value of from is impossible.
struct Rise {
    int from = 0;
    int to = 0;
    int32_t first = 0;
    std::vector<int64_t> least;
    int64_t at(int64_t value) const { return least[static_cast<size_t>(value - first)]; }
};

// The ranges once every rise has narrowed them, to a fixed point: a low
// raised to what a rise from another's low asks, a high lowered to the last
// value whose rise stays within the other's high. Only values no solution
// can take are taken out.
struct Narrowed {
    std::vector<int64_t> low;
    std::vector<int64_t> high;
    // The rise that last moved each end; -1 where it is the variable's own.
    std::vector<int> lowBy;
    std::vector<int> highBy;
    // The first variable left with no value, or -1.
    int empty = -1;
};
Narrowed narrowed(const std::vector<LadderVariable>& variables, const std::vector<Rise>& rises);

// Why `empty` has no value: the rises, in order, from a variable whose own
// low starts the chain, through `empty`, to one whose own high ends it.
// Each rise's `to` is the next one's `from`.
std::vector<int> emptyingChain(const Narrowed& ranges, const std::vector<Rise>& rises);

// The values of least total distance from the targets that meet every
// rise, within ranges narrowed with no variable empty; of those, the ones
// of the least sum of squared distances; and where several still tie,
// each value is the least any of them has (they form a lattice).
std::vector<int32_t> nearestValues(const std::vector<LadderVariable>& variables, const std::vector<Rise>& rises,
                                   const Narrowed& ranges);

}  // namespace check
