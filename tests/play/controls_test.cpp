// The player's keys during play: steering, launching, the ball throw, pace, modes, indicator.
#include "play/controls.h"

#include <gtest/gtest.h>

#include <string>

#include "play/play_fixture.h"

namespace zimbrook {
namespace {

using testing::PlayGame;

std::string ext(std::uint8_t scanCode) {
    return key(scanCode);
}

// The steering table as the player learns it: new heading by arrow and old heading E..NE.
struct SteerCase {
    std::uint8_t scanCode;
    const char* name;
    int expected[8];
};
constexpr SteerCase steerCases[] = {
    {scan::up, "Up", {8, 1, 2, 5, 6, 7, 7, 7}},
    {scan::left, "Left", {8, 3, 4, 5, 5, 5, 6, 7}},
    {scan::right, "Right", {1, 1, 2, 3, 4, 7, 8, 1}},
    {scan::down, "Down", {2, 3, 3, 3, 4, 5, 6, 1}},
};

TEST(Steering, EveryArrowOnEveryHeadingOfTheSelectedTrain) {
    for (const SteerCase& c : steerCases) {
        for (int old = 1; old <= 8; ++old) {
            PlayGame t;
            t.play().trainsInPlay = 2;
            t.play().selectedTrain = 2;
            t.mover(2).heading = old;
            EXPECT_EQ(applyPlayKey(t.game, ext(c.scanCode)), KeyOutcome::continuePolling);
            EXPECT_EQ(t.mover(2).heading, c.expected[old - 1]) << c.name << " from " << old;
            EXPECT_EQ(t.mover(1).heading, 1) << "only the selected train turns";
            EXPECT_EQ(t.play().steerCount, 1) << c.name << " from " << old;
        }
    }
}

TEST(Steering, ParkedOrStoppedTrainKeepsItsHeadingButThePressCounts) {
    for (const SteerCase& c : steerCases) {
        for (const int stuck : {-1, 0}) {
            PlayGame t;
            t.mover(1).heading = stuck;
            applyPlayKey(t.game, ext(c.scanCode));
            EXPECT_EQ(t.mover(1).heading, stuck) << c.name;
            EXPECT_EQ(t.play().steerCount, 1);
        }
    }
}

TEST(BallThrow, StepsPerCycleIsTheThrowersTimesTwoPointFourRounded) {
    const int expected[] = {0, 2, 5, 7, 10, 12, 14, 17, 19, 22, 24};
    for (int spc = 1; spc <= 10; ++spc) {
        PlayGame t;
        t.mover(1).stepsPerCycle = spc;
        applyPlayKey(t.game, " ");
        EXPECT_EQ(t.mover(ballMover).stepsPerCycle, expected[spc]) << spc;
    }
}

TEST(BallThrow, StartsFromTheSelectedTrainAndCostsTwentyPoints) {
    PlayGame t;
    t.play().trainsInPlay = 2;
    t.play().selectedTrain = 2;
    TrainState& b = t.mover(2);
    b.headRow = 7;
    b.headCol = 30;
    b.heading = 3;
    b.locoGlyph = "\x03";
    t.play().currentMover = 1;

    EXPECT_EQ(applyPlayKey(t.game, " "), KeyOutcome::continuePolling);
    const TrainState& ball = t.mover(ballMover);
    EXPECT_TRUE(t.play().ballInFlight);
    EXPECT_EQ(ball.locoGlyph, "\x0F");
    EXPECT_EQ(ball.headRow, 7);
    EXPECT_EQ(ball.headCol, 30);
    EXPECT_EQ(ball.heading, 3);
    EXPECT_EQ(ball.headCellRow, 7);
    EXPECT_EQ(ball.headCellCol, 30);
    EXPECT_EQ(ball.nextCellCode, 3) << "the cell the ball leaves first shows the locomotive";
    EXPECT_EQ(t.play().ballAge, 1);
    EXPECT_EQ(t.play().currentMover, 3);
    EXPECT_EQ(t.play().bonusPoints, -20);

    // A second Space while the ball flies only starts the next step.
    EXPECT_EQ(applyPlayKey(t.game, " "), KeyOutcome::nextStep);
    EXPECT_EQ(t.play().bonusPoints, -20);
}

TEST(BallThrow, OnlyATrainWithAHeadingThrows) {
    struct Case {
        const char* name;
        int heading;
        bool ballInFlight;  // expected
        int bonusPoints;
        KeyOutcome outcome;
    };
    const Case cases[] = {
        {"parked", -1, 0, 0, KeyOutcome::nextStep},
        {"stopped at an unnumbered switch", 0, 0, 0, KeyOutcome::nextStep},
        {"heading north-west", 6, 1, -20, KeyOutcome::continuePolling},
    };
    for (const Case& c : cases) {
        PlayGame t;
        t.play().trainsInPlay = 2;
        t.play().selectedTrain = 2;
        t.play().currentMover = 1;
        t.mover(2).heading = c.heading;
        EXPECT_EQ(applyPlayKey(t.game, " "), c.outcome) << c.name;
        EXPECT_EQ(t.play().ballInFlight, c.ballInFlight) << c.name;
        EXPECT_EQ(t.play().bonusPoints, c.bonusPoints) << c.name;
        EXPECT_EQ(t.play().currentMover, c.ballInFlight ? 3 : 1) << c.name;
    }
}

// Launch keys: which presses launch which train, and what the poll does next.
struct LaunchCase {
    const char* name;
    const char* consistB;
    const char* consistC;
    int trainsInPlay;
    int parkedTrain;
    const char* keys;
    int train;        // train looked at
    bool launched;    // expected launched of that train
    int trainsAfter;  // expected trainsInPlay
    KeyOutcome last;  // outcome of the last key
};
const LaunchCase launchCases[] = {
    {"2 launches B", "de", "fgh", 1, 0, "2", 2, 1, 2, KeyOutcome::nextStep},
    {"2 twice launches B once", "de", "fgh", 1, 0, "22", 2, 1, 2, KeyOutcome::continuePolling},
    {"3 with only A in play", "de", "fgh", 1, 0, "3", 3, 0, 1, KeyOutcome::continuePolling},
    {"3 after B", "de", "fgh", 1, 0, "23", 3, 1, 3, KeyOutcome::nextStep},
    {"2 with an empty consist", "", "fgh", 1, 0, "2", 2, 0, 1, KeyOutcome::continuePolling},
    {"3 with an empty consist", "de", "", 2, 0, "3", 3, 0, 2, KeyOutcome::continuePolling},
    {"1 while A runs", "de", "fgh", 1, 0, "1", 1, 1, 1, KeyOutcome::continuePolling},
    {"2 for the parked train", "de", "fgh", 2, 2, "2", 2, 0, 2, KeyOutcome::continuePolling},
    {"2 with three in play keeps three", "de", "fgh", 3, 0, "2", 2, 1, 3, KeyOutcome::nextStep},
};

TEST(LaunchKeys, Conditions) {
    for (const LaunchCase& c : launchCases) {
        PlayGame t({}, "abc", c.consistB, c.consistC);
        t.play().trainsInPlay = c.trainsInPlay;
        t.play().parkedTrain = c.parkedTrain;
        KeyOutcome last{};
        for (const char* k = c.keys; *k; ++k) last = applyPlayKey(t.game, std::string(1, *k));
        EXPECT_EQ(t.mover(c.train).launched, c.launched) << c.name;
        EXPECT_EQ(t.play().trainsInPlay, c.trainsAfter) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
    }
}

TEST(LaunchKeys, LaunchedTrainStandsAtTheStartAndMovesNext) {
    PlayGame t;
    t.mover(2).knockedOff = true;
    ASSERT_EQ(applyPlayKey(t.game, "2"), KeyOutcome::nextStep);
    EXPECT_EQ(t.play().currentMover, 2);
    EXPECT_FALSE(t.mover(2).knockedOff);
    EXPECT_EQ(t.mover(2).heading, 1);
    EXPECT_EQ(t.row(1, 1, 3), "ed►") << "car 1 next to the locomotive";
    EXPECT_EQ(t.console.cellAt(1, 3).fg, 10) << "train B's colours";
}

TEST(LaunchKeys, AKnockedOffTrainCanBeLaunchedAgain) {
    PlayGame t;
    t.mover(1).launched = false;
    t.mover(1).knockedOff = true;
    EXPECT_EQ(applyPlayKey(t.game, "1"), KeyOutcome::nextStep);
    EXPECT_TRUE(t.mover(1).launched);
    EXPECT_FALSE(t.mover(1).knockedOff);
    EXPECT_EQ(t.row(1, 1, 4), "cba►");
}

TEST(SelectKeys, OnlyTrainsInPlayCanBeSelected) {
    PlayGame t;
    applyPlayKey(t.game, "B");
    applyPlayKey(t.game, "C");
    EXPECT_EQ(t.play().selectedTrain, 1);
    t.play().trainsInPlay = 2;
    applyPlayKey(t.game, "C");
    EXPECT_EQ(t.play().selectedTrain, 1);
    applyPlayKey(t.game, "B");
    EXPECT_EQ(t.play().selectedTrain, 2);
    EXPECT_EQ(t.play().selectedLetter, "B");
    t.play().trainsInPlay = 3;
    applyPlayKey(t.game, "C");
    EXPECT_EQ(t.play().selectedLetter, "C");
    t.play().parkedTrain = 1;
    t.mover(1).heading = -1;
    EXPECT_EQ(applyPlayKey(t.game, "A"), KeyOutcome::continuePolling);
    EXPECT_EQ(t.play().selectedTrain, 1) << "A is accepted even when train A is parked";
    EXPECT_EQ(t.play().selectedLetter, "A");
}

TEST(PaceKeys, FasterAndSlowerStayWithinOneToTen) {
    PlayGame t;
    for (int i = 0; i < 15; ++i) applyPlayKey(t.game, "F");
    EXPECT_EQ(t.mover(1).stepsPerCycle, 10);
    for (int i = 0; i < 15; ++i) applyPlayKey(t.game, "S");
    EXPECT_EQ(t.mover(1).stepsPerCycle, 1);
}

TEST(PaceKeys, F3LowersThePauseToExactlyZeroAndF4RaisesItWithoutLimit) {
    PlayGame t;
    ASSERT_FLOAT_EQ(t.play().moveDelay, 0.2f);
    const float expected[] = {0.15f, 0.1f, 0.05f, 0.0f, 0.0f};
    for (const float e : expected) {
        EXPECT_EQ(applyPlayKey(t.game, ext(scan::f3)), KeyOutcome::continuePolling);
        EXPECT_NEAR(t.play().moveDelay, e, 1e-6);
    }
    EXPECT_EQ(t.play().moveDelay, 0.0f) << "never a remainder above zero";
    for (int i = 0; i < 200; ++i) applyPlayKey(t.game, ext(scan::f4));
    EXPECT_NEAR(t.play().moveDelay, 10.0f, 1e-3);
}

// L mode: when it may come on, and that it may always go off.
struct RandomModeCase {
    int trainsInPlay, parkedTrain;
    bool before, after;
};
constexpr RandomModeCase randomModeCases[] = {
    {1, 0, 0, 0}, {2, 0, 0, 1}, {2, 1, 0, 0}, {3, 0, 0, 1},
    {3, 2, 0, 1}, {1, 0, 1, 0}, {2, 1, 1, 0}, {3, 0, 1, 0},
};

TEST(ModeKeys, RandomSteeringNeedsAnotherTrainRunning) {
    for (const RandomModeCase& c : randomModeCases) {
        PlayGame t;
        t.play().trainsInPlay = c.trainsInPlay;
        t.play().parkedTrain = c.parkedTrain;
        t.play().randomSteering = c.before;
        applyPlayKey(t.game, "L");
        EXPECT_EQ(t.play().randomSteering, c.after)
            << c.trainsInPlay << " trains, parked " << c.parkedTrain << ", before " << c.before;
    }
}

TEST(ModeKeys, IndicatorShowsTrainAndModeAndDHidesIt) {
    PlayGame t;
    showIndicator(t.game.console, t.game.settings, t.game.play);
    EXPECT_EQ(t.row(24, 1, 6), " A    ");
    t.play().randomSteering = true;
    t.play().selectedLetter = "B";
    showIndicator(t.game.console, t.game.settings, t.game.play);
    EXPECT_EQ(t.row(24, 1, 6), " B  L ");
    EXPECT_EQ(rowColours(t.console.screen(), 24, 1, 1), rowColours(t.console.screen(), 24, 6, 6));
    EXPECT_EQ(t.console.cellAt(24, 5).fg, 1);
    EXPECT_EQ(t.console.cellAt(24, 5).bg, 14 & 7);
    EXPECT_EQ(t.console.foreground(), 15) << "back to the normal colours";

    applyPlayKey(t.game, "D");
    EXPECT_TRUE(t.play().indicatorHidden);
    EXPECT_EQ(t.row(24, 1, 9), std::string(8, ' ') + " ");
    EXPECT_EQ(t.console.cellAt(24, 8).bg, 1) << "blanked in the normal colours";
    applyPlayKey(t.game, "D");
    EXPECT_FALSE(t.play().indicatorHidden);
}

TEST(ModeKeys, SoundSwitchAndReverseRequest) {
    PlayGame t;
    applyPlayKey(t.game, "N");
    EXPECT_TRUE(t.play().soundOff);
    applyPlayKey(t.game, "N");
    EXPECT_FALSE(t.play().soundOff);

    for (int heading = -1; heading <= 8; ++heading) {
        t.mover(1).heading = heading;
        t.mover(1).reverseRequested = false;
        applyPlayKey(t.game, "R");
        const bool straight = heading == 1 || heading == 3 || heading == 5 || heading == 7;
        EXPECT_EQ(t.mover(1).reverseRequested, straight) << heading;
    }
}

TEST(OtherKeys, EveryUnlistedKeyIsIgnored) {
    PlayGame t;
    const std::string listed =
        " \x1b"
        "123ABCDFLNRS";
    for (int code = 0; code < 256; ++code) {
        if (listed.find(static_cast<char>(code)) != std::string::npos) continue;
        EXPECT_EQ(applyPlayKey(t.game, std::string(1, static_cast<char>(code))),
                  KeyOutcome::continuePolling);
    }
    for (int scanCode = 0; scanCode < 256; ++scanCode) {
        if (scanCode == 61 || scanCode == 62 || scanCode == 72 || scanCode == 75 ||
            scanCode == 77 || scanCode == 80)
            continue;
        EXPECT_EQ(applyPlayKey(t.game, ext(static_cast<std::uint8_t>(scanCode))),
                  KeyOutcome::continuePolling);
    }
    EXPECT_EQ(applyPlayKey(t.game, "ab"), KeyOutcome::continuePolling);
    EXPECT_EQ(t.play().steerCount, 0);
    EXPECT_EQ(t.mover(1).heading, 1);
    EXPECT_FLOAT_EQ(t.play().moveDelay, 0.2f);
    EXPECT_FALSE(t.play().ballInFlight);
    EXPECT_EQ(t.play().trainsInPlay, 1);
    EXPECT_FALSE(t.play().soundOff);
    EXPECT_FALSE(t.play().indicatorHidden);
    EXPECT_EQ(t.row(1, 1, 80), std::string(80, ' ')) << "nothing drawn";
}

TEST(AbandonKey, YesClearsResetsAndEndsTheRun) {
    PlayGame t;
    t.play().trainsInPlay = 3;
    t.play().bonusPoints = 70;
    t.display.type("xy");
    EXPECT_EQ(applyPlayKey(t.game, "\x1b"), KeyOutcome::endRun);
    EXPECT_EQ(t.play().trainsInPlay, 1);
    EXPECT_EQ(t.play().bonusPoints, 0);
    EXPECT_EQ(t.row(23, 1, 80), std::string(80, ' '));
    EXPECT_EQ(t.console.cellAt(12, 40).bg, 1);
}

TEST(AbandonKey, NoRestoresRowTwentyThreeAndBlanksTheScore) {
    PlayGame t;
    t.game.normalColours();
    t.console.locate(23, 1);
    t.console.print(testing::toCp437("═══╗  row twenty-three"));
    t.play().bonusPoints = 15;
    t.display.type("n");
    EXPECT_EQ(applyPlayKey(t.game, "\x1b"), KeyOutcome::nextStep);
    EXPECT_EQ(t.row(23, 1, 22), "═══╗  row twenty-three");
    EXPECT_EQ(t.row(23, 23, 79), std::string(57, ' '));
    EXPECT_EQ(t.console.cellAt(23, 30).bg, 1) << "normal colours again";
    EXPECT_EQ(t.row(24, 40, 69), std::string(30, ' '));
    EXPECT_EQ(t.play().bonusPoints, 15) << "the game goes on";
}

}  // namespace
}  // namespace zimbrook
