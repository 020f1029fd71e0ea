// The motion step: cell actions in motion, refusals, turn-abouts, parking, marks and tones.
#include "engine/motion_step.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/game_error.h"

namespace zimbrook::testing {
namespace {

using namespace zimbrook::testing::compass;

// Train A with one car, heading h at (10, 10), about to enter the cell glyph.
struct OneCell : EngineGame {
    // The train stands one cell short of the glyph, so a single step in heading h enters it; with
    // h = SE the glyph goes to (11, 11). nextRow and nextCol keep that cell for moved().
    OneCell(const char* glyph, Heading h) {
        setCars(1, "a");
        nextRow = 10 + rowChange(h);
        nextCol = 10 + colChange(h);
        picture({glyph}, nextRow, nextCol);
        placeAt(1, 10, 10, h);
    }
    // Fits a plain step onto the glyph only. A turn-about puts the head behind the last car
    // instead, so the tests with a pending request compare coordinates themselves.
    bool moved() const {
        return game.movers[1].headRow == nextRow && game.movers[1].headCol == nextCol;
    }
    int nextRow, nextCol;
};

TEST(CellAction, TurnsTonesAndRefusalsInMotion) {
    struct Case {
        const char* glyph;
        Heading heading, wantHeading;
        bool moves;
        int toneFreq;
    };
    // A refusal still sets the pitch: south onto "═" leaves 320 on the mover, though it stays at
    // (10, 10) with its heading unchanged. An accepted step enters the cell and takes the new
    // heading there, so SE onto "═" ends at (11, 11) heading E. "<" entered southward goes west
    // with no switch number set, so that approach does not depend on the drawn exits.
    const Case cases[] = {
        {"═", S, S, false, 320},  {"═", SE, E, true, 320},  {"═", NE, E, true, 320},
        {"║", E, E, false, 900},  {"║", SW, S, true, 900},  {"╔", W, S, true, 220},
        {"╔", E, E, false, 220},  {"╝", S, W, true, 220},   {"╬", SE, SE, false, 460},
        {"╬", S, S, true, 460},   {"<", S, W, true, 600},   {"A", N, N, true, 400},
        {"╣", W, W, false, 220},  {"╣", S, S, true, 220},   {"╩", NW, NW, false, 220},
        {"#", E, NE, true, 1000}, {"*", E, SW, true, 800},  {"O", E, NW, true, 700},
        {"/", E, NE, true, 800},  {"\\", E, SE, true, 900}, {"‼", NE, NE, true, 500},
        {"=", E, E, true, 500},   {"%", SW, SW, true, 0},   {"└", NW, NW, true, 0},
        {"·", SE, SE, true, 0},
    };
    for (const Case& c : cases) {
        OneCell g(c.glyph, c.heading);
        g.step(1);
        const TrainState& m = g.mover(1);
        const int h = c.heading.number();
        EXPECT_EQ(m.heading, c.wantHeading) << c.glyph << " h" << h;
        EXPECT_EQ(g.moved(), c.moves) << c.glyph << " h" << h;
        EXPECT_EQ(m.toneFreq, c.toneFreq) << c.glyph << " h" << h;
        EXPECT_EQ(g.game.play.moveCount, c.moves ? 1 : 0) << c.glyph;
    }
}

TEST(CellAction, ARefusedTrainNeitherMovesDrawsNorSoundsNorWaits) {
    OneCell g("═", S);
    // A delay above zero, so that a wait made by a refused step would show up in the clock.
    g.game.play.moveDelay = 0.2f;
    // The request must outlive the refusals: it is still pending after five of them and is used up
    // by the first step that moves.
    g.mover(1).reverseRequested = true;
    const Screen before = g.console.screen();
    for (int k = 0; k < 5; ++k) EXPECT_EQ(g.step(1), StepResult::refused);
    EXPECT_TRUE(before.cells == g.console.screen().cells);
    EXPECT_TRUE(g.speaker.tones.empty());
    // No pause at all: the play loop decides when a round of refusals waits for a frame.
    EXPECT_EQ(g.clock.paused, 0);
    EXPECT_EQ(g.game.play.moveCount, 0);
    EXPECT_EQ(g.mover(1).headRow, 10);
    EXPECT_TRUE(g.mover(1).reverseRequested);
    // Steered off the refusing cell, it moves again, and the pending request turns it about.
    g.mover(1).heading = E;
    g.step(1);
    // With one car the jump goes to 10 - (1 + 1) = 8, counted from the cell the head stood on and
    // not from column 11, which it was about to enter.
    EXPECT_EQ(g.mover(1).headCol, 8);
    EXPECT_EQ(g.mover(1).heading, W);
    EXPECT_EQ(g.game.play.moveCount, 1);
}

TEST(CellAction, HeldTonesProtectAgainstTheIfFreeKinds) {
    struct Case {
        const char* glyph;
        Heading heading;
        // While toneSteps is above 0 the pitch is held, and only some kinds of cell may replace
        // it.
        int toneFreq, toneSteps;  // before the step
        int wantFreq, wantSteps;  // after it, the step tone having counted down
    };
    // The cell acts first, then the step tone takes one off a count above 0. Straight track
    // overwrites both values: 900 with 5 steps left becomes 320 with 1 + 1 car = 2, less one for
    // this step. The end-of-line cell clears pitch and count even when the tone was held.
    const Case cases[] = {
        {"/", E, 320, 2, 320, 1},  // a held tone keeps sounding over a diagonal
        {"/", E, 320, 0, 800, 1},  // once run down, the diagonal holds its own (1 + 1 car, -1)
        {"║", S, 320, 0, 900, 0},  // the north-south pitch does not hold
        {"║", S, 320, 1, 320, 0}, {"·", E, 320, 0, 0, 0},    // open ground silences a free tone
        {"·", E, 320, 2, 320, 1}, {"═", E, 900, 5, 320, 1},  // straight track always holds
        {"╞", SE, 0, 0, 850, 1},   // a reverser crossed diagonally holds its pitch
        {"╞", S, 220, 0, 220, 0},  // crossed along its other line it leaves the tone alone
        {"@", E, 320, 2, 0, 0},
    };
    for (const Case& c : cases) {
        OneCell g(c.glyph, c.heading);
        g.mover(1).toneFreq = c.toneFreq;
        g.mover(1).toneSteps = c.toneSteps;
        g.step(1);
        EXPECT_EQ(g.mover(1).toneFreq, c.wantFreq)
            << c.glyph << " " << c.toneFreq << "/" << c.toneSteps;
        EXPECT_EQ(g.mover(1).toneSteps, c.wantSteps)
            << c.glyph << " " << c.toneFreq << "/" << c.toneSteps;
    }
}

TEST(StepTone, ThreeNotesEachDrawnStepUnlessTheSoundIsOff) {
    OneCell g("═", E);
    // Column 11 holds the glyph, so the second cell of track lies ready for a further step east.
    g.game.layout.setCode(10, 12, 205);
    g.step(1);
    using T = RecordingSpeaker::Tone;
    // The first note is the pitch the straight track has just set on the mover. The whole list is
    // compared, so an extra note would fail the test too.
    EXPECT_EQ(g.speaker.tones, (std::vector<T>{{320, 0.2}, {1420, 0.1}, {520, 0.1}}));
    EXPECT_EQ(g.mover(1).toneSteps, 1);

    // Dropping the notes of the first step makes the later emptiness check speak for the silent
    // step alone.
    g.speaker.tones.clear();
    g.game.play.soundOff = true;
    g.mover(1).toneSteps = 1;
    g.game.layout.setCode(10, 12, 47);  // a diagonal: if free, so the count-down matters
    g.step(1);
    EXPECT_TRUE(g.speaker.tones.empty());
    // With the sound on, this step would have brought the count from 1 to 0, as "║" does in the
    // table of held tones.
    EXPECT_EQ(g.mover(1).toneSteps, 1);  // the count-down waits while the sound is off
    EXPECT_EQ(g.mover(1).toneFreq, 320);
}

TEST(TurnAbout, OnRequestOnlyAlongTheFourMainHeadingsAfterTheCellHasTurned) {
    struct Case {
        const char* glyph;
        Heading heading;
        int wantRow, wantCol;
        Heading wantHeading;
    };
    // The jump is counted from (10, 10), where the head stood, along the heading the cell has
    // given: with one car it covers two cells, so W lands at column 12 and N at row 12. For "═"
    // entered SE the row is already the entered one, 11, while the column comes from the old 10.
    const Case cases[] = {
        {"·", SE, 11, 11, SE},  // a diagonal heading ignores the request
        {"═", SE, 11, 8, W},    // turned east by the track, then about: column 10 - (1 + 1)
        {"═", W, 10, 12, E},   {"║", N, 12, 10, S}, {"║", S, 8, 10, N},
    };
    for (const Case& c : cases) {
        OneCell g(c.glyph, c.heading);
        g.game.layout.setCode(10, 8, 37);
        g.mover(1).reverseRequested = true;
        g.step(1);
        EXPECT_EQ(g.mover(1).headRow, c.wantRow) << c.glyph << c.heading.number();
        EXPECT_EQ(g.mover(1).headCol, c.wantCol) << c.glyph << c.heading.number();
        EXPECT_EQ(g.mover(1).heading, c.wantHeading) << c.glyph << c.heading.number();
        EXPECT_EQ(g.shown(c.wantRow, c.wantCol), locoGlyphCode(c.wantHeading))
            << c.glyph << c.heading.number();
        // The request is used up in every row of the table, including the diagonal one that
        // ignores it, so it does not carry over to a later straight heading.
        EXPECT_FALSE(g.mover(1).reverseRequested);
    }
    OneCell turned("═", SE);
    // The head ends at (11, 8), but the first trail code is taken from row 10, where the head
    // stood before the step. That is why the tell-tale code 37 is planted at (10, 8).
    turned.game.layout.setCode(10, 8, 37);
    turned.mover(1).reverseRequested = true;
    turned.step(1);
    EXPECT_EQ(turned.mover(1).trailCodes[1], 37);  // read in the head's own row
}

// Train B with three cars on row 7, its head at column 40.
struct ReverserRun : EngineGame {
    // The reverser is written after the loop, which would otherwise cover it with straight track.
    // The head stands one cell before it on the side the heading comes from: column 40 for E and
    // 42 for W with the default reverser at 41.
    explicit ReverserRun(Heading heading, int reverserCol = 41, const std::string& cars = "def") {
        setCars(2, cars);
        for (int c = 1; c <= 79; ++c) game.layout.setCode(7, c, 205);
        game.layout.setCode(7, reverserCol, 198);
        show();
        placeAt(2, 7, reverserCol - colChange(heading), heading);
    }
};

TEST(TurnAbout, AtAReverserEastboundWithSoundAndMark) {
    ReverserRun g(E);
    g.step(2);
    using T = RecordingSpeaker::Tone;
    // Stops the test here if the tones are missing, since the next lines index the list.
    ASSERT_GE(g.speaker.tones.size(), 2u);
    EXPECT_EQ(g.speaker.tones[0], (T{900, 3, ToneKind::reverser}));
    EXPECT_EQ(g.speaker.tones[1], (T{500, 3, ToneKind::reverser}));
    EXPECT_EQ(g.mover(2).heading, W);
    // Three cars: 40 - (1 + 3) = 36, the first cell behind the old last car.
    EXPECT_EQ(g.mover(2).headCol, 36);
    EXPECT_EQ(g.row(7, 36, 41), "╞def═╞");  // the mark shows the entered code over the locomotive
    EXPECT_TRUE(g.reversed(7, 36));
    EXPECT_TRUE(g.mover(2).markPending);
    // The new glyph is already set on the mover, although the mark hides it on the screen until
    // the next step.
    EXPECT_EQ(g.mover(2).locoGlyph, std::string(1, char(17)));
    g.step(2);  // the mark goes; the train leads west
    EXPECT_EQ(g.row(7, 35, 41), "◄def══╞");
    EXPECT_FALSE(g.reversed(7, 36));
}

TEST(TurnAbout, AtAReverserWestboundWithoutMark) {
    ReverserRun g(W);
    g.step(2);
    EXPECT_EQ(g.mover(2).heading, E);
    // The head started at column 42, so it lands on 42 + (1 + 3) = 46, with the cars left in 43 to
    // 45.
    EXPECT_EQ(g.mover(2).headCol, 46);
    EXPECT_EQ(g.row(7, 41, 46), "╞═fed►");  // the old locomotive cell shows its code again
    EXPECT_FALSE(g.mover(2).markPending);
    EXPECT_EQ(g.speaker.tones.size(), 2u);
}

TEST(TurnAbout, SevenCarsJumpWithinTheLayoutOrStopAtItsEdge) {
    ReverserRun west(W, 4, "1234567");  // head at column 5, cars in 6 to 12
    west.step(2);
    // 5 + (1 + 7) = 13, which lies within the 79 columns.
    EXPECT_EQ(west.mover(2).headCol, 13);
    EXPECT_EQ(west.mover(2).heading, E);

    ReverserRun east(E, 6, "1234567");  // head at column 5, its cars across the left edge
    const Screen before = east.console.screen();
    east.step(2);
    EXPECT_EQ(east.mover(2).heading, W);
    // The jump would end at 5 - (1 + 7) = -3, off the layout. The head therefore keeps its column
    // and only the heading turns, with nothing redrawn.
    EXPECT_EQ(east.mover(2).headCol, 5);
    EXPECT_EQ(east.car(2, 1).col, 4);
    EXPECT_TRUE(before.cells == east.console.screen().cells);
    // The mark stays owed because no locomotive was drawn in this step; the next step pays it at
    // column 4 and clears the flag.
    EXPECT_TRUE(east.game.movers.markCell);
    // Next step it runs onto its own first car: no collision, and the pending mark lands there.
    east.speaker.tones.clear();
    EXPECT_EQ(east.step(2), StepResult::moved);
    EXPECT_EQ(east.mover(2).headCol, 4);
    EXPECT_TRUE(east.reversed(7, 4));
    EXPECT_FALSE(east.game.movers.markCell);
}

TEST(Bridge, EnteredDiagonallyIsRecordedButNeitherHidesNorScores) {
    OneCell g("‼", NE);
    g.step(1);
    EXPECT_EQ(g.game.play.bonusPoints, 0);
    EXPECT_EQ(g.mover(1).hideAxis, Axis::none);
    EXPECT_FALSE(g.mover(1).markPending);
    EXPECT_EQ(g.shown(9, 11), 47);  // the locomotive is drawn
    EXPECT_EQ(g.mover(1).toneFreq, 500);
    EXPECT_EQ(g.mover(1).toneSteps, 1);
    // One entry has been made: entries are filled from index 1, and crossingNext names the next
    // free one.
    ASSERT_EQ(g.game.crossings.crossingNext, 2);
    EXPECT_EQ(g.game.crossings.entries[1].row, 9);
    EXPECT_EQ(g.game.crossings.entries[1].col, 11);
    EXPECT_EQ(g.game.crossings.entries[1].code, 19);
}

TEST(Bridge, AColumnRunHidesTheLocomotiveAndMarksTheBridge) {
    OneCell g("=", S);
    g.step(1);
    EXPECT_EQ(g.game.play.bonusPoints, 5);
    // The southward run sets the axis that the diagonal entry left at none. The hidden stretch
    // starts at the bridge's own row, 11, so the screen keeps the bridge glyph there, in reverse,
    // instead of the locomotive.
    EXPECT_EQ(g.mover(1).hideAxis, Axis::column);
    EXPECT_EQ(g.mover(1).hideFirstRow, 11);
    EXPECT_EQ(g.shown(11, 10), 61);
    EXPECT_TRUE(g.reversed(11, 10));
}

constexpr ToneKind event = ToneKind::parking;
// Eight falling notes, each one unit longer than the one before. Comparing against the full list
// also proves that no ordinary step tone is mixed in with the whistle.
const std::vector<RecordingSpeaker::Tone> whistle{
    {1000, 4, event}, {900, 5, event}, {800, 6, event},  {700, 7, event},
    {500, 8, event},  {350, 9, event}, {200, 10, event}, {100, 11, event}};

TEST(Parking, OnlyTheFirstParkingWhistlesAndIsRecorded) {
    EngineGame g;
    g.picture({"═══@"}, 4, 10);
    g.picture({"═══@"}, 6, 10);
    g.placeAt(1, 4, 12, E);
    g.placeAt(2, 6, 12, E);
    // Train 3 is selected, so neither of the two trains that park here is the selected one.
    g.game.play.selectedTrain = 3;
    g.game.play.trainsInPlay = 3;
    g.step(1);
    EXPECT_EQ(g.mover(1).heading, Heading::parked);
    EXPECT_EQ(g.speaker.tones, whistle);
    EXPECT_EQ(g.game.play.parkedTrain, 1);
    // The first parking sets the latch, and with it set the second train parks without a whistle
    // and without replacing parkedTrain.
    EXPECT_TRUE(g.game.play.parkLatch);

    g.speaker.tones.clear();
    g.step(2);
    EXPECT_EQ(g.mover(2).heading, Heading::parked);
    EXPECT_TRUE(g.speaker.tones.empty());
    EXPECT_EQ(g.game.play.parkedTrain, 1);
    // Re-entering the end-of-line cell stays silent too.
    g.step(1);
    EXPECT_TRUE(g.speaker.tones.empty());
    // A parked heading moves the head by nothing, so each further step enters column 13 again.
    EXPECT_EQ(g.mover(1).headCol, 13);
}

TEST(Parking, ALaterParkedTrainDrivesOffAgainUnderRandomSteering) {
    EngineGame g;
    g.picture({"═══@═══"}, 6, 10);
    g.placeAt(2, 6, 12, E);
    // Setting the latch and recording train 1 as parked makes train 2 a later arrival. The
    // recorded parked train is exempt from random steering, so train 2 must not be the one in
    // parkedTrain.
    g.game.play.parkLatch = true;
    g.game.play.parkedTrain = 1;
    g.game.play.randomSteering = true;
    g.random.values = {93.5 / 350};  // adds 1: from -1 to 0, made 1
    g.step(2);
    EXPECT_EQ(g.mover(2).heading, E);
    EXPECT_TRUE(g.game.movers.randomPause);
    g.steps(2, 2);
    // The step that parked it at column 13 also drew the new heading, which takes effect from the
    // next step: 14, then 15.
    EXPECT_EQ(g.mover(2).headCol, 15);
}

TEST(Parking, ALoneParkedTrainAHandsOverToTrainB) {
    // No car, one car and the full seven put train B's head at columns 1, 2 and 8, since its cars
    // stand in the columns to the left of it.
    for (const std::string cars : {"", "d", "1234567"}) {
        EngineGame g;
        g.setCars(2, cars);
        g.picture({"═══@"}, 9, 10);
        g.placeAt(1, 9, 12, E);
        g.step(1);
        const int n = static_cast<int>(cars.size());
        EXPECT_EQ(g.game.play.currentMover, 2) << cars;
        EXPECT_EQ(g.game.play.selectedTrain, 2) << cars;
        EXPECT_EQ(g.game.play.trainsInPlay, 2) << cars;
        EXPECT_TRUE(g.mover(2).launched) << cars;
        EXPECT_EQ(g.mover(2).headCol, 1 + n) << cars;
        EXPECT_EQ(g.mover(2).headCellCol, 1 + n) << cars;
        EXPECT_EQ(g.shown(1, 1 + n), 16) << cars;
        EXPECT_TRUE(g.inTrainColours(1, 1 + n, 2)) << cars;
    }
}

TEST(Parking, TheSelectionRotatesPastAParkedTrain) {
    struct Case {
        int parked, trainsInPlay, wantSelected;
    };
    // The selection goes to the next train and wraps at trainsInPlay: 3 of 3 gives 1, and so does
    // 2 of 2.
    const Case cases[] = {{1, 2, 2}, {2, 3, 3}, {3, 3, 1}, {2, 2, 1}};
    for (const Case& c : cases) {
        EngineGame g;
        g.picture({"═══@"}, 9, 10);
        g.placeAt(c.parked, 9, 12, E);
        g.game.play.trainsInPlay = c.trainsInPlay;
        g.game.play.selectedTrain = c.parked;
        g.step(c.parked);
        EXPECT_EQ(g.game.play.selectedTrain, c.wantSelected) << c.parked << "/" << c.trainsInPlay;
        // With more than one train in play only the selection changes; the mover is not handed
        // over as it is for a lone train A.
        EXPECT_EQ(g.game.play.currentMover, c.parked);
    }
}

// The step only draws the explosion; ending the game is play's part.
TEST(Crash, ACrashCellPlaysTheExplosionThereAndLeavesTheEndToPlay) {
    OneCell g("X", E);
    EXPECT_EQ(g.step(1), StepResult::crash);
    EXPECT_EQ(g.shown(10, 11), 248) << "the last diamond is centred on the crash cell";
    EXPECT_EQ(g.mover(1).headCol, 10) << "not reset by the engine";
}

TEST(KnockOff, ResultTwoKnocksTheStruckTrainOffAndScores) {
    struct Case {
        int rammer, struck;  // the rammer is the selected train
    };
    for (const Case c : {Case{1, 2}, Case{2, 3}}) {
        EngineGame g;
        g.picture({"══════════"}, 5, 10);
        g.placeAt(c.rammer, 5, 12, E);
        g.placeAt(c.struck, 5, 17, E);  // its last car stands at column 14
        // Both head columns are moved together so that they agree. From 13 the next cell east is
        // 14, which holds the struck train's last car.
        g.mover(c.rammer).headCol = 13;
        g.mover(c.rammer).headCellCol = 13;
        g.game.play.selectedTrain = c.rammer;
        EXPECT_EQ(g.step(c.rammer), StepResult::knockOff) << c.rammer;
        EXPECT_EQ(g.game.play.bonusPoints, 50) << c.rammer;
        EXPECT_FALSE(g.mover(c.struck).launched) << c.rammer;
        EXPECT_TRUE(g.mover(c.struck).knockedOff) << c.rammer;
        EXPECT_EQ(g.game.play.currentMover, 1) << "train A moves next after " << c.rammer;
        EXPECT_EQ(g.mover(c.rammer).headCol, 13) << "the knocking train did not move";
    }
}

TEST(Switches, TheDrawPicksABranchByHalves) {
    struct Case {
        double random;
        Heading exit1, exit2;
        Heading wantHeading;
    };
    // A draw below 0.5 takes branch 1 and 0.5 itself already takes branch 2. Nothing but the table
    // decides the heading, so the western pairs follow the same split.
    const Case cases[] = {
        {0.0, NE, SE, NE},   {0.49, NE, SE, NE}, {0.5, NE, SE, SE},
        {0.999, NE, SE, SE}, {0.2, NW, SW, NW},  {0.7, NW, SW, SW},
    };
    for (const Case& c : cases) {
        EngineGame g;
        g.mover(1).nextRow = 3;
        g.mover(1).nextCol = 4;
        // The grid is indexed by column and then row, the reverse of nextRow and nextCol, and the
        // exit table by branch and then switch number.
        g.game.layout.switchGrid[4][3] = 7;
        g.game.layout.switchTable[1][7] = c.exit1;
        g.game.layout.switchTable[2][7] = c.exit2;
        g.random.values = {c.random};
        chooseSwitchExit(g.mover(1), g.game.layout, g.console);
        EXPECT_EQ(g.mover(1).heading, c.wantHeading) << c.random;
        EXPECT_EQ(g.random.seeds, 1);
    }
}

TEST(Switches, MissingOrCorruptSwitchNumbers) {
    EngineGame g;
    g.mover(1).nextRow = 3;
    g.mover(1).nextCol = 4;
    chooseSwitchExit(g.mover(1), g.game.layout,
                     g.console);  // no number: heading 0, the mover stays put
    EXPECT_EQ(g.mover(1).heading, Heading::stopped);
    // The table ends at switch 200, so 201 is the first number past it and raises the subscript
    // error instead of reading on.
    g.game.layout.switchGrid[4][3] = 201;
    try {
        chooseSwitchExit(g.mover(1), g.game.layout, g.console);
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST(Switches, AWyeInMotionTakesTheDrawnExit) {
    OneCell g("<", E);
    g.game.layout.switchGrid[11][10] = 1;
    g.game.layout.switchTable[1][1] = Heading::northEast;
    g.game.layout.switchTable[2][1] = Heading::southEast;
    g.random.values = {0.75};
    g.step(1);
    EXPECT_EQ(g.mover(1).heading, SE);
    // The exit turns the heading for the following step; this step still ends on the wye itself,
    // at column 11.
    EXPECT_EQ(g.mover(1).headCol, 11);
    EXPECT_EQ(g.mover(1).toneFreq, 600);
}

// Draws 93 to 99 add r - 92 to the heading number, wrapping from 8 to 1, and preventUTurn then
// corrects an exact reversal. For E, which is 1, a draw of 95 gives 1 + 3 = 4, SW; 96 gives 5, W,
// which is a reversal and becomes SE. For N, 97 gives 7 + 5 = 12, which wraps to 4, SW.
TEST(RandomTurn, SevenOfTheDrawsTurnAndNoneReverses) {
    struct Case {
        Heading heading;
        int r;
        Heading want;
    };
    constexpr Heading parked = Heading::parked, stopped = Heading::stopped;
    // clang-format off
    const Case cases[] = {
        {E, 50, E},      {E, 93, SE},      {E, 95, SW},          {E, 96, SE},            {E, 99, NE},
        {E, 100, E},     {W, 96, NW},      {NE, 93, E},          {N, 97, SW},            {parked, 96, stopped},
        {parked, 93, E}, {stopped, 95, S}, {parked, 349, parked}, {stopped, 10, stopped},
        {parked, 92, parked}, {stopped, 92, stopped},
    };
    // clang-format on
    for (const Case& c : cases) {
        EngineGame g;
        g.mover(3).heading = c.heading;
        // The half puts the value in the middle of its step, so that 350 times the value cuts down
        // to exactly r whatever the rounding.
        g.random.values = {(c.r + 0.5) / 350};
        randomTurn(g.mover(3), g.console);
        EXPECT_EQ(g.mover(3).heading, c.want) << c.heading.number() << " r" << c.r;
        EXPECT_EQ(g.random.seeds, 1);
    }
    EngineGame redraw;  // r = 0 is drawn again
    redraw.random.values = {0.0, 93.5 / 350};
    randomTurn(redraw.mover(1), redraw.console);
    EXPECT_EQ(redraw.mover(1).heading, SE);
}

TEST(RandomTurn, PreventUTurn) {
    struct Case {
        Heading previous, heading, want;
    };
    // Headings four numbers apart are opposite, and the result is then the previous heading plus
    // one: E to W gives SE, and NE, 8, wraps to E. The parked heading is -1, so S, 3, counts as
    // opposite too and yields 0, stopped. A pair such as E and SW is only three apart and passes
    // unchanged.
    const Case cases[] = {
        {E, W, SE}, {SW, NE, W}, {W, E, NW},   {NE, SW, E},
        {S, N, SW}, {E, SW, SW}, {NW, NW, NW}, {Heading::parked, S, Heading::stopped}};
    for (const Case& c : cases)
        EXPECT_EQ(preventUTurn(c.previous, c.heading), c.want)
            << c.previous.number() << "," << c.heading.number();
}

TEST(RandomTurn, RandomSteeringDrawsAtMostEverySecondStepAndSparesSelectedAndParkedTrains) {
    EngineGame g;
    g.picture({std::string(60, ' ')}, 12, 1);
    g.placeAt(2, 12, 10, E);
    g.placeAt(1, 15, 10, E);
    g.game.play.randomSteering = true;
    g.random.values = {0.5};  // r = 175: no turn
    g.step(2);
    EXPECT_EQ(g.random.seeds, 1);
    g.step(2);
    EXPECT_EQ(g.random.seeds, 1);
    // The second step found the pause set, skipped its draw and lifted the pause, which frees the
    // third step to draw.
    EXPECT_FALSE(g.game.movers.randomPause);
    g.step(2);
    EXPECT_EQ(g.random.seeds, 2);
    // A ball step between neither draws while the pause holds nor lifts it.
    g.flyingBall(5, 10, E, 3);
    g.step(ballMover);
    EXPECT_EQ(g.random.seeds, 2);
    EXPECT_TRUE(g.game.movers.randomPause);
    g.step(2);
    EXPECT_EQ(g.random.seeds, 2);
    // The previous step has lifted the pause, so only the parked exemption can keep this step from
    // drawing.
    g.game.play.parkedTrain = 2;
    g.step(2);  // the parked train
    EXPECT_EQ(g.random.seeds, 2);
    // Cleared so that the last step rests on the selected train's exemption alone.
    g.game.play.parkedTrain = 0;
    g.step(1);  // the selected train
    EXPECT_EQ(g.random.seeds, 2);
}

TEST(Ball, ANorthSouthLineDoesNotRefuseTheBallItLandsThere) {
    EngineGame g;
    g.picture({"║"}, 8, 21);
    TrainState& ball = g.flyingBall(8, 20, E, 3);
    // A train heading east is refused by this same glyph, but the ball enters it and ends its
    // flight there.
    g.step(ballMover);
    EXPECT_EQ(ball.headCol, 21);
    EXPECT_EQ(g.game.layout.code(8, 21), openGround);  // the landing blasted the track
    EXPECT_FALSE(g.game.play.ballInFlight);
    EXPECT_EQ(g.game.play.currentMover, 1);
}

TEST(Ball, TheStepThatEndsTheFlightLeavesNoMark) {
    EngineGame g;
    g.picture({"#"}, 8, 21);
    g.picture({"═══"}, 15, 10);
    g.placeAt(1, 15, 11, E);
    TrainState& ball = g.flyingBall(8, 20, E, 3);
    g.step(ballMover);  // lands on the deflector, which marks every heading
    EXPECT_EQ(g.game.play.currentMover, 1);
    // markCell can outlast a step, as the seven-car jump shows. Left set here, it would fall to
    // train A, which moves next.
    EXPECT_FALSE(g.game.movers.markCell);
    EXPECT_FALSE(g.mover(1).markPending);
    EXPECT_FALSE(ball.markPending);
    // The whole layout is searched, because a stray mark could be on the ball's cell or on the
    // train's.
    for (int r = 1; r <= 23; ++r)
        for (int c = 1; c <= 79; ++c) ASSERT_FALSE(g.reversed(r, c)) << r << "," << c;
}

}  // namespace
}  // namespace zimbrook::testing
