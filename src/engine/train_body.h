// Putting trains at the start, the edge wrap, and the cars following the locomotive.
#pragma once

#include <optional>

#include "engine/train_state.h"

namespace zimbrook {
struct ScreenContext;
struct Roster;

// Where the locomotive of a train heading E, S, W or N goes when the train turns about: reach
// cells behind its head along its line, as if the train stood straight (the other coordinate
// is its next cell's), and the heading it then has. Nothing for the other headings.
struct TurnAboutJump {
    int row, col;
    Heading heading = Heading::stopped;
    bool alongRow;
};
std::optional<TurnAboutJump> turnAboutJump(const TrainState& mover, Heading heading, int reach);

// Keeps the mover's nextRow/nextCol on the layout (not modular: beyond an edge is the
// opposite edge cell).
void wrapPosition(TrainState& mover);
// Columns of train t's seven slots from the left edge of row 1; headCell (1, 1 + cars).
void lineUpCars(Movers& movers, const Roster& roster, int t);
// Draws train t at the start of row 1 heading east and marks it launched.
void placeTrain(ScreenContext& screen, Movers& movers, const Roster& roster, int t);
// Moves train i's cars after its locomotive, or with turnAbout (the code of the cell the
// locomotive jumped to) reverses them; repaints them and redraws the vacated cell.
void advanceCars(ScreenContext& screen, Movers& movers, const Roster& roster, int i,
                 std::optional<int> turnAbout);
// Keeps the trail codes of a train of cars cars in step with a turn-about onto a cell of
// code jumpCellCode.
void reverseTrail(TrainState& mover, int cars, int jumpCellCode);

}  // namespace zimbrook
