// The edge wrap, placing trains, and the cars and trail following the locomotive.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace zimbrook::testing {
namespace {

using namespace zimbrook::testing::compass;

TEST(WrapPosition, EdgesGoToTheOppositeEdgeCellNotModular) {
    struct Case {
        int row, col, wantRow, wantCol;
    };
    const Case cases[] = {
        {5, -3, 5, 79},   {30, 10, 1, 10}, {0, 0, 23, 79},   {24, 80, 1, 1},
        {23, 79, 23, 79}, {1, 1, 1, 1},    {12, 160, 12, 1},
    };
    EngineGame g;
    for (const Case& c : cases) {
        g.mover(2).nextRow = c.row;
        g.mover(2).nextCol = c.col;
        wrapPosition(g.mover(2));
        EXPECT_EQ(g.mover(2).nextRow, c.wantRow) << c.row << "," << c.col;
        EXPECT_EQ(g.mover(2).nextCol, c.wantCol) << c.row << "," << c.col;
    }
}

TEST(PlaceTrain, SevenCarsStandAtRowOneBehindTheLocomotive) {
    EngineGame g;
    g.setCars(2, "1234567");
    lineUpCars(g.game.movers, g.game.roster, 2);
    placeTrain(g.game, g.game.movers, g.game.roster, 2);
    EXPECT_EQ(g.mover(2).headCellRow, 1);
    EXPECT_EQ(g.mover(2).headCellCol, 8);
    EXPECT_EQ(g.mover(2).headCol, 8);
    EXPECT_EQ(g.mover(2).heading, E);
    EXPECT_TRUE(g.mover(2).launched);
    EXPECT_EQ(g.shown(1, 8), 16);
    EXPECT_EQ(g.row(1, 1, 7), "7654321");
    for (int c = 1; c <= 8; ++c) EXPECT_TRUE(g.inTrainColours(1, c, 2)) << c;
    EXPECT_EQ(g.console.foreground(), trackFg);
    EXPECT_EQ(g.console.background(), trackBg);
}

TEST(PlaceTrain, FewerCarsLeaveTheUnusedSlotsOffTheLayout) {
    EngineGame g;
    g.setCars(1, "xy");
    lineUpCars(g.game.movers, g.game.roster, 1);
    EXPECT_EQ(g.car(1, 1).col, 2);
    EXPECT_EQ(g.car(1, 2).col, 1);
    EXPECT_EQ(g.car(1, 3).col, 0);
    EXPECT_EQ(g.car(1, 7).col, -4);
    placeTrain(g.game, g.game.movers, g.game.roster, 1);
    EXPECT_EQ(g.row(1, 1, 3), "yx►");
}

TEST(AdvanceCars, ThreeCarsFollowAlongARowAndTheLastCellIsRedrawn) {
    EngineGame g;
    g.picture({"═══════════════"}, 5, 1);
    g.game.layout.setCode(5, 7, 37);  // the code under the last car's cell, to see it redrawn
    g.placeAt(1, 5, 10, E);
    g.mover(1).trailCodes[4] = 37;
    g.step(1);
    EXPECT_EQ(g.mover(1).headCol, 11);
    EXPECT_EQ(g.shown(5, 11), 16);
    EXPECT_EQ((CarCell{5, 10, E}), g.car(1, 1));
    EXPECT_EQ((CarCell{5, 9, E}), g.car(1, 2));
    EXPECT_EQ((CarCell{5, 8, E}), g.car(1, 3));
    EXPECT_EQ(g.row(5, 7, 11), "%cba►");
    EXPECT_FALSE(g.inTrainColours(5, 7, 1));
    for (int c = 8; c <= 11; ++c) EXPECT_TRUE(g.inTrainColours(5, c, 1)) << c;
    // The trail moved up: the code under the locomotive is the one it entered.
    EXPECT_EQ(g.mover(1).trailCodes[1], 205);
    EXPECT_EQ(g.mover(1).trailCodes[2], 205);
}

TEST(AdvanceCars, TurnAboutOnRequestJumpsBehindTheLastCarAndReversesTheCars) {
    EngineGame g;
    for (int c = 30; c <= 45; ++c) g.game.layout.setCode(7, c, 205);
    g.game.layout.setCode(7, 36, 37);
    g.placeAt(2, 7, 40, E);
    g.mover(2).trailCodes[1] = 186;  // what the old locomotive cell shows again
    g.mover(2).reverseRequested = true;
    g.step(2);
    EXPECT_EQ(g.mover(2).heading, W);
    EXPECT_EQ(g.mover(2).headCol, 36);
    EXPECT_EQ(g.shown(7, 36), 17);
    EXPECT_EQ(g.shown(7, 40), 186);
    EXPECT_FALSE(g.inTrainColours(7, 40, 2));
    // The cars keep their cells; the old last car now leads with car 1's glyph.
    EXPECT_EQ(g.car(2, 1).col, 37);
    EXPECT_EQ(g.car(2, 3).col, 39);
    EXPECT_EQ(g.row(7, 36, 40), "◄def║");
    EXPECT_EQ(g.mover(2).trailCodes[1], 37);  // the jump cell's code
    EXPECT_FALSE(g.mover(2).reverseRequested);
    // Next step it runs west from the jump cell; its last car leaves column 39.
    g.step(2);
    EXPECT_EQ(g.row(7, 35, 40), "◄def═║");
}

TEST(AdvanceCars, ReverseTrailKeepsTheCodesUnderTheReversedCars) {
    EngineGame g;
    g.setCars(1, "abcd");
    TrainState& m = g.mover(1);
    const int before[] = {1, 2, 3, 4, 5, 250, 250, 250};
    for (int k = 1; k <= 8; ++k) m.trailCodes[k] = before[k - 1];
    reverseTrail(m, 4, 99);
    const int want[] = {99, 5, 4, 3, 2, 250, 250, 250};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(m.trailCodes[k], want[k - 1]) << k;
}

TEST(AdvanceCars, TwoCarsUnderThreeBridgesStayHiddenAndEarnFifteenPoints) {
    EngineGame g;
    g.setCars(1, "ab");
    for (int c = 10; c <= 30; ++c) g.game.layout.setCode(3, c, c >= 20 && c <= 22 ? 19 : 205);
    g.show();
    g.placeAt(1, 3, 19, E);

    g.step(1);  // into column 20
    EXPECT_EQ(g.row(3, 17, 23), "═ba‼‼‼═");
    EXPECT_TRUE(g.reversed(3, 20));
    EXPECT_EQ(g.mover(1).hideAxis, Axis::row);
    g.step(1);  // 21: car 1 hidden at 20
    EXPECT_EQ(g.row(3, 17, 23), "══b‼‼‼═");
    EXPECT_TRUE(g.reversed(3, 21));
    EXPECT_FALSE(g.reversed(3, 20));
    g.step(1);  // 22: both cars hidden
    EXPECT_EQ(g.row(3, 17, 23), "═══‼‼‼═");
    EXPECT_TRUE(g.reversed(3, 22));
    g.step(1);  // 23: the locomotive is out
    EXPECT_EQ(g.row(3, 17, 24), "═══‼‼‼►═");
    EXPECT_EQ(g.mover(1).hideAxis, Axis::row);
    g.step(1);  // 24: car 2 reaches column 22, still hidden; the stretch ends with this step
    EXPECT_EQ(g.row(3, 17, 25), "═══‼‼‼a►═");
    EXPECT_EQ(g.mover(1).hideAxis, Axis::none);
    EXPECT_EQ(g.mover(1).hideFirstCol, 0);
    EXPECT_EQ(g.mover(1).hideClearSteps, 0);
    g.step(1);
    EXPECT_EQ(g.row(3, 17, 26), "═══‼‼‼ba►═");
    EXPECT_EQ(g.game.play.bonusPoints, 15);
    for (int c = 20; c <= 22; ++c) EXPECT_FALSE(g.reversed(3, c)) << c;
}

TEST(AdvanceCars, AParkedTrainClosesUpOntoItsEndOfLineCell) {
    EngineGame g;
    g.picture({"═════@"}, 2, 10);
    g.placeAt(1, 2, 14, E);
    g.step(1);  // parks on column 15
    EXPECT_EQ(g.mover(1).heading, Heading::parked);
    EXPECT_EQ(g.row(2, 10, 15), "══cba►");
    g.step(1);  // the first car moves onto the end-of-line cell, over the locomotive
    EXPECT_EQ(g.row(2, 10, 15), "═══cba");
    EXPECT_EQ((CarCell{2, 15, Heading::parked}), g.car(1, 1));
    g.steps(1, 2);
    EXPECT_EQ(g.row(2, 10, 15), "═════c");
    for (int k = 0; k < 3; ++k) {
        g.step(1);
        EXPECT_EQ(g.row(2, 10, 15), "═════@");
    }
    EXPECT_EQ(g.car(1, 3).col, 15);
}

}  // namespace
}  // namespace zimbrook::testing
