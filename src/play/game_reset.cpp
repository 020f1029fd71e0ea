// The game reset, the values only the start of a play run sets, and the end of a game.
#include "play/game_reset.h"

#include <string>

#include "game.h"
#include "layouts/key_line.h"
#include "play/best_scores.h"
#include "play/score.h"

namespace zimbrook {

void resetGame(Console& console, PlayState& play, Movers& movers, const Roster& roster) {
    // The last game's step tones would only make the new one's late.
    console.dropStepSounds();
    play.currentMover = 1;
    play.trainsInPlay = 1;
    play.selectedTrain = 1;
    play.ballInFlight = false;
    play.ballAge = 0;
    play.parkedTrain = 0;
    play.parkLatch = false;
    play.relaunchTrain = 0;
    play.refusedSteps = 0;
    play.randomSteering = false;
    play.moveCount = 0;
    play.steerCount = 0;
    play.bonusPoints = 0;
    play.score = 0;

    // Every mover waits at the top left, heading east, with room for its cars behind it.
    for (TrainState& mover : movers.train) mover = TrainState{};
    for (int i = 1; i <= ballMover; ++i) {
        TrainState& mover = movers[i];
        mover.headRow = 1;
        mover.headCol = 1 + roster.carCount(i);
        mover.heading = Heading::east;
        mover.stepsPerCycle = 1;
        for (int k = 1; k <= 8; ++k) mover.trailCodes[k] = openGround;
    }
    movers[1].launched = true;
    movers.carCells.fill(CarCell{});
    for (int s = 1; s <= carSlotCount; ++s) movers.slot(s).row = 1;
    movers.randomPause = false;
}

void setPlayStartValues(Console& console, PlayState& play) {
    // A monotonic reading, so play time never jumps back at midnight.
    play.playStartTime = console.monotonicSeconds();
    play.trainFactor = 0;
    play.moveDelay = 0.2f;
}

void endGame(Game& game) {
    Console& console = game.console;
    PlayState& play = game.play;
    refreshScore(console, game.settings, play, game.roster, game.layout.routeFactor);
    const auto best = recordScore(game.files, game.bestScores, game.layout.layoutName, play.score);
    if (!play.indicatorHidden) showKeyLine(game.console, game.settings, crashKeyLineText(best));
    console.waitKey(1);
    play.playStartTime = console.monotonicSeconds();
    game.normalColours();
    console.printAt(24, 40, std::string(30, ' '));
    resetGame(console, play, game.movers, game.roster);
}

}  // namespace zimbrook
