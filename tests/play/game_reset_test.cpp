// The game reset: what it sets, what it clears, and what carries over from game to game.
#include "play/game_reset.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

namespace zimbrook::testing {
namespace {

// A game in full swing: three trains, the ball, steering modes, marks, stretches.
void playHard(EngineGame& g) {
    Game& game = g.game;
    // The values differ from those a new game starts with, such as a score of 1234 against 0, so
    // that a field the reset forgets shows up. Train A's launched flag is the exception, being
    // true before and after.
    PlayState& p = game.play;
    p.parkedTrain = 2;
    p.ballAge = 12;
    p.ballInFlight = true;
    p.randomSteering = true;
    p.bonusPoints = 75;
    p.parkLatch = true;
    p.relaunchTrain = 3;
    p.selectedTrain = 3;
    p.trainsInPlay = 3;
    p.currentMover = 4;
    p.moveCount = 900;
    p.score = 1234;
    p.steerCount = 40;
    // Neither 0 nor the start pace of 0.2, so a pace that was reset cannot pass for one that was
    // kept.
    p.moveDelay = 0.05f;
    p.soundOff = true;
    p.indicatorHidden = true;
    p.scoreTick = 17;
    p.trainFactor = 2.5f;
    p.playStartTime = 77;
    p.relaunchPending = true;
    game.layout.routeFactor = 3.5f;
    game.crossings.entries[1] = {4, 5, 19};
    game.crossings.crossingNext = 2;
    game.movers.randomPause = true;
    // Movers 1 to 3 are the trains and mover 4 is the ball, which the reset has to clear as well.
    for (int i = 1; i <= 4; ++i) {
        TrainState& m = game.movers[i];
        m = TrainState{};
        m.headRow = m.nextRow = 9;
        m.headCol = m.nextCol = 30 + i;
        m.heading = Heading::northWest;
        m.locoGlyph = "\\";
        m.stepsPerCycle = 3;
        m.stepsTaken = 2;
        m.launched = true;
        m.knockedOff = true;
        m.markPending = true;
        m.markRow = 4;
        m.toneFreq = 500;
        m.toneSteps = 3;
        m.hideAxis = Axis::row;
        m.hideFirstCol = 20;
        m.hideRun = 1;
        m.reverseRequested = true;
        m.headCellRow = 9;
        m.headCellCol = 30 + i;
        // 205 is the code of east-west track, unlike the 250 of open ground expected after the
        // reset.
        m.trailCodes.fill(205);
    }
    for (int s = 1; s <= carSlotCount; ++s) game.movers.slot(s) = {7, s, Heading::southEast};
}

TEST(ResetGame, ANewGameStartsFromTrainAAloneWithThePlayersSettingsKept) {
    EngineGame g;
    // Seven cars on one train and none on another show that the start columns follow from the
    // roster and are not fixed.
    g.setCars(1, "1234567");
    g.setCars(2, "");
    playHard(g);
    // The layout and the crossings are not passed in; the checks on them below make sure that they
    // keep their values all the same.
    resetGame(g.game.console, g.game.play, g.game.movers, g.game.roster);
    const PlayState& p = g.game.play;

    EXPECT_EQ(p.parkedTrain, 0);
    EXPECT_EQ(p.ballAge, 0);
    EXPECT_FALSE(p.ballInFlight);
    EXPECT_FALSE(p.randomSteering);
    EXPECT_EQ(p.bonusPoints, 0);
    EXPECT_FALSE(p.parkLatch);
    EXPECT_EQ(p.relaunchTrain, 0);
    EXPECT_EQ(p.selectedTrain, 1);
    EXPECT_EQ(p.trainsInPlay, 1);
    EXPECT_EQ(p.currentMover, 1);
    EXPECT_EQ(p.moveCount, 0);
    EXPECT_EQ(p.score, 0);
    EXPECT_EQ(p.steerCount, 0);
    EXPECT_FALSE(g.game.movers.randomPause);

    // Kept: the player's settings and the run-long values.
    EXPECT_FLOAT_EQ(p.moveDelay, 0.05f);
    EXPECT_TRUE(p.soundOff);
    EXPECT_TRUE(p.indicatorHidden);
    EXPECT_EQ(p.scoreTick, 17);
    EXPECT_FLOAT_EQ(p.trainFactor, 2.5f);
    EXPECT_EQ(p.playStartTime, 77);
    // The flag survives although relaunchTrain is back to 0, so resetGame alone does not call off
    // a waiting relaunch. Code that starts a new game after a crash has to drop it separately.
    EXPECT_TRUE(p.relaunchPending);
    EXPECT_FLOAT_EQ(g.game.layout.routeFactor, 3.5f);
    EXPECT_EQ(g.game.crossings.crossingNext, 2);
    EXPECT_EQ(g.game.crossings.entries[1].code, 19);

    // The head stands one column past its cars: seven cars give column 8, none gives column 1. The
    // ball, as mover 4, gets column 1 too. Entry 0 is unused because movers count from 1.
    const int headCols[] = {0, 8, 1, 4, 1};
    for (int i = 1; i <= 4; ++i) {
        const TrainState& m = g.mover(i);
        EXPECT_EQ(m.heading, Heading::east) << i;
        EXPECT_EQ(m.headRow, 1) << i;
        EXPECT_EQ(m.headCol, headCols[i]) << i;
        EXPECT_EQ(m.stepsPerCycle, 1) << i;
        // Only train A is on its way at once; the others wait to be launched.
        EXPECT_EQ(m.launched, i == 1) << i;
        for (int k = 1; k <= 8; ++k) EXPECT_EQ(m.trailCodes[k], 250) << i;
        EXPECT_EQ(m.nextRow, 0) << i;
        EXPECT_EQ(m.nextCol, 0) << i;
        EXPECT_EQ(m.headCellRow, 0) << i;  // until the cars are lined up, no cell matches
        EXPECT_EQ(m.headCellCol, 0) << i;
        EXPECT_EQ(m.locoGlyph, "") << i;
        EXPECT_EQ(m.stepsTaken, 0) << i;
        EXPECT_FALSE(m.knockedOff) << i;
        EXPECT_FALSE(m.markPending) << i;
        EXPECT_EQ(m.markRow, 0) << i;
        EXPECT_EQ(m.toneFreq, 0) << i;
        EXPECT_EQ(m.toneSteps, 0) << i;
        EXPECT_EQ(m.hideAxis, Axis::none) << i;
        EXPECT_EQ(m.hideFirstCol, 0) << i;
        EXPECT_EQ(m.hideRun, 0) << i;
        EXPECT_FALSE(m.reverseRequested) << i;
    }
    // Every slot is cleared, whatever the roster says, so no car of the old game keeps a place.
    // Column 0 lies off the screen, whose columns start at 1.
    for (int s = 1; s <= carSlotCount; ++s)
        EXPECT_EQ(g.game.movers.slot(s), (CarCell{1, 0, Heading::stopped})) << s;
}

TEST(SetPlayStartValues, TakesTheMonotonicClockAndTheStartPace) {
    EngineGame g;
    // Old values are set first, so that the start values are seen to replace them: the pace goes
    // from 0.05 to 0.2 and trainFactor from 2.5 to 0.
    playHard(g);
    g.clock.now = 86399.0;  // just before midnight: the time of day is not what is kept
    // Far from the time of day above, so reading the wrong clock cannot give the expected start
    // time.
    g.clock.monotonic = 5000.0;
    setPlayStartValues(g.game.console, g.game.play);
    const PlayState& p = g.game.play;
    EXPECT_EQ(p.playStartTime, 5000.0);
    EXPECT_FLOAT_EQ(p.moveDelay, 0.2f);
    EXPECT_EQ(p.trainFactor, 0);
    // The two functions share the work: this one leaves the score and train values alone, and
    // resetGame leaves the pace and the start time. Beginning play therefore takes both, as
    // PlayGame does.
    EXPECT_EQ(p.bonusPoints, 75);  // the game values are the reset's business
    EXPECT_EQ(p.trainsInPlay, 3);
}

}  // namespace
}  // namespace zimbrook::testing
