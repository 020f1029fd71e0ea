// The score: length factor, the formula with its frozen and L-mode cases, and the score line.
#include "play/score.h"

#include <gtest/gtest.h>

#include <string>

#include "play/play_fixture.h"

namespace zimbrook {
namespace {

using testing::PlayGame;

// One row sets up three trains by their car letters and gives the factor expected from them. The
// count is the cars of the first trainsInPlay trains, less those of the parked one.
struct LengthCase {
    const char* a;
    const char* b;
    const char* c;
    int trainsInPlay;
    // The number of the parked train, with 0 for none. ballMover is also allowed here and takes no
    // cars off the count.
    int parkedTrain;
    int expected;
};
// The first two rows pin the step: 11 cars still give 1 and 12 give 2. The rows with no cars and
// with 21 cars pin the lowest and highest factor.
constexpr LengthCase lengthCases[] = {
    {"abcd", "abcd", "abcd", 3, 0, 2},           // 12 cars
    {"abcd", "abcd", "abc", 3, 0, 1},            // 11 cars
    {"abcde", "abcde", "abcde", 3, 3, 1},        // C parked: 10 counted
    {"abcde", "abcde", "abcde", 3, 0, 2},        // 15
    {"abcdefg", "abcdefg", "abcdefg", 2, 0, 2},  // only trains in play count: 14
    {"abcdefg", "abcdefg", "abcdefg", 1, 0, 1},
    {"", "", "", 1, 0, 1},                               // raised to 1
    {"abcdefg", "abcdefg", "abcdefg", 3, 0, 2},          // 21 lowered to 2
    {"abcdefg", "abcdefg", "abcdefg", 3, ballMover, 2},  // a parked ball has no cars
};

TEST(LengthFactor, CountsCarsOfTrainsInPlayLessTheParkedOne) {
    for (const LengthCase& c : lengthCases) {
        PlayGame t({}, c.a, c.b, c.c);
        // Set after the fixture has filled all three trains, so a row with two trains of seven
        // counts 14 although 21 cars are in the roster.
        t.play().trainsInPlay = c.trainsInPlay;
        t.play().parkedTrain = c.parkedTrain;
        EXPECT_EQ(computeLengthFactor(t.game.play, t.game.roster), c.expected)
            << c.a << "/" << c.b << "/" << c.c << " in play " << c.trainsInPlay << " parked "
            << c.parkedTrain;
    }
}

TEST(Score, TwoThrowsWithOneTrainShowMinusForty) {
    PlayGame t({}, "abcde");
    t.play().bonusPoints = -40;
    // Steps and steering are set although a single train earns nothing from them, so a formula
    // term leaking into the score would show up beside the -40.
    t.play().moveCount = 300;
    t.play().steerCount = 40;
    refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                 t.game.layout.routeFactor);
    EXPECT_FLOAT_EQ(t.play().score, -40);
    // The label takes eight columns and the number is right-aligned in the next six, which fills
    // columns 40 to 53.
    EXPECT_EQ(t.row(24, 40, 53), " SCORE =   -40");
    EXPECT_EQ(t.console.cellAt(24, 45).fg, 1) << "highlight colours";
    // The line is drawn highlighted, so the refresh has to put the colours back or the next text
    // printed would be highlighted too.
    EXPECT_EQ(t.console.foreground(), 15) << "then the normal colours";
}

// The whole formula: 1e6 x trainFactor x steerRate x secondsPerMove x routeFactor + bonus,
// times the length factor.
struct FormulaCase {
    const char* name;
    int trainsInPlay;
    float moveCount;
    int steerCount;
    // Seconds added to the monotonic clock, measured from the start time the fixture left.
    double elapsed;
    int bonus;
    float expected;
};
// Three trains raise the factor to 1.3, so the same run gives 5000 x 1.3 = 6500. A run of 1000
// steps still earns only its bonus, and the row with no steps must come out as 0 although
// moveCount is a divisor.
constexpr FormulaCase formulaCases[] = {
    // 1e6 x 1 x (100/2000) x (400/2000) x 0.5 = 5000
    {"two trains", 2, 2000, 100, 400, 10, 5010},
    {"three trains", 3, 2000, 100, 400, 0, 6500},
    {"one train counts only bonuses", 1, 2000, 100, 400, 25, 25},
    {"1000 steps: no time term", 2, 1000, 100, 400, 5, 5},
    // steering below 0.01 per step counts as 0.01: 1e6 x 1 x 0.01 x 0.2 x 0.5 = 1000
    {"steerRate floor", 2, 2000, 3, 400, 0, 1000},
    {"before any step", 2, 0, 0, 0, 0, 0},
};

// A long two-train run as the player makes it: every arrow press counts toward the steering
// rate, even one that leaves the heading as it was (Right on a train heading east).
TEST(Score, ALongRunScoresTheSteeringPressesAndThePace) {
    struct Case {
        int presses;
        const char* shown;
    };
    // 1e6 x 1 (two trains) x presses / 1113 steps x 0.2 s a step x 0.5; below 11 presses the
    // steering rate counts as 0.01.
    const Case cases[] = {{0, " SCORE =  1000"}, {55, " SCORE =  4942"}, {111, " SCORE =  9973"}};
    for (const Case& c : cases) {
        PlayGame t({}, "abc", "de");
        t.game.layout.routeFactor = 0.5f;  // as the layout's route file gives it
        t.steps(10);
        t.press("2");
        // The presses go in as one string between the two runs of steps, so the total stays 10 +
        // 1103 = 1113 however many there are.
        std::string rights;
        for (int i = 0; i < c.presses; ++i) rights += key(scan::right);
        t.press(rights);
        t.steps(1113 - 10);
        EXPECT_EQ(t.row(24, 40, 53), c.shown) << c.presses;
        EXPECT_EQ(t.columnOf(1, "►", 14) - t.columnOf(1, "►", 10), 12) << "both ran on row 1";
    }
}

TEST(Score, FormulaCases) {
    for (const FormulaCase& c : formulaCases) {
        // Two cars a train make six at most, which keeps the length factor at 1 and leaves the
        // bare formula to be compared.
        PlayGame t({}, "ab", "cd", "ef");
        t.game.layout.routeFactor = 0.5f;
        t.play().trainsInPlay = c.trainsInPlay;
        t.play().moveCount = c.moveCount;
        t.play().steerCount = c.steerCount;
        t.play().bonusPoints = c.bonus;
        t.clock.monotonic += c.elapsed;
        refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                     t.game.layout.routeFactor);
        EXPECT_NEAR(t.play().score, c.expected, 0.01) << c.name;
    }
}

