// Heading: the compass classes, turning with wrap-around both ways, and headings at rest.
#include "layouts/heading.h"

#include <gtest/gtest.h>

namespace zimbrook {
namespace {

// The numbers run from below to above the compass range. Odd headings are axial and even ones
// diagonal, but the range test must come first: by parity alone 9 would pass as axial and 0 as
// diagonal.
TEST(Heading, ClassesCoverTheCompassAndNothingAtRest) {
    for (int h = -1; h <= 9; ++h) {
        const Heading heading = Heading::fromNumber(h);
        const bool compass = h >= 1 && h <= 8;
        EXPECT_EQ(heading.isCompass(), compass) << h;
        EXPECT_EQ(heading.isAxial(), compass && h % 2 == 1) << h;
        EXPECT_EQ(heading.isDiagonal(), compass && h % 2 == 0) << h;
    }
}

// Positive eighths turn clockwise. South is 3, and 3 - 10 = -7 wraps to 1, east; west is 5, and 5
// + 7 = 12 wraps to 4. Remainders of negative numbers are negative in C++, so left turns need
// their own cases.
TEST(Heading, TurnsWrapRoundTheCompass) {
    struct Case {
        Heading from;
        int eighths;
        Heading want;
    };
    const Case cases[] = {
        {Heading::east, 1, Heading::southEast},  {Heading::northEast, 1, Heading::east},
        {Heading::east, -1, Heading::northEast}, {Heading::north, 8, Heading::north},
        {Heading::west, 7, Heading::southWest},  {Heading::south, -10, Heading::east},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from.turned(c.eighths), c.want) << c.from.number() << " by " << c.eighths;
    using H = Heading;
    const Heading opposite[][2] = {{H::east, H::west},   {H::southEast, H::northWest},
                                   {H::south, H::north}, {H::southWest, H::northEast},
                                   {H::west, H::east},   {H::northWest, H::southEast},
                                   {H::north, H::south}, {H::northEast, H::southWest}};
    for (const auto& [from, want] : opposite) EXPECT_EQ(from.reversed(), want) << from.number();
}

// Wrapping the number of a heading at rest would turn it into a compass heading and set a parked
// train moving.
TEST(Heading, AtRestNeitherTurnsNorReverses) {
    for (const Heading h : {Heading::parked, Heading::stopped}) {
        EXPECT_EQ(h.turned(3), h);
        EXPECT_EQ(h.reversed(), h);
    }
}

}  // namespace
}  // namespace zimbrook
