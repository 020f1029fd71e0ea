// Play-wide values: the movers in play, the selection, the pace, the modes and the score terms.
#pragma once

#include "engine/verdict.h"

namespace zimbrook {

struct PlayState {
    int currentMover = 1;
    int trainsInPlay = 0;
    int selectedTrain = 1;
    bool ballInFlight = false;
    int ballAge = 0;
    int parkedTrain = 0;
    bool parkLatch = false;
    bool relaunchPending = false;
    int relaunchTrain = 0;  // the train last knocked off, which the relaunch brings back
    float moveDelay = 0.2f;
    int refusedSteps = 0;  // steps refused one after another since a mover last moved

    // The player's modes: L, N and D.
    bool randomSteering = false;
    bool soundOff = false;
    bool indicatorHidden = false;

    // The running totals the score is made from, and the score as last shown.
    // Monotonic clock reading at play start and after each crash; 0 before the first play.
    double playStartTime = 0;
    float moveCount = 0;
    int steerCount = 0;
    int bonusPoints = 0;
    float trainFactor = 0;  // kept while a train is parked with three in play
    float score = 0;
    int scoreTick = 0;  // steps since the score line was last refreshed

    // The selected train's letter, as the indicator shows it.
    char selectedLetter() const { return static_cast<char>('A' + selectedTrain - 1); }
};

}  // namespace zimbrook
