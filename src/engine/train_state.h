// The movers: three trains and the ball, their car slots and trail codes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "layouts/heading.h"

namespace zimbrook {

inline constexpr int ballMover = 4;
inline constexpr int carSlotCount = 22;

// The line a stretch under bridges runs along.
enum class Axis : std::uint8_t { none, row, column };

// Per-mover record; all fields 0 / empty after a game reset unless the reset says otherwise.
struct TrainState {
    int headRow = 0, headCol = 0;
    int nextRow = 0, nextCol = 0;
    Heading heading = Heading::stopped;
    std::string locoGlyph;  // one CP437 character, or empty
    int nextCellCode = 0;
    int prevCellCode = 0;
    int stepsPerCycle = 0, stepsTaken = 0;
    bool knockedOff = false, launched = false;
    bool reverseRequested = false;
    bool reversing = false;
    int jumpCellCode = 0;
    int toneFreq = 0;
    int toneSteps = 0;
    bool headHidden = false;  // under a bridge this step: the locomotive is not drawn
    Axis hideAxis = Axis::none;
    int hideFirstCol = 0, hideLastCol = 0;
    int hideFirstRow = 0, hideLastRow = 0;
    int hideRun = 0;
    int lastCrossingRow = 0, lastCrossingCol = 0;
    int hideClearSteps = 0;
    int lastCrossingCode = 0;
    bool markPending = false;
    int markRow = 0, markCol = 0, markCode = 0;
    std::array<int, 9> trailCodes{};  // 1 under the locomotive, k+1 under car k
    int carPaintIndex = 0;
    int headCellRow = 0, headCellCol = 0;  // headCell, as published to the collision check
};

struct CarCell {
    int row = 0, col = 0;
    Heading heading = Heading::stopped;
    bool operator==(const CarCell&) const = default;
};

struct Movers {
    std::array<TrainState, 5> train{};  // 1-3 trains A-C, 4 the ball; 0 unused
    // Slots 1-21: train t owns 7(t-1)+1 .. 7(t-1)+7; slot 22 is never used.
    std::array<CarCell, carSlotCount + 1> carCells{};
    std::array<CarCell, carSlotCount + 1> carCellsScratch{};
    std::array<std::array<int, 9>, 5> trailScratch{};

    // Values of the motion step itself.
    int markCell = 0;
    bool ballLanding = false;
    bool randomPause = false;
    int crashRow = 0, crashCol = 0;
    std::string vacatedChar;

    TrainState& operator[](int mover) { return train[static_cast<std::size_t>(mover)]; }
    const TrainState& operator[](int mover) const { return train[static_cast<std::size_t>(mover)]; }
    CarCell& slot(int s) { return carCells[static_cast<std::size_t>(s)]; }
    const CarCell& slot(int s) const { return carCells[static_cast<std::size_t>(s)]; }
};

// The first car slot of train t.
constexpr int firstSlot(int t) {
    return 7 * (t - 1) + 1;
}

}  // namespace zimbrook
