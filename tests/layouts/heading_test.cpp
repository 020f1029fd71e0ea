// Heading: the compass classes, turning with wrap-around both ways, and headings at rest.
#include "layouts/heading.h"

#include <gtest/gtest.h>

namespace zimbrook {
namespace {

TEST(Heading, ClassesCoverTheCompassAndNothingAtRest) {
    for (int h = -1; h <= 9; ++h) {
        const Heading heading{h};
        const bool compass = h >= 1 && h <= 8;
        EXPECT_EQ(heading.isCompass(), compass) << h;
        EXPECT_EQ(heading.isAxial(), compass && h % 2 == 1) << h;
        EXPECT_EQ(heading.isDiagonal(), compass && h % 2 == 0) << h;
    }
}

TEST(Heading, TurnsWrapRoundTheCompass) {
    struct Case {
        int from, eighths, want;
    };
    const Case cases[] = {
        {Heading::east, 1, Heading::southEast},  {Heading::northEast, 1, Heading::east},
        {Heading::east, -1, Heading::northEast}, {Heading::north, 8, Heading::north},
        {Heading::west, 7, Heading::southWest},  {Heading::south, -10, Heading::east},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Heading{c.from}.turned(c.eighths), c.want) << c.from << " by " << c.eighths;
    const int opposite[][2] = {{1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 1}, {6, 2}, {7, 3}, {8, 4}};
    for (const auto& [from, want] : opposite) EXPECT_EQ(Heading{from}.reversed(), want) << from;
}

TEST(Heading, AtRestNeitherTurnsNorReverses) {
    for (int h : {Heading::parked, Heading::stopped}) {
        EXPECT_EQ(Heading{h}.turned(3), h);
        EXPECT_EQ(Heading{h}.reversed(), h);
    }
}

}  // namespace
}  // namespace zimbrook
