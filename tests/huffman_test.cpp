// The deflate encoder's Huffman codes: never longer than the limit, always
// complete (a decoder may refuse an incomplete code), the rarer symbol never
// the shorter code, and as short as Huffman's own where the limit allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/huffman.h"

namespace {

std::vector<uint32_t> fibonacciCounts(int count) {
    std::vector<uint32_t> f(static_cast<size_t>(count), 1);
    for (size_t i = 2; i < f.size(); ++i) f[i] = f[i - 1] + f[i - 2];
    return f;
}

// The code space the lengths fill, in units of 2^-limit: 2^limit when complete.
uint64_t filledSpace(const std::vector<uint8_t>& lengths, int limit) {
    uint64_t space = 0;
    for (uint8_t length : lengths) {
        if (length > 0) space += uint64_t{1} << (limit - length);
    }
    return space;
}

uint64_t codedSize(const std::vector<uint32_t>& counts, const std::vector<uint8_t>& lengths) {
    uint64_t bits = 0;
    for (size_t s = 0; s < counts.size(); ++s) bits += uint64_t{counts[s]} * lengths[s];
    return bits;
}

}  // namespace

TEST(HuffmanLengths, StayWithinTheLimitCompleteAndOrderedByFrequency) {
    std::vector<uint32_t> sparse(286, 0);
    sparse[65] = 9;
    sparse[256] = 1;
    sparse[285] = 4000;
    // Fibonacci counts over again, 1 to 1346269.
    std::vector<uint32_t> literals(286);
    const std::vector<uint32_t> fibonacci = fibonacciCounts(31);
    for (size_t s = 0; s < literals.size(); ++s) literals[s] = fibonacci[s % fibonacci.size()];
    std::vector<uint32_t> skewedLengthCodes(19, 0);
    for (size_t s = 0; s < skewedLengthCodes.size(); ++s) skewedLengthCodes[s] = 1u << s;
    const struct {
        std::string name;
        std::vector<uint32_t> counts;
        int limit;
    } cases[] = {
        // Unlimited, the rarest of 30 Fibonacci counts would take 29 bits.
        {"30 Fibonacci counts under 15 bits", fibonacciCounts(30), 15},
        {"all 286 literal and length symbols", literals, 15},
        {"19 length code counts doubling, under 7 bits", skewedLengthCodes, 7},
        {"three used of 286", sparse, 15},
        {"every symbol equally often", std::vector<uint32_t>(286, 7), 15},
        {"counts near the 32-bit limit", std::vector<uint32_t>(30, 0xFFFFFFF0u), 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> lengths(c.counts.size(), 99);
        picture::huffmanLengths(c.counts.data(), static_cast<int>(c.counts.size()), c.limit, lengths.data());
        EXPECT_LE(*std::max_element(lengths.begin(), lengths.end()), c.limit);
        EXPECT_EQ(filledSpace(lengths, c.limit), uint64_t{1} << c.limit) << "a complete code";
        for (size_t a = 0; a < c.counts.size(); ++a) {
            EXPECT_EQ(lengths[a] == 0, c.counts[a] == 0) << "symbol " << a;
            for (size_t b = 0; b < c.counts.size(); ++b) {
                if (c.counts[a] > 0 && c.counts[a] < c.counts[b]) {
                    ASSERT_GE(lengths[a], lengths[b]) << "symbols " << a << " and " << b;
                }
            }
        }
    }
}

// Where the limit does not bind, the lengths are Huffman's: the cost is the
// known optimum.
TEST(HuffmanLengths, AreOptimalWhereTheLimitDoesNotBind) {
    const struct {
        std::vector<uint32_t> counts;
        uint64_t optimalBits;
    } cases[] = {
        {{1, 1, 2, 3, 5}, 1 * 4 + 1 * 4 + 2 * 3 + 3 * 2 + 5 * 1},
        {{10, 10, 10, 10}, 80},
        {{5, 0, 0, 9, 12, 13, 16, 45}, 5 * 4 + 9 * 4 + 12 * 3 + 13 * 3 + 16 * 3 + 45 * 1},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> lengths(c.counts.size());
        picture::huffmanLengths(c.counts.data(), static_cast<int>(c.counts.size()), 15, lengths.data());
        EXPECT_EQ(codedSize(c.counts, lengths), c.optimalBits);
    }
}

// A code needs two symbols for every decoder to take it: the lowest
// numbered unused ones join.
TEST(HuffmanLengths, GiveAtLeastTwoCodes) {
    const struct {
        std::vector<uint32_t> counts;
        std::vector<uint8_t> lengths;
    } cases[] = {
        {{0, 0, 0, 0}, {1, 1, 0, 0}},
        {{0, 0, 7, 0}, {1, 0, 1, 0}},
        {{3, 0, 0, 0}, {1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> lengths(c.counts.size());
        picture::huffmanLengths(c.counts.data(), static_cast<int>(c.counts.size()), 15, lengths.data());
        EXPECT_EQ(lengths, c.lengths);
    }
}

// RFC 1951's own example (3.2.2), each code written bit-reversed.
TEST(CanonicalCodes, AreDeflatesForTheLengths) {
    const uint8_t lengths[] = {3, 3, 3, 3, 3, 2, 4, 4};
    const uint16_t codes[] = {0b010, 0b011, 0b100, 0b101, 0b110, 0b00, 0b1110, 0b1111};
    uint16_t made[8] = {};
    picture::canonicalCodes(lengths, 8, made);
    for (int s = 0; s < 8; ++s) {
        uint16_t reversed = 0;
        for (int i = 0; i < lengths[s]; ++i) reversed = static_cast<uint16_t>(reversed << 1 | ((made[s] >> i) & 1));
        EXPECT_EQ(reversed, codes[s]) << "symbol " << s;
    }
}