TEST(Score, LengthFactorDoublesTheWholeScore) {
    PlayGame t({}, "abcd", "abcd", "abcd");
    t.game.layout.routeFactor = 0.5f;
    t.play().trainsInPlay = 3;
    t.play().moveCount = 2000;
    t.play().steerCount = 100;
    t.play().bonusPoints = 50;
    t.clock.monotonic += 400;
    refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                 t.game.layout.routeFactor);
    // The bonus is inside the doubling: 12 cars give factor 2, so 6550 becomes 13100 and not
    // 13050.
    EXPECT_NEAR(t.play().score, 2 * (6500 + 50), 0.01);
}

TEST(Score, PassingMidnightKeepsTheTimeTerm) {
    PlayGame t({}, "ab", "cd");
    t.game.layout.routeFactor = 0.5f;
    t.play().trainsInPlay = 2;
    t.play().moveCount = 2000;
    t.play().steerCount = 100;
    t.clock.now = 86390;
    t.play().playStartTime = t.clock.monotonic;
    // Taking wall clock times apart would give 10 - 86390 = -86380 seconds. The expected 5000
    // needs the 400 seconds that the monotonic clock has moved.
    t.clock.now = 10;  // the wall clock wrapped at midnight
    t.clock.monotonic += 400;
    refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                 t.game.layout.routeFactor);
    EXPECT_NEAR(t.play().score, 5000, 0.01);
}

