// The game reset, the values only the start of a play run sets, and the end of a game.
#include "play/game_reset.h"

#include <string>

#include "game.h"
#include "layouts/key_line.h"
#include "play/score.h"

namespace zimbrook {

void resetGame(Game& game) {
    // The last game's step tones would only make the new one's late.
    game.console.dropStepSounds();
    PlayState& play = game.play;
    play.parkedTrain = 0;
    play.ballAge = 0;
    play.ballInFlight = false;
    play.randomSteering = false;
    play.bonusPoints = 0;
    play.parkLatch = false;
    play.relaunchTrain = 0;
    play.selectedTrain = 1;
    play.selectedLetter.assign(1, 'A');  // not = "A": g++ 12 warns falsely on that

    Movers& movers = game.movers;
    for (TrainState& mover : movers.train) mover = TrainState{};
    movers.carCells.fill(CarCell{});

    setInitialValues(game);
}

void setInitialValues(Game& game) {
    Movers& movers = game.movers;
    movers.randomPause = false;
    game.play.bonusPoints = 0;
    for (int i = 1; i <= ballMover; ++i) {
        TrainState& mover = movers[i];
        mover.stepsPerCycle = 1;
        for (int k = 1; k <= 8; ++k) mover.trailCodes[k] = openGround;
        mover.heading = Heading::east;
    }
    for (int s = 1; s <= carSlotCount; ++s) movers.slot(s).row = 1;
    for (int i = 1; i <= ballMover; ++i) {
        movers[i].headRow = 1;
        movers[i].headCol = 1 + game.roster.carCount(i);
    }
    game.play.currentMover = 1;
    game.play.trainsInPlay = 1;
    movers[1].launched = true;
    game.play.moveCount = 0;
    game.play.score = 0;
    game.play.steerCount = 0;
}

void setPlayStartValues(Game& game) {
    PlayState& play = game.play;
    // A monotonic reading, so play time never jumps back at midnight.
    play.playStartTime = game.console.monotonicSeconds();
    play.trainFactor = 0;
    play.moveDelay = 0.2f;
    play.elapsedSeconds = 0;
    play.steerCount = 0;
    play.steerRate = 0;
    play.moveCount = 0;
    play.trainsInPlay = 1;
    game.movers[1].launched = true;
    play.currentMover = 1;
}

void endGame(Game& game) {
    Console& console = game.console;
    refreshScore(game);
    if (!game.play.indicatorHidden) showKeyLine(game, KeyLine::crash);
    console.waitKey(1);
    game.play.playStartTime = console.monotonicSeconds();
    game.normalColours();
    console.printAt(24, 40, std::string(30, ' '));
    resetGame(game);
}

}  // namespace zimbrook
