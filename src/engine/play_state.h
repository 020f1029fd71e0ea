// Play-wide values: the movers in play, the selection, the pace, the modes and the score terms.
#pragma once

#include <string>

#include "engine/verdict.h"

namespace zimbrook {

struct PlayState {
    int currentMover = 1;
    int trainsInPlay = 0;
    int selectedTrain = 1;
    std::string selectedLetter = "A";
    bool ballInFlight = false;
    bool relaunchPending = false;
    int relaunchTrain = 0;  // the train last knocked off, which the relaunch brings back
    int scoreTick = 0;
    float moveDelay = 0.2f;
    // Monotonic clock reading at play start and after each crash; 0 before the first play.
    double playStartTime = 0;

    bool randomSteering = false;
    bool soundOff = false;
    bool indicatorHidden = false;
    int steerCount = 0;
    int bonusPoints = 0;
    int ballAge = 0;
    int parkedTrain = 0;
    bool parkLatch = false;

    float moveCount = 0;
    float score = 0;
    float trainFactor = 0;
    int lengthFactor = 1;
    float elapsedSeconds = 0;
    float secondsPerMove = 0;
    float steerRate = 0;
};

}  // namespace zimbrook
