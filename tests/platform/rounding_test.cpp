// Inline rounding against the maths library's, on the cases where a hand-made one goes wrong.
#include "platform/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zimbrook {
namespace {

// Runs the inline rounding functions and their standard counterparts over the same values and
// requires equal results, first for doubles, then for floats. Signs are compared separately
// because -0.0 equals 0.0.
TEST(Rounding, AgreesWithTheMathsLibraryOnHalvesEdgesAndSpecials) {
    // 0.49999999999999994 is the largest double below one half; adding 0.5 gives exactly 1.0, so
    // floor(x + 0.5) would return 1 instead of 0. Above 2^52 doubles have no fraction, and adding
    // 0.5 to 2^52 + 1 would move it to 2^52 + 2.
    const double cases[] = {0.0,
                            -0.0,
                            0.3,
                            -0.3,
                            0.5,
                            -0.5,
                            1.5,
                            -1.5,
                            2.5,
                            -2.5,
                            2.4999,
                            -2.4999,
                            0.49999999999999994,
                            -0.49999999999999994,
                            4503599627370495.5,
                            -4503599627370495.5,
                            0x1p52 + 1,
                            -0x1p52 - 1,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (const double x : cases) {
        const double want = std::round(x);
        const double got = roundHalfAway(x);
        EXPECT_EQ(got, want) << x;
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << x;
        // 1e300 and the infinities fit no long, so std::lround has no defined answer to compare
        // with.
        if (std::abs(x) < 1e18) {
            EXPECT_EQ(roundToLong(x), std::lround(x)) << x;
        }
    }
    // NaN equals nothing, itself included, so it cannot go through the table.
    EXPECT_TRUE(std::isnan(roundHalfAway(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Rounding, SinglePrecisionAgreesToo) {
    // 8388607.5 is 2^23 - 0.5, the largest float with a fraction.
    const float cases[] = {0.5f,       -0.5f,       32766.5f,    -32767.5f, 0.49999997f,
                           8388607.5f, -8388607.5f, 16777215.0f, 3e38f,     -0.2f};
    for (const float x : cases) {
        EXPECT_EQ(roundHalfAway(x), std::round(x)) << x;
        EXPECT_EQ(std::signbit(roundHalfAway(x)), std::signbit(std::round(x))) << x;
        // Below 2^31, so the result fits even a 32-bit long.
        if (std::abs(x) < 1e9f) {
            EXPECT_EQ(roundToLong(x), std::lroundf(x)) << x;
        }
    }
}

}  // namespace
}  // namespace zimbrook
