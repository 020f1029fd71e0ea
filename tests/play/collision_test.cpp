// Look-ahead and the collision verdicts against heads, cars and recorded crossings.
#include "play/collision.h"

#include <gtest/gtest.h>

#include "engine/crossings.h"
#include "engine/engine_fixture.h"

namespace zimbrook::testing {
namespace {

using namespace zimbrook::testing::compass;

// Judges a mover's next step from game states built by hand. A test fills in the layout code, the
// crossing list, the obstacle and the mover, then calls lookAhead and compares the returned
// verdict, or the next cell, cell codes and glyph it leaves on the mover. The state must be
// complete before that call, since the result is drawn from it. Crossings count from index 1 and
// crossingNext is the next free index, whether a test writes the list itself or goes through
// recordCrossing.
enum class Obstacle { head, car };

// The same contact can give different verdicts depending on selected: train 1 running into train
// 2's last car is a knock-off with selected 1 and a crash with selected 3. wantHit is compared for
// knock-offs alone, so the 0 in the other rows says nothing about hitTrain.
struct Case {
    const char* name;
    int mover;
    Heading heading;  // of the mover, stepping from (10, 20)
    Obstacle obstacle;
    int train;
    Heading obstacleHeading;
    int cellCode;   // layout code of the cell entered
    bool recorded;  // the cell is in the crossing list (as a bridge, code 19)
    int selected;
    Collision want;
    int wantHit;
};

constexpr Collision clear = Collision::clear, crash = Collision::crash, knock = Collision::knockOff;
constexpr Heading P = Heading::parked, O = Heading::stopped;  // a parked head, a lined-up car

// clang-format off
const Case cases[] = {
    {"heads meet along a row",               1, E,  Obstacle::head, 2, W,  205, false, 1, crash, 0},
    {"heads cross at a recorded bridge",     1, E,  Obstacle::head, 2, N,  19,  true,  1, clear, 0},
    {"heads cross on a flat crossing",       1, E,  Obstacle::head, 2, N,  206, false, 1, crash, 0},
    {"NE into SW, even at a crossing",       1, NE, Obstacle::head, 2, SW, 19,  true,  1, crash, 0},
    {"NE into SE at a plain cell",           1, NE, Obstacle::head, 2, SE, 250, false, 1, crash, 0},
    {"NE into SE at a recorded crossing",    1, NE, Obstacle::head, 2, SE, 19,  true,  1, clear, 0},
    {"into a parked head",                   1, E,  Obstacle::head, 3, P,  205, false, 1, crash, 0},
    {"into a parked head at a crossing",     1, E,  Obstacle::head, 3, P,  19,  true,  1, clear, 0},
    {"selected train into a last car",       1, E,  Obstacle::car,  2, E,  205, false, 1, knock, 2},
    {"unselected train into a last car",     1, E,  Obstacle::car,  2, E,  205, false, 3, crash, 0},
    {"across a car at a bridge",             2, S,  Obstacle::car,  1, E,  19,  false, 1, clear, 0},
    {"across a car on a flat crossing",      2, S,  Obstacle::car,  1, E,  206, false, 1, crash, 0},
    {"across a car at a recorded crossing",  2, S,  Obstacle::car,  1, E,  206, true,  1, clear, 0},
    {"selected across a lined-up car",       1, E,  Obstacle::car,  3, O,  205, false, 1, knock, 3},
    {"unselected into a lined-up car",       2, E,  Obstacle::car,  3, O,  205, false, 1, crash, 0},
    {"into a lined-up car at a bridge",      2, E,  Obstacle::car,  3, O,  61,  false, 1, clear, 0},
    {"ball into the selected train's car",   4, E,  Obstacle::car,  1, E,  205, false, 1, crash, 0},
    {"ball into another train's car",        4, E,  Obstacle::car,  2, W,  205, false, 1, knock, 2},
    {"ball into a head",                     4, E,  Obstacle::head, 2, W,  205, false, 1, crash, 0},
    {"ball into the selected train's head",  4, W,  Obstacle::head, 1, E,  205, false, 1, crash, 0},
};
// clang-format on

TEST(CheckCollision, Verdicts) {
    for (const Case& c : cases) {
        EngineGame g;
        // With three trains in play the obstacles of trains 2 and 3 count; a lower number would
        // make some rows clear for the wrong reason.
        g.game.play.trainsInPlay = 3;
        g.game.play.selectedTrain = c.selected;
        // The obstacle goes exactly where the mover will arrive: heading E from (10, 20) that is
        // (10, 21), heading NE it is (9, 21).
        const int r = 10 + rowChange(c.heading), col = 20 + colChange(c.heading);
        g.game.layout.setCode(r, col, static_cast<std::uint8_t>(c.cellCode));
        // One entry at index 1 needs crossingNext 2. The entry says 19 whatever the layout holds,
        // so a row with cellCode 206 tells the two sources apart.
        if (c.recorded) {
            g.game.crossings.entries[1] = {r, col, 19};
            g.game.crossings.crossingNext = 2;
        }
        // An obstructing head is placed through headCellRow and headCellCol, while the mover below
        // starts from headRow and headCol.
        if (c.obstacle == Obstacle::head) {
            g.mover(c.train).headCellRow = r;
            g.mover(c.train).headCellCol = col;
            g.mover(c.train).heading = c.obstacleHeading;
        } else {
            // A car is a slot of its own, counted from the train's first slot; the obstacle's head
            // is not placed in this branch.
            g.game.movers.slot(firstSlot(c.train) + 2) = {r, col,
                                                          c.obstacleHeading};  // the last car
        }
        TrainState& m = g.mover(c.mover);
        m.headRow = 10;
        m.headCol = 20;
        m.heading = c.heading;
        g.game.play.currentMover = c.mover;
        const Verdict v = lookAhead(g.game);
        EXPECT_EQ(v.collision, c.want) << c.name;
        // For the ball the train hit is neither the mover nor the selected train: ball 4 into a
        // car of train 2, with 1 selected, must report 2.
        if (c.want == Collision::knockOff) {
            EXPECT_EQ(v.hitTrain, c.wantHit) << c.name;
        }
        // The list's code has to win over the layout's: the car crossing with 206 in the layout
        // must still leave 19 here.
        if (c.recorded && c.want == Collision::clear) {
            EXPECT_EQ(m.nextCellCode, 19) << c.name;
        }
    }
}

// Three things share the cell ahead: the train's own car, the head of B and a car in slot 8. A
// single look must pass over them together, so a failure does not tell which one was taken for an
// obstacle.
TEST(CheckCollision, TheOwnTrainAndTrainsNotInPlayAreNoObstacles) {
    EngineGame g;
    g.game.play.trainsInPlay = 1;
    g.mover(1).headRow = 10;
    g.mover(1).headCol = 20;
    g.game.movers.slot(1) = {10, 21, E};  // its own car, after an off-layout turn-about
    g.mover(2).headCellRow = 10;
    g.mover(2).headCellCol = 21;  // train B is not in play
    g.game.movers.slot(8) = {10, 21, W};
    g.game.play.currentMover = 1;
    EXPECT_EQ(lookAhead(g.game).collision, Collision::clear);
}

// No heading or currentMover is set here: the test relies on the fixture starting with train 1 as
// the mover, heading east, so that (10, 21) is the cell entered. A changed fixture default would
// break it.
TEST(CheckCollision, ARecordedCrossingKeepsItsCodeAfterTheBallBlastedIt) {
    EngineGame g;
    g.game.play.trainsInPlay = 2;
    g.game.crossings.entries[1] = {10, 21, 61};
    g.game.crossings.crossingNext = 2;
    g.mover(2).headCellRow = 10;
    g.mover(2).headCellCol = 21;
    g.mover(2).heading = S;
    g.mover(1).headRow = 10;
    g.mover(1).headCol = 20;
    // This is the code of the cell the train stands on. The look-ahead must move it to
    // prevCellCode before overwriting it with the recorded 61.
    g.mover(1).nextCellCode = 205;
    // The cell itself is open ground now.
    EXPECT_EQ(lookAhead(g.game).collision, Collision::clear);
    EXPECT_EQ(g.mover(1).nextCellCode, 61);
    EXPECT_EQ(g.mover(1).prevCellCode, 205);
}

TEST(LookAhead, WrapsAtTheEdgesAndSetsTheGlyph) {
    struct Case {
        int row, col;
        Heading heading;
        int wantRow, wantCol, glyph;
    };
    // Columns run 1 to 79 and rows 1 to 23. From (1, 1) heading NW both wrap, to (23, 79); from
    // (9, 1) heading SW the column alone wraps, to (10, 79).
    const Case cases[] = {
        {5, 79, E, 5, 1, 16},  {23, 7, S, 1, 7, 3},    {1, 1, NW, 23, 79, 92},
        {1, 40, N, 23, 40, 6}, {9, 1, SW, 10, 79, 47},
    };
    for (const Case& c : cases) {
        EngineGame g;
        // Marking the wanted cell makes the check of nextCellCode prove that the code was read
        // after wrapping.
        g.game.layout.setCode(c.wantRow, c.wantCol, 205);
        g.mover(1).headRow = c.row;
        g.mover(1).headCol = c.col;
        g.mover(1).heading = c.heading;
        lookAhead(g.game);
        EXPECT_EQ(g.mover(1).nextRow, c.wantRow) << c.row << "," << c.col;
        EXPECT_EQ(g.mover(1).nextCol, c.wantCol) << c.row << "," << c.col;
        EXPECT_EQ(g.mover(1).locoGlyph, std::string(1, static_cast<char>(c.glyph)));
        EXPECT_EQ(g.mover(1).nextCellCode, 205);
    }
}

TEST(LookAhead, AParkedMoverKeepsItsCellAndGlyphAndTheBallKeepsItsGlyph) {
    EngineGame g;
    TrainState& m = g.mover(1);
    // Next cell and head start out equal because a parked mover has nowhere to go; the look-ahead
    // must leave both as they are.
    m.headRow = m.nextRow = 6;
    m.headCol = m.nextCol = 30;
    m.heading = Heading::parked;
    // No heading in the glyph table above gives an X, so any redrawing of the glyph would show.
    m.locoGlyph = "X";
    m.nextCellCode = 64;
    g.game.layout.setCode(6, 30, 64);
    lookAhead(g.game);
    EXPECT_EQ(m.nextRow, 6);
    EXPECT_EQ(m.nextCol, 30);
    EXPECT_EQ(m.locoGlyph, "X");
    EXPECT_EQ(m.prevCellCode, 64);

    // The ball does move, from row 3 to row 4, but its glyph must not be replaced by one for its
    // heading.
    TrainState& ball = g.mover(ballMover);
    ball.headRow = 3;
    ball.headCol = 3;
    ball.heading = SE;
    ball.locoGlyph = std::string(1, char(15));
    g.game.play.currentMover = ballMover;
    lookAhead(g.game);
    EXPECT_EQ(ball.nextRow, 4);
    EXPECT_EQ(ball.locoGlyph, std::string(1, char(15)));
}

TEST(RecordCrossing, EachCellOnceAndRoomForEveryCellOfTheLayout) {
    EngineGame g;
    TrainState& m = g.mover(1);
    CrossingList& list = g.game.crossings;
    recordCrossing(list, 4, 9, 19);
    recordCrossing(list, 4, 9, 61);  // already there: the first code stays
    EXPECT_EQ(list.crossingNext, 2);
    EXPECT_EQ(list.entries[1].code, 19);

    // The sweep meets (4, 9) again and must not add it twice: 23 rows of 79 cells give 1817
    // entries, leaving crossingNext at 1818.
    for (int r = 1; r <= layoutRowCount; ++r)
        for (int c = 1; c <= layoutColCount; ++c) recordCrossing(list, r, c, 19);
    EXPECT_EQ(list.crossingNext, layoutRowCount * layoutColCount + 1);
    // The last cell entered is a crossing like the first one.
    g.game.play.trainsInPlay = 2;
    // Train 2 heads south across an eastbound mover, which is a crash on a cell that is not a
    // crossing. The clear verdict therefore depends on the search reaching the very last entry.
    g.mover(2).headCellRow = 23;
    g.mover(2).headCellCol = 79;
    g.mover(2).heading = S;
    m.headRow = 23;
    m.headCol = 78;
    m.heading = E;
    EXPECT_EQ(lookAhead(g.game).collision, Collision::clear);
}

}  // namespace
}  // namespace zimbrook::testing
