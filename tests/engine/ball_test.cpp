// The ball: its flight over fixture layouts, the landing that blasts track, and the knock-off.
#include "engine/ball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/motion_step.h"
#include "layouts/cells.h"
#include "play/collision.h"
#include "play/controls.h"
#include "play/play_fixture.h"
#include "support/compass.h"
#include "support/filming_display.h"

namespace zimbrook {
namespace {

using namespace zimbrook::testing::compass;

using testing::PlayGame;
using Tone = RecordingSpeaker::Tone;
// Short names for the tone kinds, used in the expected tone lists below.
constexpr ToneKind knockOff = ToneKind::knockOff, landing = ToneKind::landing,
                   reverser = ToneKind::reverser;

// Puts train A at (row, col) with heading and throws the ball from it.
void throwFrom(PlayGame& t, int row, int col, Heading heading) {
    // The head position and the head's cell are set to the same place, so the train is consistent
    // before the key is applied.
    TrainState& a = t.mover(1);
    a.headRow = row, a.headCol = col, a.heading = heading;
    a.headCellRow = row, a.headCellCol = col;
    a.locoGlyph = std::string(1, static_cast<char>(locoGlyphCode(heading)));
    // The space key throws the ball. A failed assertion returns from this helper only, so the
    // calling test carries on.
    ASSERT_EQ(applyPlayKey(t.game, " "), KeyOutcome::continuePolling);
}

// Recognises a drawn mover by its 300 Hz tone rather than by the screen. Only tones from index
// from onward count, so a caller notes the list's size before a step. A train's step sounds the
// same tone, so the caller must know which mover it stepped.
bool drewBall(const std::vector<Tone>& tones, std::size_t from) {
    for (std::size_t k = from; k < tones.size(); ++k)
        if (tones[k] == Tone{300, 1}) return true;
    return false;
}

// The ball's own steps until its flight ends; per step whether it was drawn.
std::vector<bool> fly(PlayGame& t, int maxSteps = 100) {
    // Each pass makes one step as play does, look-ahead first and then the step on its verdict.
    // The limit stops a flight that fails to end from hanging the test, and also lets a test ask
    // for a single step.
    std::vector<bool> drawn;
    while (t.play().ballInFlight && static_cast<int>(drawn.size()) < maxSteps) {
        // Set again on each pass because a step that ends the flight hands the turn back to train
        // 1.
        t.play().currentMover = ballMover;
        const Verdict ahead = lookAhead(t.game);
        // Taken after the look-ahead, so only tones of the step itself are counted.
        const std::size_t before = t.speaker.tones.size();
        stepTrain(t.game, ahead);
        drawn.push_back(drewBall(t.speaker.tones, before));
    }
    return drawn;
}

int countTrue(const std::vector<bool>& v) {
    return static_cast<int>(std::count(v.begin(), v.end(), true));
}

TEST(BallFlight, OverOpenGroundDrawnInThirtyNineCellsThenGone) {
    PlayGame t;
    throwFrom(t, 12, 10, E);
    t.play().currentMover = ballMover;
    // The first step is made by hand so the screen can be checked in mid-flight; the counts below
    // add it back as 1.
    stepTrain(t.game, lookAhead(t.game));
    EXPECT_EQ(t.row(12, 10, 11), "►☼") << "the cell left shows the thrower's locomotive";
    EXPECT_EQ(t.console.cellAt(12, 11).fg, 0) << "train A's colours exchanged";
    EXPECT_EQ(t.console.cellAt(12, 11).bg, 14 & 7);

    const auto drawn = fly(t);
    EXPECT_EQ(1 + countTrue(drawn), 39);
    // The flight takes 40 steps but draws 39: the last one removes the ball instead of drawing it.
    EXPECT_EQ(drawn.size() + 1, 40u);
    EXPECT_FALSE(t.play().ballInFlight);
    EXPECT_EQ(t.play().ballAge, 0);
    EXPECT_EQ(t.play().currentMover, 1);
    // The layout began empty, so equality with a new one shows that no cell was written.
    EXPECT_EQ(t.game.layout.layoutRows, Layout{}.layoutRows) << "open ground is never blasted";
    EXPECT_EQ(rowText(t.console.screen(), 12, 11, 79).find("☼"), std::string::npos);
}

TEST(BallFlight, UnderThreeBridgesFifteenPointsAndHidden) {
    PlayGame t;
    // Three bridge cells side by side. From column 15 the ball enters column 15 + k at step k, so
    // it meets them at steps 5 to 7.
    for (int c = 20; c <= 22; ++c) t.game.layout.setCode(12, c, 19);
    throwFrom(t, 12, 15, E);
    const auto drawn = fly(t);
    ASSERT_GE(drawn.size(), 8u);
    // Steps 5, 6 and 7 enter columns 20 to 22.
    EXPECT_EQ(std::vector<bool>(drawn.begin(), drawn.begin() + 8),
              (std::vector<bool>{true, true, true, true, false, false, false, true}));
    // Each bridge adds 5 points, 15 in all, on top of the -20 that comes with the throw.
    EXPECT_EQ(t.play().bonusPoints, -20 + 15);
    // The hidden steps still use up the flight: 39 drawn steps less 3 under the bridges leaves 36.
    EXPECT_EQ(countTrue(drawn), 36);
    for (int c = 20; c <= 22; ++c) EXPECT_EQ(t.game.layout.code(12, c), 19) << "the bridges stand";
}

TEST(BallFlight, ReverserAtAnAngleMirrorsAndHeadOnLands) {
    {
        PlayGame t;
        t.game.layout.setCode(12, 12, 198);  // ╞ entered heading south-east
        throwFrom(t, 11, 11, SE);
        // The first step enters the reverser at row 12, column 12 and turns the heading; the
        // second shows the new course. Only the column direction flips, so south-east becomes
        // south-west and the ball goes on to row 13, column 11.
        fly(t, 1);
        EXPECT_TRUE(t.play().ballInFlight);
        EXPECT_EQ(t.mover(ballMover).heading, SW);
        EXPECT_EQ(t.game.layout.code(12, 12), 198);
        fly(t, 1);
        EXPECT_EQ(t.mover(ballMover).headRow, 13);
        EXPECT_EQ(t.mover(ballMover).headCol, 11) << "flies on south-west";
    }
    {
        PlayGame t;
        t.game.layout.setCode(12, 12, 198);
        throwFrom(t, 12, 11, E);
        // Taken after the throw, so the throw's own sounds stay out of the comparison.
        const std::size_t before = t.speaker.tones.size();
        fly(t, 1);
        // Only the step's first two tones are compared, since the landing makes sounds of its own.
        const std::vector<Tone> sound(t.speaker.tones.begin() + static_cast<long>(before),
                                      t.speaker.tones.begin() + static_cast<long>(before) + 2);
        EXPECT_EQ(sound, (std::vector<Tone>{{900, 3, reverser}, {500, 3, reverser}}));
        EXPECT_EQ(t.game.layout.code(12, 12), openGround) << "lands on the reverser";
        EXPECT_FALSE(t.play().ballInFlight);
    }
}

// The ball is thrown straight at track in the next cell. Only that cell, column 11, may change;
// column 12 must keep its track.
TEST(BallLanding, OnTheTrackAheadBlastsItToOpenGround) {
    PlayGame t({"", "", "", "", "════════════════════"});
    throwFrom(t, 5, 10, E);
    const auto drawn = fly(t);
    EXPECT_EQ(drawn, std::vector<bool>{false}) << "lands at its first step";
    EXPECT_EQ(t.game.layout.code(5, 11), openGround);
    EXPECT_EQ(t.game.layout.code(5, 12), 205);
    EXPECT_EQ(t.row(5, 10, 11), "►·");
    EXPECT_EQ(t.console.cellAt(5, 11).bg, 1) << "open ground in the normal colours";
    EXPECT_FALSE(t.play().ballInFlight);
    EXPECT_EQ(t.play().currentMover, 1);
    EXPECT_EQ(t.play().moveCount, 0) << "a landing is not a counted step";
    const auto& tones = t.speaker.tones;
    const std::vector<Tone> flash{{500, 2, landing}, {900, 1, landing}};
    // The two tones are searched for as a consecutive pair, because other sounds are in the list
    // as well.
    EXPECT_NE(std::search(tones.begin(), tones.end(), flash.begin(), flash.end()), tones.end());
}

TEST(BallLanding, OnASwitchKeepsItsNumber) {
    PlayGame t;
    t.game.layout.setCode(12, 20, 60);  // wye splitting east
    // The grid is indexed column first, so [20][12] is row 12, column 20, the reverse of setCode
    // and switchNumber.
    t.game.layout.switchGrid[20][12] = 7;
    t.game.layout.switchTable[1][7] = Heading::east;
    t.game.layout.switchTable[2][7] = Heading::southEast;
    throwFrom(t, 12, 15, E);
    fly(t);
    EXPECT_EQ(t.game.layout.code(12, 20), openGround);
    // Landing replaces the cell's code but leaves the number in the grid.
    EXPECT_EQ(t.game.layout.switchNumber(12, 20), 7);
}

// The landing on a screen of its own that keeps each frame: the flash's two frames are seen.
struct LandingRig : testing::FilmedConsole {
    // The console and files belong to the base, which is constructed before this member that
    // refers to them.
    ScreenContext screen{console, files};
    Layout layout;
    PlayState play;
    TrainState ball;
};

TEST(BallLanding, FlashesAndPausesInTheSelectedTrainsColours) {
    LandingRig t;
    Settings& s = t.screen.settings;
    s.colourTable[2] = {10, 2};  // train B: 10 on 2, apart from train A and the track
    t.play.trainsInPlay = 2;
    t.play.selectedTrain = 2;
    t.play.ballInFlight = true;
    // The landing strikes the cell ahead of the ball, so only the next row and column are set and
    // the head is left alone.
    t.ball.nextRow = 6;
    t.ball.nextCol = 7;
    t.layout.setCode(6, 7, 186);
    ballLands(t.screen, t.layout, t.play, t.ball);
    EXPECT_EQ(t.speaker.tones, (std::vector<Tone>{{500, 2, landing}, {900, 1, landing}}));
    // The flash has two frames and its pauses add up to 0.2 seconds on the test clock; the
    // tolerance allows for rounding in the sum.
    EXPECT_NEAR(t.clock.paused, 0.2, 1e-9);
    ASSERT_EQ(t.display.frames.size(), 2u);
    const std::uint8_t flash[] = {4, 254};  // ♦ then ■
    for (std::size_t f = 0; f < 2; ++f) {
        const Cell& cell = t.display.frames[f].at(6, 7);
        EXPECT_EQ(cell.code, flash[f]) << f;
        EXPECT_EQ(cell.fg, 10) << f;
        EXPECT_EQ(cell.bg, 2) << f;
    }
    EXPECT_EQ(t.layout.code(6, 7), openGround);
    const Cell& after = t.console.cellAt(6, 7);
    EXPECT_EQ(after.code, openGround);
    EXPECT_EQ(after.fg, s.trackColour) << "open ground again in the normal colours";
    EXPECT_EQ(after.bg, s.backgroundColour);
    // The age ends beyond the 40 steps of a full flight.
    EXPECT_EQ(t.play.ballAge, 45);
    EXPECT_FALSE(t.play.ballInFlight);
}

// Steps a lone locomotive 60 times, more than the 40 that end a ball's flight, with the ball's age
// preset to 5. If a train's steps aged the ball, the flight would be over before the loop ended.
TEST(BallStep, ATrainWithoutCarsNeitherAgesNorEndsTheBallsFlight) {
    PlayGame t({}, "");
    t.play().trainsInPlay = 1;
    t.play().ballInFlight = true;
    t.play().ballAge = 5;
    for (int step = 0; step < 60; ++step) {
        t.play().currentMover = 1;
        const Verdict ahead = lookAhead(t.game);
        const std::size_t before = t.speaker.tones.size();
        stepTrain(t.game, ahead);
        // The 300 Hz tone here comes from train A, as the ball is never given a turn.
        EXPECT_TRUE(drewBall(t.speaker.tones, before)) << "train A drawn at step " << step;
    }
    EXPECT_EQ(t.play().ballAge, 5);
    EXPECT_TRUE(t.play().ballInFlight);
    EXPECT_EQ(t.play().moveCount, 60);
}

// Train B of three cars standing on row 5, heading east, its head at column 14.
void placeTrainB(PlayGame& t) {
    t.play().trainsInPlay = 2;
    TrainState& b = t.mover(2);
    b.launched = true;
    b.headRow = 5, b.headCol = 14, b.heading = E;
    b.headCellRow = 5, b.headCellCol = 14;
    // What the train covers: index 1 is under the locomotive and 2 to 4 under cars 1 to 3. The
    // four codes differ, so a piece restored from the wrong index shows.
    b.trailCodes[1] = 205, b.trailCodes[2] = 186, b.trailCodes[3] = 206, b.trailCodes[4] = 19;
    // Slots 8, 9 and 10 hold cars 1 to 3, at columns 13, 12 and 11.
    for (int k = 1; k <= 3; ++k) t.game.movers.slot(7 + k) = CarCell{5, 14 - k, E};
    t.game.normalColours();
    t.console.locate(5, 11);
    // Printed from left to right, so the last car comes first and the locomotive glyph, code 16,
    // lands at column 14.
    t.console.print("zyx\x10");
}

TEST(KnockOff, FlashesTheStruckTrainOffPieceByPieceAndRemovesTheBall) {
    PlayGame t({}, "abc", "xyz");
    placeTrainB(t);
    t.play().ballInFlight = true;
    t.play().currentMover = ballMover;
    TrainState& ball = t.mover(ballMover);
    // Code 205 is the track under the ball, which must reappear at column 9 when the ball is
    // removed.
    ball.headRow = 5, ball.headCol = 9, ball.prevCellCode = 205;

    knockOffTrain(t.game, t.game.movers, t.play(), t.game.roster, 2);
    EXPECT_EQ(t.row(5, 9, 9), "═") << "the ball's cell";
    // Read from column 11: trail codes 19, 206, 186 and 205, the reverse of their index order.
    EXPECT_EQ(t.row(5, 11, 14), "‼╬║═") << "cars 3, 2, 1 and the locomotive from their trail codes";
    EXPECT_FALSE(t.play().ballInFlight);
    EXPECT_EQ(t.play().ballAge, 0);
    EXPECT_EQ(t.play().currentMover, 1);
    EXPECT_TRUE(t.mover(2).knockedOff);
    // Column 0 is outside the 80 columns, so the parked head and cars occupy no cell of the
    // screen.
    EXPECT_EQ(t.mover(2).headCellRow, 1);
    EXPECT_EQ(t.mover(2).headCellCol, 0);
    for (int s = 8; s <= 10; ++s)
        EXPECT_EQ(t.game.movers.slot(s), (CarCell{1, 0, Heading::stopped})) << s;
    EXPECT_EQ(t.mover(2).heading, E) << "the rest waits for the relaunch";
    // Three falling tones for each of the four pieces, 100 Hz apart. The first piece starts at
    // 1200 Hz and the other three at 1220.
    EXPECT_EQ(t.speaker.tones, (std::vector<Tone>{{1200, 1, knockOff},
                                                  {1100, 1, knockOff},
                                                  {1000, 1, knockOff},
                                                  {1220, 1, knockOff},
                                                  {1120, 1, knockOff},
                                                  {1020, 1, knockOff},
                                                  {1220, 1, knockOff},
                                                  {1120, 1, knockOff},
                                                  {1020, 1, knockOff},
                                                  {1220, 1, knockOff},
                                                  {1120, 1, knockOff},
                                                  {1020, 1, knockOff}}));
    // Each piece takes 0.6 seconds, so locomotive and three cars take 2.4.
    EXPECT_NEAR(t.clock.paused, 0.6 * 4, 1e-9);
}

TEST(KnockOff, SelectedTrainRammingACarKnocksItOffAndStaysPut) {
    PlayGame t({}, "abc", "xyz");
    placeTrainB(t);
    TrainState& a = t.mover(1);
    // Column 10 is directly behind train B's last car at column 11, so the very next step would
    // hit it.
    a.headRow = 5, a.headCol = 10, a.heading = E;
    a.headCellRow = 5, a.headCellCol = 10;
    t.play().currentMover = 1;
    const Verdict ahead = lookAhead(t.game);
    // Stops the test here if the verdict is different, since the step acts on it.
    ASSERT_EQ(ahead.collision, Collision::knockOff);
    EXPECT_EQ(stepTrain(t.game, ahead), StepResult::knockOff);
    EXPECT_EQ(t.play().bonusPoints, 50);
    EXPECT_FALSE(t.mover(2).launched);
    EXPECT_TRUE(t.mover(2).knockedOff);
    // The ramming train does not enter the struck cell, and the step is not counted as a move.
    EXPECT_EQ(t.mover(1).headCol, 10);
    EXPECT_EQ(t.play().moveCount, 0);
}

// What a ball meets decides between a knock-off and a crash.
struct BallHitCase {
    const char* name;
    // Decides the outcome for a car: the same hit is a knock-off on another train but a crash on
    // the selected one.
    int selected;
    Heading heading;  // of the ball
    int fromRow, fromCol;
    Collision expected;
};
// Heading east from row 5, column 10 meets the last car at column 11; heading south from row 4,
// column 14 meets the locomotive below.
constexpr BallHitCase ballHitCases[] = {
    {"into another train's car", 1, E, 5, 10, Collision::knockOff},
    {"into the selected train's car", 2, E, 5, 10, Collision::crash},
    {"into a head", 1, S, 4, 14, Collision::crash},
};

TEST(KnockOff, WhatTheBallMeets) {
    for (const BallHitCase& c : ballHitCases) {
        PlayGame t({}, "abc", "xyz");
        placeTrainB(t);
        t.play().selectedTrain = c.selected;
        t.play().ballInFlight = true;
        TrainState& ball = t.mover(ballMover);
        ball.headRow = c.fromRow, ball.headCol = c.fromCol, ball.heading = c.heading;
        t.play().currentMover = ballMover;
        // Only the look-ahead is called, so the verdict is checked without acting on it.
        EXPECT_EQ(lookAhead(t.game).collision, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace zimbrook
