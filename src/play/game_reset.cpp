// The game reset, the values only the start of a play run sets, and the end of a game.
#include "play/game_reset.h"

#include <string>

#include "game.h"
#include "layouts/key_line.h"
#include "play/score.h"

namespace zimbrook {

void resetGame(Console& console, PlayState& play, Movers& movers, const Roster& roster) {
    // The last game's step tones would only make the new one's late.
    console.dropStepSounds();
    play.parkedTrain = 0;
    play.ballAge = 0;
    play.ballInFlight = false;
    play.randomSteering = false;
    play.bonusPoints = 0;
    play.parkLatch = false;
    play.relaunchTrain = 0;
    play.selectedTrain = 1;
    play.selectedLetter.assign(1, 'A');  // not = "A": g++ 12 warns falsely on that

    for (TrainState& mover : movers.train) mover = TrainState{};
    movers.carCells.fill(CarCell{});

    setInitialValues(play, movers, roster);
}

void setInitialValues(PlayState& play, Movers& movers, const Roster& roster) {
    movers.randomPause = false;
    play.bonusPoints = 0;
    for (int i = 1; i <= ballMover; ++i) {
        TrainState& mover = movers[i];
        mover.stepsPerCycle = 1;
        for (int k = 1; k <= 8; ++k) mover.trailCodes[k] = openGround;
        mover.heading = Heading::east;
    }
    for (int s = 1; s <= carSlotCount; ++s) movers.slot(s).row = 1;
    for (int i = 1; i <= ballMover; ++i) {
        movers[i].headRow = 1;
        movers[i].headCol = 1 + roster.carCount(i);
    }
    play.currentMover = 1;
    play.trainsInPlay = 1;
    movers[1].launched = true;
    play.moveCount = 0;
    play.score = 0;
    play.steerCount = 0;
}

void setPlayStartValues(Console& console, PlayState& play, Movers& movers) {
    // A monotonic reading, so play time never jumps back at midnight.
    play.playStartTime = console.monotonicSeconds();
    play.trainFactor = 0;
    play.moveDelay = 0.2f;
    play.steerCount = 0;
    play.moveCount = 0;
    play.trainsInPlay = 1;
    movers[1].launched = true;
    play.currentMover = 1;
}

void endGame(Game& game) {
    Console& console = game.console;
    PlayState& play = game.play;
    refreshScore(console, game.settings, play, game.roster, game.layout.routeFactor);
    if (!play.indicatorHidden)
        showKeyLine(game.console, game.settings, crashKeyLineText(std::nullopt));
    console.waitKey(1);
    play.playStartTime = console.monotonicSeconds();
    game.normalColours();
    console.printAt(24, 40, std::string(30, ' '));
    resetGame(console, play, game.movers, game.roster);
}

}  // namespace zimbrook
