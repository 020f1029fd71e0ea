// The play loop: turn rotation, the key poll with the relaunch, storms of keys, a crash and
// the new game, and starting play from the chooser.
#include "play/play_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/engine_fixture.h"
#include "layouts/cells.h"
#include "layouts/key_line.h"
#include "layouts/key_line_fixture.h"
#include "play/controls.h"
#include "play/play_fixture.h"
#include "play/score.h"

namespace zimbrook {
namespace {

using testing::PlayGame;
using testing::straightRow;

constexpr int trainA = 14, trainB = 10;  // the fixture's train colours

// The movers chooseNextMover picks, call after call, from mover 1 at the start of its turn.
struct RotationCase {
    const char* name;
    int trainsInPlay;
    bool ballInFlight;
    int spc[5];          // stepsPerCycle of movers 1-4
    bool knockedOff[4];  // of trains 1-3
    int start;
    std::vector<int> expected;
};
const RotationCase rotationCases[] = {
    {"ball after two trains", 2, 1, {0, 1, 1, 1, 1}, {0, 0, 0, 0}, 1, {2, 4, 1, 2, 4, 1, 2, 4}},
    {"A at three, B at one",
     2,
     0,
     {0, 3, 1, 1, 1},
     {0, 0, 0, 0},
     1,
     {1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2}},
    {"ball after train C", 3, 1, {0, 1, 1, 1, 1}, {0, 0, 0, 0}, 1, {2, 3, 4, 1, 2, 3, 4}},
    {"the ball's own steps per turn",
     2,
     1,
     {0, 1, 1, 1, 2},
     {0, 0, 0, 0},
     1,
     {2, 4, 4, 1, 2, 4, 4}},
    {"no ball, mover 4 never moves", 3, 0, {0, 1, 1, 1, 1}, {0, 0, 0, 0}, 1, {2, 3, 1, 2, 3, 1}},
    {"knocked-off B skipped", 3, 0, {0, 1, 1, 1, 1}, {0, 0, 1, 0}, 1, {3, 1, 3, 1}},
    {"A and B off wrap to C", 3, 0, {0, 1, 1, 1, 1}, {0, 1, 1, 0}, 3, {3, 3, 3}},
    {"one train alone", 1, 0, {0, 1, 1, 1, 1}, {0, 0, 0, 0}, 1, {1, 1, 1}},
    {"throw hands over via mover 3", 1, 1, {0, 1, 1, 1, 2}, {0, 0, 0, 0}, 3, {4, 4, 1, 4, 4}},
};

TEST(Rotation, OrdersOfPlay) {
    for (const RotationCase& c : rotationCases) {
        PlayGame t;
        t.play().trainsInPlay = c.trainsInPlay;
        t.play().ballInFlight = c.ballInFlight;
        for (int i = 1; i <= 4; ++i) t.mover(i).stepsPerCycle = c.spc[i];
        for (int i = 1; i <= 3; ++i) t.mover(i).knockedOff = c.knockedOff[i];
        t.play().currentMover = c.start;
        std::vector<int> order;
        for (std::size_t n = 0; n < c.expected.size(); ++n) {
            chooseNextMover(t.game.play, t.game.movers);
            order.push_back(t.play().currentMover);
        }
        EXPECT_EQ(order, c.expected) << c.name;
    }
}

// Where train A's locomotive stands on rows 1-23, or (0, 0).
std::pair<int, int> whereIsA(const PlayGame& t) {
    for (int r = 1; r <= 23; ++r)
        for (int c = 1; c <= 80; ++c) {
            const Cell& cell = t.console.cellAt(r, c);
            const bool car = cell.code >= 'a' && cell.code <= 'c';  // A's consist
            if (cell.fg == trainA && !car) return {r, c};
        }
    return {0, 0};
}

TEST(KeyPoll, AppliesEveryWaitingKeyInOrderUntilOneStartsTheStep) {
    PlayGame t;
    t.steps(10);
    ASSERT_EQ(whereIsA(t), std::make_pair(1, 14));
    EXPECT_TRUE(t.press("ff" + key(scan::up) + key(scan::up) + key(scan::right) + "2F"));
    EXPECT_EQ(t.row(1, 1, 3), "ed►") << "B launched";
    EXPECT_EQ(t.display.pendingKeys(), 1u) << "the key after the launch waits for the next poll";
    // E, Up NE, Up N, Right NE, in typing order; ff (lower case works) gives A three a turn.
    t.steps(3);
    EXPECT_EQ(whereIsA(t), std::make_pair(21, 17));
    EXPECT_EQ(t.console.cellAt(21, 17).code, locoGlyphCode(Heading::northEast));
    t.steps(1);
    EXPECT_EQ(whereIsA(t), std::make_pair(21, 17)) << "then B's step";
    EXPECT_TRUE(t.press("")) << "the F typed after the launch";
    EXPECT_EQ(t.display.pendingKeys(), 0u);
    t.steps(4);
    EXPECT_EQ(whereIsA(t), std::make_pair(17, 21)) << "four a turn now";
}

// Keys that act one a step are kept only as many as play takes in about a second, and none
// typed before an Esc; every other key stays where it was typed.
TEST(KeyPoll, KeysThatActAtAStepAreKeptForASecondOfSteps) {
    const std::string esc(1, '\x1b'), up = key(scan::up);
    struct Case {
        const char* name;
        float moveDelay;
        std::string typed, kept;
    };
    const Case cases[] = {
        {"a held Space at the start pace", 0.2f, std::string(30, ' '), std::string(5, ' ')},
        {"other keys keep their places", 0.2f, "A" + std::string(8, ' ') + up + "B2",
         "A    " + up + "B2"},
        {"Esc after a held Space", 0.2f, "A" + std::string(12, ' ') + "B" + esc + "Y",
         "AB" + esc + "Y"},
        {"the last Esc counts", 2.0f, esc + "1" + esc + "YN", esc + "YN"},
        {"keys after Esc are the answer's", 0.2f, esc + std::string(9, ' ') + "Y", esc + "     Y"},
        {"pace 0 takes a step a frame", 0.0f, std::string(100, '3'), std::string(60, '3')},
        {"a slow pace keeps one", 1.5f, "123" + up + up, "3" + up + up},
        {"nothing to thin", 0.2f, "", ""},
        {"a flood keeps its newest keys", 0.2f, std::string(900, 'A') + std::string(900, 'C'),
         std::string(124, 'A') + std::string(900, 'C')},
        {"and the Esc before them", 0.2f, esc + std::string(2000, 'A'),
         esc + std::string(1024, 'A')},
    };
    for (const Case& c : cases) {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < c.typed.size(); ++i)
            keys.push_back(c.typed[i] == '\0' ? c.typed.substr(i++, 2) : c.typed.substr(i, 1));
        keepStepKeysOfASecond(keys, c.moveDelay);
        std::string kept;
        for (const std::string& k : keys) kept += k;
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

// Ninety Spaces of a held key, then Esc and Y: play ends at once instead of throwing balls
// for the Spaces first; once it has ended, keys are no longer thinned.
TEST(KeyStorm, EscAndYesBehindAHeldKeyEndPlayAtOnce) {
    PlayGame t(straightRow());
    t.display.type(std::string(90, ' ') + "\x1bY");
    playLoop(t.game);
    EXPECT_LE(t.play().moveCount, 1);
    t.display.type(std::string(10, ' '));
    for (int k = 0; k < 10; ++k) EXPECT_EQ(t.console.pollKey(), " ") << k;
}

TEST(KeyPoll, RelaunchReplacesTheKeyRead) {
    PlayGame t;
    t.play().trainsInPlay = 2;
    t.play().relaunchTrain = 2;
    t.play().relaunchPending = true;
    t.mover(2).knockedOff = true;
    t.display.type("F");
    EXPECT_TRUE(pollPlayKeys(t.game));
    EXPECT_FALSE(t.play().relaunchPending);
    EXPECT_TRUE(t.mover(2).launched);
    EXPECT_FALSE(t.mover(2).knockedOff);
    EXPECT_EQ(t.play().currentMover, 2);
    EXPECT_EQ(t.mover(1).stepsPerCycle, 1) << "the key typed at that moment is lost";
    EXPECT_EQ(t.display.pendingKeys(), 0u);
}

TEST(KeyPoll, EscapeAndYesEndTheRun) {
    PlayGame t;
    t.display.type("\x1by");
    const std::size_t drops = t.speaker.stepDrops;
    EXPECT_FALSE(pollPlayKeys(t.game));
    EXPECT_EQ(t.speaker.stepDrops, drops + 1) << "no step tone plays on after play";
}

// A storm typed during one step: every ordinary key but Escape, Space and the digits,
// every extended key, and an arrow held down.
std::string keyStorm(int heldArrows) {
    std::string storm;
    for (int code = 1; code < 256; ++code) {
        if (code == 27 || code == 32 || (code >= '0' && code <= '9')) continue;
        storm += static_cast<char>(code);
    }
    for (int scanCode = 0; scanCode < 256; ++scanCode)
        storm += key(static_cast<std::uint8_t>(scanCode));
    for (int i = 0; i < heldArrows; ++i) storm += key(scan::left);
    return storm;
}

TEST(KeyStorm, AllAppliedBeforeTheNextStepAndNoStepSkippedOrDoubled) {
    PlayGame t({}, "ab");
    t.display.type(keyStorm(300));
    t.display.pollBudget = 9;
    EXPECT_THROW(playLoop(t.game), ScriptEnded);
    EXPECT_EQ(t.display.pendingKeys(), 0u);
    EXPECT_EQ(t.play().steerCount, 4 + 300);
    // Open ground never refuses a train: ten polls, ten steps.
    EXPECT_EQ(t.play().moveCount, 10);
}

TEST(KeyStorm, WithLaunchesAndThrowsItNeverFailsAndEveryKeyIsTaken) {
    PlayGame t;
    std::string storm;
    for (int round = 0; round < 3; ++round) storm += keyStorm(50) + "123  ";
    t.display.type(storm);
    t.display.pollBudget = 30;
    EXPECT_THROW(playLoop(t.game), ScriptEnded);
    EXPECT_EQ(t.display.pendingKeys(), 0u);
    // Trains launched at the start may well crash into train A; whatever happened, the
    // state is one the game can go on from.
    EXPECT_GE(t.play().currentMover, 1);
    EXPECT_LE(t.play().currentMover, 4);
    EXPECT_GE(t.play().trainsInPlay, 1);
    EXPECT_LE(t.play().trainsInPlay, 3);
    EXPECT_GE(t.play().moveDelay, 0.0f);
    EXPECT_LE(t.play().ballAge, 45);
}

// Train A's locomotive enters the crash cell at column 12 with its eighth step, or at column
// 20 with its sixteenth.
const std::vector<std::string> crashAhead = {"═══════════X═══"};
const std::vector<std::string> crashFurther = {"═══════════════════X═══"};

TEST(Crash, ShowsTheDiamondsAndTheScoreWhileWaitingForAKey) {
    PlayGame t(crashAhead);
    t.steps(7);
    t.press(" ");                           // a ball thrown first, for a score of its own
    EXPECT_THROW(t.steps(3), ScriptEnded);  // no key for the crash wait
    const Screen& shown = t.display.shown;
    EXPECT_EQ(rowText(shown, 1, 12, 12), testing::fromCp437("\xF8"));
    EXPECT_EQ(rowText(shown, 24, 40, 53), " SCORE =   -20");
    EXPECT_EQ(testing::codesOfRow(shown, 25), testing::keyLineRow(crashKeyLineText(std::nullopt)));
    int crashTones = 0;
    for (const auto& tone : t.speaker.tones) crashTones += tone.kind == ToneKind::crash;
    EXPECT_GT(crashTones, 0);
}

TEST(Crash, AKeyStartsANewGameWithTrainAAloneOnAFreshScreen) {
    PlayGame t(crashFurther, "abc", "de");
    t.press(key(scan::f4));  // the pace is the player's own and carries over
    t.steps(6);
    t.press("2");  // B, and L mode, which the new game drops
    t.steps(1);
    t.press("L");
    t.steps(4);
    ASSERT_EQ(t.row(24, 1, 6), " A  L ");
    t.display.type("k");
    const std::size_t drops = t.speaker.stepDrops;
    ASSERT_TRUE(t.stepsUntil(StepEnd::crashed));
    t.display.pollBudget = 0;
    EXPECT_THROW(playLoop(t.game), ScriptEnded);  // a fresh screen and the first step
    EXPECT_EQ(t.speaker.stepDrops, drops + 1) << "the old game's step tones go at the reset";
    // The new game's first step: train A's locomotive one cell on from its line-up.
    EXPECT_EQ(t.row(1, 1, 8), "·cba►═══");
    EXPECT_EQ(t.row(1, 20, 20), "X") << "a fresh play screen";
    EXPECT_EQ(t.row(24, 1, 6), " A    ");
    EXPECT_EQ(t.row(24, 40, 69), std::string(30, ' '));
    for (int r = 1; r <= 23; ++r)
        for (int c = 1; c <= 80; ++c) EXPECT_NE(t.console.cellAt(r, c).fg, 10) << "no train B";
    const double start = t.clock.monotonic;
    t.display.pollBudget = -1;
    t.steps(4);
    EXPECT_NEAR(t.clock.monotonic - start, 4 * 0.25, 1e-6) << "the pace carried over";
}

// The score line comes every 21st step, counted across the games.
TEST(Crash, TheScoreCountCarriesIntoTheNewGame) {
    PlayGame t(crashFurther);
    t.display.type("k");
    t.steps(16);  // the sixteenth is the crash
    drawPlayScreen(t.game.console, t.game.settings, t.game.layout, t.game.play, t.game.movers);
    t.steps(4);
    EXPECT_EQ(t.row(24, 40, 53), std::string(14, ' '));
    t.steps(1);
    EXPECT_EQ(t.row(24, 40, 53), " SCORE =     0");
}

// The one step after a knock-off may be a crash: the relaunch belonged to the game that
// ended, so the new game's first key is the player's own.
TEST(Crash, APendingRelaunchEndsWithTheGame) {
    PlayGame t(crashAhead, "abc", "de");
    t.steps(7);
    // As a knock-off of train B in the step before the crash leaves it.
    t.play().relaunchPending = true;
    t.play().relaunchTrain = 2;
    t.display.type("kD");
    t.display.pollBudget = 1;
    EXPECT_THROW(playLoop(t.game), ScriptEnded);
    EXPECT_EQ(t.row(25), std::string(80, ' ')) << "the D typed in the new game is applied";
    for (int r = 1; r <= 23; ++r)
        for (int c = 1; c <= 80; ++c) EXPECT_NE(t.console.cellAt(r, c).fg, 10) << "no train B";
}

// B's ball catches A up on row 1 and knocks it off; the next key poll brings A back at the
// start, and the key typed at that moment is lost.
TEST(KnockOff, StruckTrainIsRelaunchedAtTheNextPollAndThatKeyIsLost) {
    PlayGame t({}, "a", "de");
    t.steps(8);
    t.press("2");
    t.steps(1);
    t.press("B ");
    ASSERT_TRUE(t.stepsUntil(StepEnd::knockedOff));
    for (int r = 1; r <= 23; ++r) EXPECT_EQ(t.columnOf(r, "►", trainA), 0) << "A is gone";
    int knockOffTones = 0;
    for (const auto& tone : t.speaker.tones) knockOffTones += tone.kind == ToneKind::knockOff;
    EXPECT_GT(knockOffTones, 0);

    const int b = t.columnOf(1, "►", trainB);
    EXPECT_TRUE(t.press("F"));
    EXPECT_EQ(t.row(1, 1, 2), "a►") << "A back at the start";
    EXPECT_EQ(t.console.cellAt(1, 2).fg, trainA);
    t.steps(4);
    EXPECT_EQ(t.columnOf(1, "►", trainB), b + 2) << "the F typed meanwhile is lost: B keeps one";
    t.steps(20);
    EXPECT_EQ(t.row(24, 40, 53), " SCORE =    30") << "50 for the knock-off, less 20 for the ball";
}

// The ball, flying east on the struck train's row, runs into its last car at its first step.
// A knocked-off train takes no step of its own until it is relaunched, however many steps a
// turn it had, and a train knocked off earlier and never relaunched (the parked one) is
// passed over too; exactly one other step comes before the relaunch.
TEST(KnockOff, TheStruckTrainWaitsForItsRelaunchWhileOneOtherStepIsMade) {
    struct Case {
        const char* name;
        int trains;  // A to this train are on the layout, heading east on rows 5, 10, 15
        int struck, struckStepsPerCycle, selected;
        bool parkedBOff;  // train B parked and knocked off before
        int headCol[4];   // of A, B, C afterwards; 0: not checked
    };
    const Case cases[] = {
        // B makes the step, then A's first step after the relaunch.
        {"struck with two steps a turn", 2, 1, 2, 2, false, {0, 5, 31, 0}},
        // Skipping B lands on C, also off: A makes the step, and A again after C's relaunch.
        {"struck after the parked train", 3, 3, 1, 1, true, {0, 32, 0, 4}},
        {"struck with one step a turn", 2, 1, 1, 2, false, {0, 4, 32, 0}},
        {"struck while the other is selected", 2, 2, 1, 1, false, {0, 32, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::EngineGame t;
        testing::setConsist(t.game, 1, "abc");
        testing::setConsist(t.game, 2, "xy");
        testing::setConsist(t.game, 3, "fgh");
        for (int train = 1; train <= c.trains; ++train)
            t.placeAt(train, 5 * train, 30, Heading::east);
        PlayState& play = t.game.play;
        if (c.parkedBOff) {
            play.parkedTrain = 2;
            TrainState& b = t.mover(2);
            b.heading = Heading::parked;
            b.knockedOff = true;
            b.launched = false;
            b.headCellRow = 1, b.headCellCol = 0;
            for (int k = 1; k <= 2; ++k)
                t.game.movers.slot(firstSlot(2) + k - 1) = CarCell{1, 0, Heading::stopped};
        }
        t.mover(c.struck).stepsPerCycle = c.struckStepsPerCycle;
        play.selectedTrain = c.selected;
        const int lastCar = 30 - t.game.roster.carCount(c.struck);
        t.flyingBall(5 * c.struck, lastCar - 1, Heading::east, 5).stepsPerCycle = 2;
        t.mover(ballMover).nextCellCode = openGround;
        play.currentMover = 3;  // as after a throw: the ball moves next
        t.display.type("F");
        t.display.pollBudget = 0;

        EXPECT_THROW(playLoop(t.game), ScriptEnded);
        EXPECT_EQ(play.bonusPoints, 50);
        EXPECT_EQ(play.moveCount, 2) << "one step after the knock-off, one after the relaunch";
        EXPECT_TRUE(t.mover(c.struck).launched);
        EXPECT_FALSE(t.mover(c.struck).knockedOff);
        for (int train = 1; train <= 3; ++train) {
            if (c.headCol[train] != 0) {
                EXPECT_EQ(t.mover(train).headCol, c.headCol[train]) << "train " << train;
            }
        }
        EXPECT_EQ(t.row(5 * c.struck, 26, 31), "······") << "the struck train is gone";
    }
}

// The pace on a virtual clock: every step is seen, at pace 0 one step a frame and no faster;
// paces above a frame are what they were; the score's time term sees what the player saw.
TEST(Pace, EveryStepTakesAtLeastAFrameAndIsShown) {
    struct Case {
        float moveDelay;
        double secondsPerStep;
    };
    const Case cases[] = {{0.0f, frameSeconds}, {0.05f, 0.05}, {0.2f, 0.2}};
    for (const Case& c : cases) {
        std::string line;
        for (int col = 1; col <= 79; ++col) line += "═";
        PlayGame t({line});
        t.play().moveDelay = c.moveDelay;
        t.play().trainsInPlay = 1;
        t.display.pollBudget = 1200;
        const long presentsBefore = t.display.presents;
        const double start = t.clock.monotonic;
        EXPECT_THROW(playLoop(t.game), ScriptEnded);
        const double steps = t.play().moveCount;
        ASSERT_GT(steps, 1000) << c.moveDelay;
        EXPECT_NEAR((t.clock.monotonic - start) / steps, c.secondsPerStep, 1e-4) << c.moveDelay;
        // Every step sent, and never more than one sending a frame.
        const long presents = t.display.presents - presentsBefore;
        EXPECT_GE(presents, static_cast<long>(steps)) << c.moveDelay;
        EXPECT_LE(presents, (t.clock.monotonic - start) / frameSeconds + 1.001) << c.moveDelay;
        // The score's time term counts from the play start on the same clock.
        EXPECT_NEAR((t.clock.monotonic - t.play().playStartTime) / steps, c.secondsPerStep, 1e-4)
            << c.moveDelay;
    }
}

// At pace 0 a train refused at every step (A heading south onto east-west track) costs the
// others no time: the runner makes a step a frame, as it does alone, however many steps a turn
// the held train has. A game whose trains are all held waits a frame a round: asleep, never
// spinning, and never slower than that.
TEST(Pace, AHeldTrainCostsTheOthersNoFrame) {
    struct Case {
        const char* name;
        int trains;                  // A on row 5, B on row 10, both from column 30
        Heading headingA, headingB;  // south on row 5 is refused by the track of row 6
        int stepsA;                  // steps a turn of train A
        double movesPerFrame;        // moves of the whole game per frame of play time
        double framesPerRefusal;     // frames per refused step, when nothing moves
    };
    constexpr Heading E = Heading::east, S = Heading::south;
    const Case cases[] = {
        {"A alone", 1, E, E, 1, 1, 0},
        {"B beside a held A", 2, S, E, 1, 1, 0},
        {"B beside a held A of three steps a turn", 2, S, E, 3, 1, 0},
        {"A alone, held", 1, S, E, 1, 0, 1},
        {"A and B held", 2, S, S, 1, 0, 0.5},
        {"A of three steps a turn and B held", 2, S, S, 3, 0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::EngineGame t;
        std::string track;
        for (int col = 1; col <= 79; ++col) track += "═";
        t.picture({track, track}, 5);
        t.picture({track, track}, 10);
        t.placeAt(1, 5, 30, c.headingA);
        if (c.trains == 2) t.placeAt(2, 10, 30, c.headingB);
        PlayState& play = t.game.play;
        play.trainsInPlay = c.trains;
        play.moveDelay = 0;
        play.currentMover = 1;
        t.mover(1).stepsPerCycle = c.stepsA;
        const double start = t.clock.monotonic;
        constexpr int steps = 600;
        int refused = 0;
        for (int k = 0; k < steps; ++k) {
            const float before = play.moveCount;
            playStep(t.game);
            refused += play.moveCount == before;
        }
        const double frames = (t.clock.monotonic - start) / frameSeconds;
        if (c.movesPerFrame > 0) {
            EXPECT_NEAR(play.moveCount / frames, c.movesPerFrame, 0.01);
        } else {
            EXPECT_EQ(play.moveCount, 0);
            EXPECT_NEAR(frames / refused, c.framesPerRefusal, 0.01);
        }
    }
}

// The score line is refreshed by every 21st step, counted across games, and by no other step.
TEST(PlayStep, TheScoreLineComesBackEveryTwentyFirstStep) {
    std::string line;
    for (int col = 1; col <= 79; ++col) line += "═";
    PlayGame t({line});
    t.play().moveDelay = 0;
    const std::string blank(14, ' ');
    std::vector<int> shownAt;
    for (int step = 1; step <= 63; ++step) {
        t.console.printAt(24, 40, blank);
        EXPECT_EQ(playStep(t.game), StepEnd::ran);
        if (t.row(24, 40, 53) != blank) shownAt.push_back(step);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{21, 42, 63}));
    EXPECT_EQ(t.row(24, 40, 47), " SCORE =");
}

TEST(StartPlay, ChooserQuitReturnsAtOnce) {
    PlayGame t;
    t.dir.write("TINY.TRK", std::string(23 * 79, '\xCD'));
    t.display.type("Q\r");
    startPlay(t.game);
    EXPECT_EQ(t.display.pendingKeys(), 0u);
    EXPECT_EQ(t.row(16, 10, 51), "Type The Track File To Load Or  Q  To Quit");
}

TEST(StartPlay, MissingLayoutBringsTheChooserBackAndPlayNeverCreatesOne) {
    PlayGame t;
    t.dir.write("TINY.TRK", std::string(23 * 79, '\xCD'));
    t.dir.write("TINY.RT", " .25\r\n");
    t.dir.write("TINY.SW2", "");
    t.display.type("NOPE\rTINY\r");
    t.display.pollBudget = 2;
    t.play().moveDelay = 0.5f;
    EXPECT_THROW(startPlay(t.game), ScriptEnded);
    EXPECT_FALSE(t.dir.exists("NOPE.TRK"));
    EXPECT_EQ(t.game.layout.layoutName, "TINY");
    EXPECT_FLOAT_EQ(t.game.layout.routeFactor, 0.25f);
    EXPECT_FLOAT_EQ(t.play().moveDelay, 0.2f);
    EXPECT_EQ(t.game.layout.code(10, 10), 205);
    EXPECT_EQ(t.play().moveCount, 3);
    EXPECT_EQ(t.row(1, 1, 8), "···cba►═") << "three steps from the line-up";
    EXPECT_EQ(t.row(10, 1, 3), "═══");
}

}  // namespace
}  // namespace zimbrook
