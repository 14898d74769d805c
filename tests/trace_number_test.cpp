// The trace's numbers: the shortest text that reads back, in the form
// std::to_chars gives, which the browser's C++ library lacks; so the trace
// prints them itself and must agree everywhere.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "sim/trace.h"

namespace {

template <typename T>
std::string reference(T v) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

template <typename T>
void expectLikeToChars(T v) {
    EXPECT_EQ(sim::number(v), reference(v)) << "bits of " << reference(v);
}

}  // namespace

TEST(TraceNumbers, WholeLargeTinyAndEdgeValuesPrintAsToCharsPrintsThem) {
    const double doubles[] = {0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 1e21, 1e22, 1e23, 123456789012345680000.0,
                              9007199254740993.0, 1e-5, 1e-7, 5e-324, 2.2250738585072014e-308,
                              std::numeric_limits<double>::max(), 2147483647.0, -2147483648.0, 1920.0 * 0.0015625};
    for (double v : doubles) expectLikeToChars(v);
    const float floats[] = {0.0f, -0.0f, 550.0f, 12.5f, 37.9f, 0.7f, 2000.0f * 0.025018763f, 1e10f, 3.4028235e38f,
                            1e-45f, 1.17549435e-38f, 16777217.0f, 100000000.0f, 1e21f};
    for (float v : floats) expectLikeToChars(v);
    EXPECT_EQ(sim::number(std::nan("")), "nan");
    EXPECT_EQ(sim::number(-std::numeric_limits<float>::infinity()), "-inf");
}

// Every power of two with its neighbours, and random bit patterns.
TEST(TraceNumbers, PowersOfTwoTheirNeighboursAndRandomBitsPrintAsToCharsPrintsThem) {
    for (int e = -1074; e <= 1023; ++e) {
        double v = std::ldexp(1.0, e);
        expectLikeToChars(v);
        expectLikeToChars(std::nextafter(v, 0.0));
        expectLikeToChars(std::nextafter(v, INFINITY));
    }
    for (int e = -149; e <= 127; ++e) {
        float v = std::ldexp(1.0f, e);
        expectLikeToChars(v);
        expectLikeToChars(std::nextafter(v, 0.0f));
        expectLikeToChars(std::nextafter(v, INFINITY));
    }
    std::mt19937_64 random(20261231);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) expectLikeToChars(d);
        uint32_t half = static_cast<uint32_t>(bits >> 32);
        float f;
        std::memcpy(&f, &half, sizeof f);
        if (std::isfinite(f)) expectLikeToChars(f);
    }
}
