// The score: recomputed from the game's running totals and shown at row 24, column 40.
#include "play/score.h"

#include <string>

#include "colours/screen_colours.h"
#include "engine/play_state.h"
#include "engine/train_state.h"
#include "platform/number_format.h"
#include "roster/roster.h"

namespace zimbrook {

int computeLengthFactor(const PlayState& play, const Roster& roster) {
    int total = 0;
    for (int t = 1; t <= play.trainsInPlay && t <= 3; ++t) total += roster.carCount(t);
    if (play.parkedTrain > 0 && play.parkedTrain <= ballMover)
        total -= roster.carCount(play.parkedTrain);
    const long long factor = roundHalfEven(total / 8.0);
    return factor < 1 ? 1 : factor > 2 ? 2 : static_cast<int>(factor);
}

void computeScore(PlayState& play, int lengthFactor, float routeFactor, double now) {
    // Elapsed play time comes from the monotonic clock: a game running past midnight keeps
    // its time term instead of turning it negative.
    const double elapsed = now - play.playStartTime;
    const double moves = play.moveCount;
    const double secondsPerMove = moves > 1000 ? elapsed / moves : 0.0;
    double steerRate = 0.01;
    if (moves > 0 && play.steerCount / moves > 0.01) steerRate = play.steerCount / moves;

    double trainFactor = play.trainFactor;
    if (play.parkedTrain > 0) {
        if (play.trainsInPlay <= 2) return;  // a parked train freezes the score
    } else {
        trainFactor = play.trainsInPlay >= 3 ? 1.3 : play.trainsInPlay == 2 ? 1.0 : 0.0;
        play.trainFactor = static_cast<float>(trainFactor);
    }
    const double raw = 1000000.0 * trainFactor * steerRate * secondsPerMove * routeFactor +
                       double(play.score) * 0.1 * (play.randomSteering ? 1 : 0) + play.bonusPoints;
    play.score = static_cast<float>(raw);
    play.score = static_cast<float>(lengthFactor * double(play.score));
}

void refreshScore(Console& console, const Settings& settings, PlayState& play, const Roster& roster,
                  float routeFactor) {
    computeScore(play, computeLengthFactor(play, roster), routeFactor, console.monotonicSeconds());
    if (play.playStartTime <= 0) return;
    console.locate(24, 40);
    highlightColours(console, settings);
    // A score too wide for its six columns is shown whole, led by "%".
    console.print(" SCORE =" + formatUsing("######", play.score));
    normalColours(console, settings);
}

}  // namespace zimbrook
