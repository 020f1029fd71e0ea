// The movers: three trains and the ball, their car slots and trail codes.
#pragma once

#include <cstdint>
#include <string>

#include "layouts/heading.h"
#include "platform/table.h"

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
    int toneFreq = 0;
    int toneSteps = 0;
    Axis hideAxis = Axis::none;
    int hideFirstCol = 0, hideLastCol = 0;
    int hideFirstRow = 0, hideLastRow = 0;
    int hideRun = 0;
    int lastCrossingRow = 0, lastCrossingCol = 0;
    int hideClearSteps = 0;
    bool markPending = false;
    int markRow = 0, markCol = 0, markCode = 0;
    Table<int, 8> trailCodes;              // 1 under the locomotive, k+1 under car k
    int headCellRow = 0, headCellCol = 0;  // headCell, as published to the collision check
};

struct CarCell {
    int row = 0, col = 0;
    Heading heading = Heading::stopped;
    bool operator==(const CarCell&) const = default;
};

struct Movers {
    Table<TrainState, ballMover> train;  // 1-3 trains A-C, 4 the ball; 0 unused
    // Slots 1-21: train t owns 7(t-1)+1 .. 7(t-1)+7; slot 22 is never used.
    Table<CarCell, carSlotCount> carCells;

    // Set by a cell that marks; the next step that runs to its end draws the mark. That is the
    // marking step itself, unless the cell refused the mover or the step crashed: then it is
    // the next completed step of any mover.
    bool markCell = false;
    // Set by a random turn: the next step of a train draws none and clears it.
    bool randomPause = false;

    TrainState& operator[](int mover) { return train[mover]; }
    const TrainState& operator[](int mover) const { return train[mover]; }
    CarCell& slot(int s) { return carCells[s]; }
    const CarCell& slot(int s) const { return carCells[s]; }
};

// The first car slot of train t.
constexpr int firstSlot(int t) {
    return 7 * (t - 1) + 1;
}

}  // namespace zimbrook