TEST(Score, ParkedTrainWithTwoTrainsFreezesTheScoreButItIsStillShown) {
    PlayGame t({}, "ab", "cd");
    t.play().trainsInPlay = 2;
    t.play().score = 321;
    t.play().parkedTrain = 1;
    // A recalculation would bring these 999 points in, so a score still at 321 proves that the
    // formula was skipped.
    t.play().bonusPoints = 999;
    refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                 t.game.layout.routeFactor);
    EXPECT_FLOAT_EQ(t.play().score, 321);
    EXPECT_EQ(t.row(24, 40, 53), " SCORE =   321");
}

TEST(Score, ParkedTrainWithThreeTrainsKeepsTheLastTrainFactor) {
    PlayGame t({}, "ab", "cd", "ef");
    t.game.layout.routeFactor = 0.5f;
    t.play().trainsInPlay = 2;
    t.play().moveCount = 2000;
    t.play().steerCount = 100;
    t.clock.monotonic += 400;
    // This first refresh is needed because it stores the train factor 1 for two trains, which the
    // second refresh must find and keep.
    refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                 t.game.layout.routeFactor);  // trainFactor 1
    t.play().trainsInPlay = 3;
    t.play().parkedTrain = 3;
    refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                 t.game.layout.routeFactor);
    EXPECT_FLOAT_EQ(t.play().trainFactor, 1.0f);
    // With the factor for three trains the result would have been 6500.
    EXPECT_NEAR(t.play().score, 5000, 0.01);
}

TEST(Score, LModeAddsATenthOfThePreviousScore) {
    PlayGame t;
    t.play().score = 1000;
    t.play().bonusPoints = 20;
    t.play().randomSteering = true;
    refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                 t.game.layout.routeFactor);
    // 20 bonus points plus 1000 / 10.
    EXPECT_FLOAT_EQ(t.play().score, 120);
    refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                 t.game.layout.routeFactor);
    // 20 + 120 / 10: each refresh builds on the score that the one before it left, so the result
    // depends on how often it is called.
    EXPECT_FLOAT_EQ(t.play().score, 32);
    t.play().randomSteering = false;
    refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                 t.game.layout.routeFactor);
    // The second refresh without L mode matters: if a tenth were still added, it would give 22.
    refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                 t.game.layout.routeFactor);
    EXPECT_FLOAT_EQ(t.play().score, 20) << "without L mode a refresh does not build on the last";
}

TEST(ScoreLine, NothingBeforeTheFirstPlayAndWideScoresShownWhole) {
    PlayGame t;
    // A start time of 0 means no play has begun, and then the refresh leaves the score line blank
    // even with points set.
    t.play().playStartTime = 0;
    t.play().bonusPoints = 5;
    refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                 t.game.layout.routeFactor);
    EXPECT_EQ(t.row(24, 40, 80), std::string(41, ' '));

    t.play().playStartTime = t.clock.monotonic;
    t.play().bonusPoints = 30000;
    t.play().score = 0;
    t.play().randomSteering = true;
    // Each pass computes 30000 + score / 10, giving 30000, 33000, 33300 and so on. The value that
    // no longer changes is 30000 / 0.9.
    for (int i = 0; i < 60; ++i)
        refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                     t.game.layout.routeFactor);  // settles toward 33333
    EXPECT_EQ(t.row(24, 40, 53), " SCORE = 33333");

    t.play().randomSteering = false;
    t.play().trainsInPlay = 3;
    t.game.layout.routeFactor = 1;
    t.play().moveCount = 2000;
    t.play().steerCount = 2000;
    t.clock.monotonic += 5000;
    // The start lies 2000 seconds back, so 2000 steps took one second each and the pace term is 1.
    t.play().playStartTime = t.clock.monotonic - 2000;
    t.play().bonusPoints = 0;
    refreshScore(t.game.console, t.game.settings, t.game.play, t.game.roster,
                 t.game.layout.routeFactor);  // 1e6 x 1.3 x 1 x 1 x 1 = 1300000
    // Seven digits do not fit the six columns, so a % sign goes in front and the number runs on to
    // column 55 uncut.
    EXPECT_EQ(t.row(24, 40, 55), " SCORE =%1300000");
}

}  // namespace
}  // namespace zimbrook
