// The ball's flight, its landing that blasts the track, and the knock-off of a struck train.
#include "engine/ball.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/cell_drawing.h"
#include "engine/engine_context.h"

namespace zimbrook {
namespace {

inline constexpr std::uint8_t solidBlock = 219, diamond = 4, smallSquare = 254;
inline constexpr int ballLifetime = 40;
constexpr std::array<Note, 3> ballChirp{{{500, 0.1}, {1000, 0.1}, {300, 1}}};

// The flash of one piece of a struck train: block, diamond, then the track under it again.
void flashOff(ScreenContext& screen, int t, int row, int col, int trailCode, int baseFreq) {
    Console& console = screen.console;
    screen.trainColours(t);
    drawCode(console, row, col, solidBlock);
    console.tone(baseFreq + 200, 1, ToneKind::knockOff);
    console.pause(0.2);
    drawCode(console, row, col, diamond);
    console.tone(baseFreq + 100, 1, ToneKind::knockOff);
    screen.normalColours();
    console.pause(0.2);
    drawCode(console, row, col, trailCode);
    console.tone(baseFreq, 1, ToneKind::knockOff);
    console.pause(0.2);
}

}  // namespace

void ballStep(EngineContext& game, bool landing, bool hidden) {
    PlayState& play = game.play;
    TrainState& mover = game.movers[play.currentMover];
    Console& console = game.console;
    game.normalColours();
    drawCode(console, mover.headRow, mover.headCol, mover.prevCellCode);
    // The flight's age belongs to the ball alone: a train without cars also takes this
    // step, and counting its steps would cut a flight short and hide the train every 41st.
    if (play.currentMover == ballMover) {
        ++play.ballAge;
        if (landing) ballLands(game, game.layout, play, mover);
        if (play.ballAge > ballLifetime) {
            play.ballAge = -1;  // the flight ends at this step
            return;
        }
    }
    if (hidden) return;
    const int sel = play.selectedTrain;
    console.setColours(game.settings.trainBackground(sel), game.settings.trainForeground(sel));
    // The ball's chirp comes with every step of its flight, so it keeps time like a step tone.
    console.sound(ballChirp, ToneKind::step);
    if (onLayout(mover.nextRow, mover.nextCol)) {
        console.printAt(mover.nextRow, mover.nextCol, mover.locoGlyph);
    }
    game.normalColours();
}

void ballLands(ScreenContext& screen, Layout& layout, PlayState& play, const TrainState& ball) {
    Console& console = screen.console;
    const int row = ball.nextRow, col = ball.nextCol;
    // The blasted track is gone for the rest of the play run; the file keeps it.
    if (onLayout(row, col)) layout.setCode(row, col, openGround);
    screen.trainColours(play.selectedTrain);
    drawCode(console, row, col, diamond);
    console.tone(500, 2, ToneKind::landing);
    console.pause(0.1);
    drawCode(console, row, col, smallSquare);
    console.tone(900, 1, ToneKind::landing);
    console.pause(0.1);
    screen.normalColours();
    drawCode(console, row, col, openGround);
    play.ballAge = 45;
    play.ballInFlight = false;
}

void knockOffTrain(ScreenContext& screen, Movers& movers, PlayState& play, const Roster& roster,
                   int hitTrain) {
    if (hitTrain < 1 || hitTrain > 3) throw GameError(err::subscriptOutOfRange);
    const int t = hitTrain;
    TrainState& train = movers[t];
    const int cars = std::min(roster.carCount(t), maxCars);

    if (play.ballInFlight) {
        const TrainState& ball = movers[ballMover];
        screen.normalColours();
        drawCode(screen.console, ball.headRow, ball.headCol, ball.prevCellCode);
        play.ballAge = 0;
        play.ballInFlight = false;
        play.currentMover = 1;
    }

    flashOff(screen, t, train.headCellRow, train.headCellCol, train.trailCodes[1], 1000);
    train.headCellRow = 1;
    train.headCellCol = 0;

    for (int k = 1; k <= cars; ++k) {
        CarCell& car = movers.slot(firstSlot(t) + k - 1);
        flashOff(screen, t, car.row, car.col, train.trailCodes[k + 1], 1020);
        car = CarCell{1, 0, Heading::stopped};
    }
    train.knockedOff = true;
}

}  // namespace zimbrook
