// The one rectangle type: joining and cutting boxes where their edges lie
// far beyond the int range, and where they only touch.
#include <gtest/gtest.h>

#include <climits>

#include "picture/box.h"

TEST(Box, JoinsAndCutsWithoutOverflowing) {
    struct Case {
        const char* what;
        picture::Box a, b, joined, common;
    };
    const Case cases[] = {
        {"apart", {0, 0, 10, 10}, {20, 5, 5, 5}, {0, 0, 25, 10}, {}},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 10, 10}, {0, 0, 20, 10}, {}},
        {"one inside the other", {0, 0, 100, 50}, {10, 10, 5, 5}, {0, 0, 100, 50}, {10, 10, 5, 5}},
        {"an empty one adds nothing", {3, 4, 5, 6}, {-100, -100, 0, 7}, {3, 4, 5, 6}, {}},
        {"ending past the int range", {INT_MAX - 5, 0, 100, 10}, {0, 0, 10, 10}, {0, 0, INT_MAX, 10}, {}},
        {"from far left to far right", {INT_MIN, 0, 10, 1}, {INT_MAX - 1, 0, 1, 1}, {INT_MIN, 0, INT_MAX, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(picture::joined(c.a, c.b), c.joined);
        EXPECT_EQ(picture::joined(c.b, c.a), c.joined);
        EXPECT_EQ(picture::common(c.a, c.b), c.common);
        EXPECT_TRUE(picture::common(c.a, c.b).empty() == c.common.empty());
    }
}
