// Play-wide values: the movers in play, the selection, the pace, the modes and the score terms.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zimbrook {

// What the look-ahead found in the cell a mover is about to enter.
enum class Collision : std::uint8_t { clear, crash, knockOff };

struct PlayState {
    int currentMover = 1;
    int trainsInPlay = 0;
    int selectedTrain = 1;
    std::string selectedLetter = "A";
    int ballInFlight = 0;
    Collision collisionResult = Collision::clear;
    int hitTrain = 0;
    int hitFirstCar = 0;
    int relaunchPending = 0;
    int scoreTick = 0;
    float moveDelay = 0.2f;
    // Monotonic clock reading at play start and after each crash; 0 before the first play.
    double playStartTime = 0;

    int randomSteering = 0;
    int soundOff = 0;
    int indicatorHidden = 0;
    int steerCount = 0;
    int bonusPoints = 0;
    int ballAge = 0;
    int parkedTrain = 0;
    int parkLatch = 0;

    float moveCount = 0;
    float score = 0;
    float trainFactor = 0;
    int lengthFactor = 1;
    float elapsedSeconds = 0;
    float secondsPerMove = 0;
    float steerRate = 0;
};

}  // namespace zimbrook
