// The ball's flight, its landing that blasts the track, and the knock-off of a struck train.
#include "engine/ball.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/engine_context.h"

namespace zimbrook {
namespace {

inline constexpr std::uint8_t solidBlock = 219, diamond = 4, smallSquare = 254;
inline constexpr int ballLifetime = 40;
constexpr std::array<Note, 3> ballChirp{{{500, 0.1}, {1000, 0.1}, {300, 1}}};

bool onLayout(int row, int col) {
    return row >= 1 && row <= layoutRowCount && col >= 1 && col <= layoutColCount;
}

// Draws one code at a layout cell; a cell off the layout (a slot never placed) shows nothing.
void drawCode(EngineContext& game, int row, int col, int code) {
    if (!onLayout(row, col)) return;
    game.console.printAt(row, col, static_cast<char>(code));
}

// The flash of one piece of a struck train: block, diamond, then the track under it again.
void flashOff(EngineContext& game, int t, int row, int col, int trailCode, int baseFreq) {
    Console& console = game.console;
    game.trainColours(t);
    drawCode(game, row, col, solidBlock);
    console.tone(baseFreq + 200, 1, ToneKind::knockOff);
    console.pause(0.2);
    drawCode(game, row, col, diamond);
    console.tone(baseFreq + 100, 1, ToneKind::knockOff);
    game.normalColours();
    console.pause(0.2);
    drawCode(game, row, col, trailCode);
    console.tone(baseFreq, 1, ToneKind::knockOff);
    console.pause(0.2);
}

}  // namespace

void ballStep(EngineContext& game, bool landing) {
    PlayState& play = game.play;
    TrainState& mover = game.movers[play.currentMover];
    Console& console = game.console;
    game.normalColours();
    drawCode(game, mover.headRow, mover.headCol, mover.prevCellCode);
    // The flight's age belongs to the ball alone: a train without cars also takes this
    // step, and counting its steps would cut a flight short and hide the train every 41st.
    if (play.currentMover == ballMover) {
        ++play.ballAge;
        if (landing) ballLands(game);
        if (play.ballAge > ballLifetime) {
            play.ballAge = -1;  // the flight ends at this step
            return;
        }
    }
    if (mover.headHidden) return;
    const int sel = play.selectedTrain;
    console.setColours(game.settings.trainBackground(sel), game.settings.trainForeground(sel));
    // The ball's chirp comes with every step of its flight, so it keeps time like a step tone.
    console.sound(ballChirp, ToneKind::step);
    if (onLayout(mover.nextRow, mover.nextCol)) {
        console.printAt(mover.nextRow, mover.nextCol, mover.locoGlyph);
    }
    game.normalColours();
}

void ballLands(EngineContext& game) {
    PlayState& play = game.play;
    const TrainState& ball = game.movers[play.currentMover];
    Console& console = game.console;
    const int row = ball.nextRow, col = ball.nextCol;
    // The blasted track is gone for the rest of the play run; the file keeps it.
    if (onLayout(row, col)) game.layout.setCode(row, col, openGround);
    game.trainColours(play.selectedTrain);
    drawCode(game, row, col, diamond);
    console.tone(500, 2, ToneKind::landing);
    console.pause(0.1);
    drawCode(game, row, col, smallSquare);
    console.tone(900, 1, ToneKind::landing);
    console.pause(0.1);
    game.normalColours();
    drawCode(game, row, col, openGround);
    play.ballAge = 45;
    play.ballInFlight = false;
}

void knockOffTrain(EngineContext& game, int hitTrain) {
    PlayState& play = game.play;
    Movers& movers = game.movers;
    if (hitTrain < 1 || hitTrain > 3) throw GameError(err::subscriptOutOfRange);
    const int t = hitTrain;
    TrainState& train = movers[t];
    const int cars = std::min(game.roster.carCount(t), maxCars);

    if (play.ballInFlight) {
        const TrainState& ball = movers[ballMover];
        game.normalColours();
        drawCode(game, ball.headRow, ball.headCol, ball.prevCellCode);
        play.ballAge = 0;
        play.ballInFlight = false;
        play.currentMover = 1;
    }

    flashOff(game, t, train.headCellRow, train.headCellCol, train.trailCodes[1], 1000);
    train.headCellRow = 1;
    train.headCellCol = 0;

    for (int k = 1; k <= cars; ++k) {
        CarCell& car = movers.slot(firstSlot(t) + k - 1);
        flashOff(game, t, car.row, car.col, train.trailCodes[k + 1], 1020);
        car = CarCell{1, 0, 0};
    }
    train.knockedOff = true;
}

}  // namespace zimbrook
