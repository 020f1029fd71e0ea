// The player's keys during play: steering, launching, the ball throw, pace, modes, indicator.
#include "play/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts/cells.h"
#include "play/play_fixture.h"

namespace zimbrook {
namespace {

using testing::PlayGame;
using testing::straightRow;

// Plays whole games through the keyboard and reads the outcome from the screen, the tones and the
// virtual clock. press types keys and lets the game poll them, returning false once the run is
// over; steps then advances the game by single moves, shared among the trains in turn. A key's
// effect often shows only when the train concerned has its next move, so the step counts between a
// press and a check matter. Launching ends a poll early, which is why launch keys are usually
// pressed on their own.
constexpr int trainA = 14, trainB = 10, trainC = 13;  // the fixture's train colours

constexpr Heading E = Heading::east, SE = Heading::southEast, S = Heading::south,
                  SW = Heading::southWest, W = Heading::west, NW = Heading::northWest,
                  N = Heading::north, NE = Heading::northEast;

// The steering table as the player learns it: new heading by arrow and old heading E..NE.
struct SteerCase {
    std::uint8_t scanCode;
    const char* name;
    // Indexed in the order E, SE, S, SW, W, NW, N, NE, which the compass array in the test must
    // share.
    Heading expected[8];
};
// An arrow turns a train by an eighth at most, even when it points the opposite way: Up on a train
// heading S gives SE, and Left on one heading E gives NE. A train already heading the arrow's way
// stays on course.
constexpr SteerCase steerCases[] = {
    {scan::up, "Up", {NE, E, SE, W, NW, N, N, N}},
    {scan::left, "Left", {NE, S, SW, W, W, W, NW, N}},
    {scan::right, "Right", {E, E, SE, S, SW, N, NE, E}},
    {scan::down, "Down", {SE, S, S, S, SW, W, NW, E}},
};

TEST(Steering, EveryArrowOnEveryHeadingAndNoneOnATrainAtRest) {
    const Heading compass[] = {E, SE, S, SW, W, NW, N, NE};
    for (const SteerCase& c : steerCases) {
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(steer(c.scanCode, compass[i]), c.expected[i]) << c.name << " from " << i;
        EXPECT_EQ(steer(c.scanCode, Heading::parked), Heading::parked) << c.name;
        EXPECT_EQ(steer(c.scanCode, Heading::stopped), Heading::stopped) << c.name;
    }
    EXPECT_EQ(steer(scan::f3, N), N) << "no arrow";
}

// A on row 12 heading east with B behind it on row 1, both on open ground.
void twoTrainsApart(PlayGame& t) {
    // A must clear the left end of row 1 before B is put there. The first step after the launch is
    // A's, so B still stands in columns 1 to 3 when the row is read, its consist reversed behind
    // the locomotive.
    t.steps(10);
    ASSERT_TRUE(t.press("2"));
    t.steps(1);
    ASSERT_EQ(t.row(1, 1, 3), "ed►") << "B launched behind A";
}

TEST(Steering, AnArrowTurnsTheSelectedTrainOnly) {
    PlayGame t;
    twoTrainsApart(t);
    const int aCol = t.columnOf(1, "►", trainA);
    ASSERT_GT(aCol, 3);
    // Both keys go into one poll and are taken in order: B is selected first, so the arrow already
    // applies to it.
    t.press("B" + key(scan::down));
    t.steps(2);  // one step each
    EXPECT_EQ(t.columnOf(1, "►", trainA), aCol + 1) << "A runs on east along row 1";
    EXPECT_EQ(t.console.cellAt(2, 4).code, locoGlyphCode(SE)) << "B turned south-east";
    EXPECT_EQ(t.console.cellAt(2, 4).fg, 10) << "in B's colours";
}

TEST(BallThrow, TheBallFliesFromTheSelectedTrainAtTwoPointFourTimesItsSteps) {
    // The ball's steps a turn follow the thrower's: 1 gives 2, 2 gives 5, 3 gives 7.
    const int ballCells[] = {0, 2, 5, 7};
    for (int spc = 1; spc <= 3; ++spc) {
        PlayGame t({}, "a");
        t.steps(5);
        // A train starts at one step a turn, so spc - 1 presses of F reach spc; for 1 the string
        // is empty.
        t.press(std::string(static_cast<std::size_t>(spc - 1), 'F'));
        const int thrower = t.columnOf(1, "►");
        EXPECT_TRUE(t.press(" "));
        t.steps(ballCells[spc]);
        EXPECT_EQ(t.columnOf(1, "☼"), thrower + ballCells[spc]) << spc << " steps a turn";
        EXPECT_EQ(t.columnOf(1, "►"), thrower) << "the thrower waits for the ball's turn";
        t.steps(1);
        EXPECT_EQ(t.columnOf(1, "►"), thrower + 1) << spc;
    }
}

TEST(BallThrow, EachThrowCostsTwentyPointsAndASecondSpaceOnlyStartsTheStep) {
    PlayGame t(straightRow());
    t.steps(5);
    t.press(" ");
    // The first ball is still in flight, as no step has been made since. The score of -20 below,
    // not -40, shows that this press cost nothing.
    t.press(" ");
    t.steps(20);  // the 21st step shows the score
    EXPECT_EQ(t.row(24, 40, 53), " SCORE =   -20");
    EXPECT_EQ(t.console.cellAt(24, 45).fg, 1) << "in the highlight colours";
}

TEST(BallThrow, AParkedOrStoppedTrainThrowsNothing) {
    for (const Heading atRest : {Heading::parked, Heading::stopped}) {
        PlayGame t;
        t.steps(5);
        // Set directly after five steps, so that the throw is refused because of the heading and
        // not because the train never started.
        t.mover(1).heading = atRest;  // as parking or an unnumbered switch leaves it
        EXPECT_TRUE(t.press(" "));
        // Five steps and sixteen make 21, the step that shows the score.
        t.steps(16);
        // columnOf gives 0 when the glyph is not on the row, so every layout row is searched for a
        // ball.
        for (int r = 1; r <= 23; ++r) EXPECT_EQ(t.columnOf(r, "☼"), 0) << "no ball";
        EXPECT_EQ(t.row(24, 40, 53), " SCORE =     0") << "and no cost";
    }
}

// Launch keys: which presses launch which train. Ten steps pass before each poll, so a
// launched train has left the start; row 1 shows who stands there after the last.
struct LaunchCase {
    const char* name;
    const char* consistB;
    const char* consistC;
    std::vector<std::string> polls;
    const char* row1;  // columns 1-4 after the last poll
};
// A launched consist reads backwards on the row, "fgh" as hgf before its locomotive. Dots mean
// that nobody stands at the start: the key was refused and the trains already running have moved
// on.
const LaunchCase launchCases[] = {
    {"2 launches B", "de", "fgh", {"2"}, "ed►·"},
    {"3 with only A in play", "de", "fgh", {"3"}, "····"},
    {"2 with an empty consist", "", "fgh", {"2"}, "····"},
    {"1 while A runs", "de", "fgh", {"1"}, "····"},
    {"3 after B", "de", "fgh", {"2", "3"}, "hgf►"},
    {"3 with an empty consist", "de", "", {"2", "3"}, "····"},
    {"2 while B runs", "de", "fgh", {"2", "2"}, "····"},
};

TEST(LaunchKeys, ATrainIsLaunchedOnlyWhenItMayBe) {
    for (const LaunchCase& c : launchCases) {
        PlayGame t({}, "abc", c.consistB, c.consistC);
        for (const std::string& keys : c.polls) {
            // With two trains the ten steps are shared, five each, which still takes B from
            // columns 1 to 3 clear of the four columns checked.
            t.steps(10);
            t.press(keys);
        }
        // This step does not move the train just launched, so it is still seen at the start.
        t.steps(1);
        EXPECT_EQ(t.row(1, 1, 4), c.row1) << c.name;
    }
}

TEST(LaunchKeys, ALaunchStartsTheStepAndTheKeysAfterItWait) {
    PlayGame t({}, "abc", "de", "fgh");
    t.steps(10);
    // A launch that succeeds ends the poll and leaves F unread. A refused one does not, so the
    // later "22" is read to its end.
    EXPECT_TRUE(t.press("2F"));
    EXPECT_EQ(t.display.pendingKeys(), 1u) << "F waits for the next poll";
    EXPECT_EQ(t.console.cellAt(1, 3).fg, 10) << "train B's colours";
    t.steps(3);
    EXPECT_TRUE(t.press("22"));
    EXPECT_EQ(t.display.pendingKeys(), 0u) << "B runs: 2 is ignored and the poll goes on";
    // C only once B is in play; it starts at the left of row 1 as well.
    t.steps(10);
    EXPECT_TRUE(t.press("3"));
    EXPECT_EQ(t.row(1, 1, 4), "hgf►");
    EXPECT_EQ(t.console.cellAt(1, 4).fg, 13) << "train C's colours";
}

TEST(SelectKeys, OnlyTrainsInPlayCanBeSelectedAndTheIndicatorSaysWhich) {
    PlayGame t({}, "abc", "de", "fgh");
    t.press("BC");
    t.steps(1);
    EXPECT_EQ(t.row(24, 1, 6), " A    ");
    t.steps(10);
    t.press("2");
    // The indicator is drawn when the selected train moves, so the waits must cover a full round:
    // two steps with two trains, three with three.
    t.steps(4);
    t.press("C");
    t.steps(2);
    EXPECT_EQ(t.row(24, 1, 6), " A    ") << "C is not in play";
    t.press("B");
    t.steps(2);
    EXPECT_EQ(t.row(24, 1, 6), " B    ");
    t.steps(10);
    t.press("3");
    t.steps(3);
    t.press("C");
    t.steps(3);
    EXPECT_EQ(t.row(24, 1, 6), " C    ");
    t.press("A");
    t.steps(3);
    EXPECT_EQ(t.row(24, 1, 6), " A    ");
}

// The indicator is redrawn by the selected train's own steps, and by no other.
TEST(SelectKeys, TheIndicatorChangesWithTheSelectedTrainsNextStep) {
    PlayGame t({}, "abc", "de");
    t.steps(10);
    t.press("2");
    t.steps(2);  // A's step, then B's: A moves next
    t.press("B");
    t.steps(1);
    EXPECT_EQ(t.row(24, 1, 6), " A    ") << "A's step leaves the indicator";
    t.steps(1);
    EXPECT_EQ(t.row(24, 1, 6), " B    ") << "B's step shows it";
    // Wiping the indicator by hand makes a redraw visible. B is selected, so A's step must leave
    // the blanks alone.
    t.console.printAt(24, 1, "      ");
    t.steps(1);
    EXPECT_EQ(t.row(24, 1, 6), "      ") << "A's step draws nothing there";
}

TEST(PaceKeys, FasterAndSlowerSetTheSelectedTrainsStepsATurnWithinOneToTen) {
    struct Case {
        const char* keys;
        int cellsPerTurn;  // of A, while B makes one
    };
    // The pace starts at 1 and is held within 1 to 10 at each press, not at the end: FFFFS gives 1
    // + 4 - 1 = 4, and SSF gives 2 because the two presses at the lower limit leave no debt for F
    // to work off.
    const Case cases[] = {
        {"F", 2}, {"FFFFFFFFFFFFFFF", 10}, {"FFFFS", 4}, {"FFSSSSSSS", 1}, {"SSF", 2}};
    for (const Case& c : cases) {
        PlayGame t({}, "abc", "de");
        t.steps(20);
        t.press("2");
        t.steps(2);  // A's step, then B's first; A's turn comes next
        t.press(c.keys);
        const int a = t.columnOf(1, "►", trainA);
        // The two checks pin the pace from both sides: a slower A falls short of the wanted column
        // here, and a faster one would move again in the step after, which must be B's.
        t.steps(c.cellsPerTurn);
        EXPECT_EQ(t.columnOf(1, "►", trainA), a + c.cellsPerTurn) << c.keys;
        t.steps(1);
        EXPECT_EQ(t.columnOf(1, "►", trainA), a + c.cellsPerTurn) << c.keys << ": then B's step";
    }
}

TEST(PaceKeys, F3ShortensThePauseToExactlyNoneAndF4LengthensItWithoutLimit) {
    struct Case {
        std::string keys;
        double secondsPerStep;
    };
    // The pause starts at 0.2 s and changes by 0.05 s a press, so three presses of F3 leave 0.2 -
    // 3 * 0.05 = 0.05 s.
    const Case cases[] = {
        {"", 0.2},
        {key(scan::f3), 0.15},
        {key(scan::f3) + key(scan::f3) + key(scan::f3), 0.05},
        {key(scan::f4), 0.25},
    };
    for (const Case& c : cases) {
        PlayGame t;
        t.press(c.keys);
        const double start = t.clock.monotonic;
        t.steps(10);
        EXPECT_NEAR((t.clock.monotonic - start) / 10, c.secondsPerStep, 1e-6) << c.secondsPerStep;
    }
    // Four presses and more leave no pause: a step then takes one display frame at most.
    for (const int presses : {4, 5}) {
        PlayGame t;
        std::string faster;
        for (int i = 0; i < presses; ++i) faster += key(scan::f3);
        t.press(faster);
        const double start = t.clock.monotonic;
        t.steps(10);
        EXPECT_LE((t.clock.monotonic - start) / 10, frameSeconds + 1e-6) << presses;
    }
    PlayGame t;
    std::string slower;
    // The long pause is 0.2 + 200 * 0.05 = 10.2 s, spent on the virtual clock.
    for (int i = 0; i < 200; ++i) slower += key(scan::f4);
    t.press(slower);
    const double start = t.clock.monotonic;
    t.steps(1);
    EXPECT_NEAR(t.clock.monotonic - start, 10.2, 1e-3);
}

// L mode: when it may come on, and that it may always go off.
TEST(ModeKeys, RandomSteeringNeedsAnotherTrainRunningAndShowsInTheIndicator) {
    PlayGame t({}, "abc", "de", "fgh");
    t.press("L");
    t.steps(1);
    EXPECT_EQ(t.row(24, 1, 6), " A    ") << "A alone: no L mode";
    t.steps(10);
    t.press("2");
    // L needs a press of its own: typed behind 2 it would stay unread, since the launch ends that
    // poll.
    t.press("L");
    t.steps(2);
    EXPECT_EQ(t.row(24, 1, 6), " A  L ");
    t.press("L");
    t.steps(2);
    EXPECT_EQ(t.row(24, 1, 6), " A    ") << "L again switches it off";
}

// A parked train does not count: with two trains in play, parking one leaves too few.
TEST(ModeKeys, RandomSteeringDoesNotCountAParkedTrain) {
    struct Case {
        int trains, parked;
        const char* indicator;
    };
    // What counts is the trains left running: two with one parked leave one, which is too few,
    // while three with one parked leave two.
    const Case cases[] = {
        {2, 0, " A  L "}, {2, 1, " A    "}, {2, 2, " A    "}, {3, 0, " A  L "}, {3, 2, " A  L "}};
    for (const Case& c : cases) {
        PlayGame t({}, "abc", "de", "fgh");
        // A is in play from the start, so the launches begin with 2.
        for (int launch = 2; launch <= c.trains; ++launch) {
            t.steps(10);
            t.press(std::to_string(launch));
        }
        // This must come before L, because the key is judged against the trains running when it is
        // read.
        t.play().parkedTrain = c.parked;  // as a parking cell leaves it
        t.press("L");
        t.steps(3);
        EXPECT_EQ(t.row(24, 1, 6), c.indicator) << c.trains << " trains, parked " << c.parked;
    }
}

TEST(ModeKeys, DHidesTheIndicatorAndBlanksItInTheNormalColours) {
    PlayGame t;
    t.steps(1);
    EXPECT_EQ(t.row(24, 1, 6), " A    ");
    EXPECT_EQ(t.console.cellAt(24, 5).fg, 1);
    // A's colour 14 serves as a background with its lowest three bits alone, which makes it 6.
    EXPECT_EQ(t.console.cellAt(24, 5).bg, 14 & 7);
    EXPECT_EQ(t.console.foreground(), 15) << "back to the normal colours";

    // The indicator text takes six columns; the marks in 7 and 8 show that D blanks eight.
    t.console.printAt(24, 7, "xx");
    t.press("D");
    EXPECT_EQ(t.row(24, 1, 9), std::string(8, ' ') + " ");
    EXPECT_EQ(t.console.cellAt(24, 8).bg, 1) << "blanked in the normal colours";
    t.steps(3);
    EXPECT_EQ(t.row(24, 1, 8), std::string(8, ' ')) << "no indicator while hidden";
    t.press("D");
    t.steps(1);
    EXPECT_EQ(t.row(24, 1, 6), " A    ");
}

TEST(ModeKeys, NSilencesTheStepsAndBringsThemBack) {
    PlayGame t(straightRow());
    t.steps(2);
    EXPECT_FALSE(t.newTones().empty()) << "the track's tone";
    t.press("N");
    t.steps(5);
    // Tones already handed out by the earlier call must not come back, or this check would fail
    // however silent the steps were.
    EXPECT_TRUE(t.newTones().empty());
    t.press("N");
    t.steps(5);
    EXPECT_FALSE(t.newTones().empty());
}

// The first row where a locomotive of heading h stands, or 0.
int rowOfLocomotive(const PlayGame& t, Heading h) {
    // Row 24 is left out because it holds the indicator and the score, not the layout.
    for (int r = 1; r <= 23; ++r)
        for (int c = 1; c <= 80; ++c)
            if (t.console.cellAt(r, c).code == locoGlyphCode(h)) return r;
    return 0;
}

TEST(ModeKeys, RTurnsATrainAboutOnlyAlongARowOrAColumn) {
    PlayGame east({}, "a");
    east.steps(10);
    east.press("R");
    east.steps(2);
    EXPECT_EQ(rowOfLocomotive(east, W), 1) << "heading west on row 1";

    PlayGame diagonal({}, "a");
    diagonal.steps(10);
    // Down turns the train from E to SE. One step takes it from row 1 to row 2, and two more after
    // the refused R take it to row 4.
    diagonal.press(key(scan::down));
    diagonal.steps(1);
    diagonal.press("R");
    diagonal.steps(2);
    EXPECT_EQ(rowOfLocomotive(diagonal, SE), 4) << "no turn about on a diagonal: on it goes";
    // Nor is the press kept for an arrow typed after it: back on a row, the train runs on.
    diagonal.press("R" + key(scan::up));
    diagonal.steps(3);
    EXPECT_EQ(rowOfLocomotive(diagonal, E), 4);
    EXPECT_EQ(rowOfLocomotive(diagonal, W), 0);
}

TEST(OtherKeys, EveryUnlistedKeyIsIgnored) {
    std::string unlisted;
    // The literal is split because a hex escape takes in every hex digit that follows: written as
    // one, the digits 1, 2, 3 and the letters up to F would become part of the escape.
    const std::string listed =
        " \x1b"
        "123ABCDFLNRSabcdflnrs";
    // An int counter is needed, as an eight-bit one would wrap round before reaching 256 and the
    // loop would not end.
    for (int code = 1; code < 256; ++code)
        if (listed.find(static_cast<char>(code)) == std::string::npos)
            unlisted += static_cast<char>(code);
    for (int scanCode = 0; scanCode < 256; ++scanCode) {
        if (scanCode == scan::f3 || scanCode == scan::f4 || scanCode == scan::up ||
            scanCode == scan::left || scanCode == scan::right || scanCode == scan::down)
            continue;
        unlisted += key(static_cast<std::uint8_t>(scanCode));
    }
    // Two games run alike, and one of them gets the unlisted keys. Comparing the whole screen and
    // the tones catches side effects that no single check would name.
    PlayGame quiet(straightRow());
    PlayGame typed(straightRow());
    quiet.steps(5);
    typed.steps(5);
    EXPECT_TRUE(typed.press(unlisted));
    EXPECT_EQ(typed.display.pendingKeys(), 0u);
    const double start = typed.clock.monotonic;
    quiet.steps(30);
    typed.steps(30);
    EXPECT_EQ(typed.console.screen().cells, quiet.console.screen().cells)
        << "nothing drawn, nothing moved";
    EXPECT_EQ(typed.newTones(), quiet.newTones());
    EXPECT_NEAR(typed.clock.monotonic - start, 30 * 0.2, 1e-6) << "the pace kept";
}

TEST(AbandonKey, YesClearsTheScreenAndEndsTheRun) {
    PlayGame t;
    t.steps(3);
    // The x is neither yes nor no, so the question stays open until y answers it.
    EXPECT_FALSE(t.press("\x1bxy"));
    EXPECT_EQ(t.row(23, 1, 80), std::string(80, ' '));
    EXPECT_EQ(t.row(1, 1, 80), std::string(80, ' '));
    EXPECT_EQ(t.console.cellAt(12, 40).bg, 1);
}

TEST(AbandonKey, NoRestoresRowTwentyThreeAndBlanksTheScoreAndThePlayGoesOn) {
    // The track lies on row 23, where the question is asked, so there is something to restore.
    PlayGame t(straightRow(23));
    // The score first appears on the 21st step; without it the blanking check below would pass on
    // an empty row.
    t.steps(21);
    ASSERT_EQ(t.row(24, 40, 47), " SCORE =");
    const std::string row23 = t.row(23);
    EXPECT_TRUE(t.press("\x1bn"));
    EXPECT_EQ(t.row(23), row23);
    EXPECT_EQ(t.console.cellAt(23, 30).bg, 1) << "normal colours again";
    EXPECT_EQ(t.row(24, 40, 69), std::string(30, ' '));
    const int a = t.columnOf(1, "►");
    t.steps(1);
    EXPECT_EQ(t.columnOf(1, "►"), a + 1) << "the game goes on";
}

}  // namespace
}  // namespace zimbrook
