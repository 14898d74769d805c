#include "huffman.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace picture {

namespace {

constexpr int mostSymbols = 286;
constexpr int longestCode = 15;
// Code lengths 0 to 15.
constexpr size_t lengthCount = 16;

struct Leaf {
    uint32_t frequency;
    int symbol;
};

}  // namespace

void huffmanLengths(const uint32_t* frequencies, int count, int limit, uint8_t* lengths) {
    std::array<Leaf, mostSymbols> leaves{};
    int used = 0;
    for (int s = 0; s < count; ++s) {
        lengths[s] = 0;
        if (frequencies[s] > 0) leaves[used++] = {frequencies[s], s};
    }
    for (int s = 0; used < 2 && s < count; ++s) {
        if (frequencies[s] == 0) leaves[used++] = {0, s};
    }
    std::sort(leaves.begin(), leaves.begin() + used, [](const Leaf& a, const Leaf& b) {
        return a.frequency != b.frequency ? a.frequency < b.frequency : a.symbol < b.symbol;
    });

    // The tree by two queues: the sorted leaves, and the inner nodes, which
    // are made in order of weight. A parent's index is above its children's.
    std::array<uint64_t, 2 * mostSymbols> weight{};
    std::array<int, 2 * mostSymbols> parent{};
    for (int i = 0; i < used; ++i) weight[i] = leaves[i].frequency;
    int leaf = 0, inner = used, made = used;
    const auto lightest = [&] {
        if (leaf < used && (inner >= made || weight[leaf] <= weight[inner])) return leaf++;
        return inner++;
    };
    while (made < 2 * used - 1) {
        const int a = lightest();
        const int b = lightest();
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = made;
        ++made;
    }
    std::array<int, 2 * mostSymbols> depth{};
    std::array<int, lengthCount> perLength{};
    for (int n = made - 2; n >= 0; --n) {
        depth[n] = depth[parent[n]] + 1;
        if (n < used) ++perLength[std::min(depth[n], limit)];
    }

    // Codes cut to the limit over-fill the code space; each step takes one
    // code off the longest length and splits a shorter one into two.
    uint32_t space = 0;
    for (int length = 1; length <= limit; ++length) space += static_cast<uint32_t>(perLength[length]) << (limit - length);
    for (; space > (1u << limit); --space) {
        --perLength[limit];
        for (int length = limit - 1; length > 0; --length) {
            if (perLength[length] > 0) {
                --perLength[length];
                perLength[length + 1] += 2;
                break;
            }
        }
    }

    // The longest codes to the rarest symbols.
    int next = 0;
    for (int length = limit; length > 0; --length) {
        for (int k = 0; k < perLength[length]; ++k) lengths[leaves[next++].symbol] = static_cast<uint8_t>(length);
    }
}

void canonicalCodes(const uint8_t* lengths, int count, uint16_t* codes) {
    std::array<uint32_t, lengthCount> perLength{};
    for (int s = 0; s < count; ++s) ++perLength[lengths[s]];
    perLength[0] = 0;
    std::array<uint32_t, lengthCount> nextCode{};
    uint32_t code = 0;
    for (int length = 1; length <= longestCode; ++length) {
        code = (code + perLength[length - 1]) << 1;
        nextCode[length] = code;
    }
    for (int s = 0; s < count; ++s) {
        const int length = lengths[s];
        uint32_t bits = length > 0 ? nextCode[length]++ : 0;
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i, bits >>= 1) reversed = (reversed << 1) | (bits & 1);
        codes[s] = static_cast<uint16_t>(reversed);
    }
}

}  // namespace picture
