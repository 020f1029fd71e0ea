// The motion step: one mover one cell, with every cell action.
#pragma once

#include "engine/verdict.h"
#include "layouts/heading.h"

namespace zimbrook {
struct EngineContext;

// One step of play.currentMover, given what the look-ahead found for it just before: a crash
// or a knock-off instead of the move, or the move. Gives what the step ended in (a crash cell
// is a crash too).
Collision stepTrain(EngineContext& game, Verdict ahead);
// The random branch at a switch cell: sets the heading of mover i.
void chooseSwitchExit(EngineContext& game, int i);
// The random turn of random-steering mode for mover i.
void randomTurn(EngineContext& game, int i);
// A heading exactly opposite previous becomes previous + 1 (9 wraps to 1).
Heading preventUTurn(Heading previous, Heading heading);
// The reverse-video mark of the cell mover i entered.
void markEnteredCell(EngineContext& game, int i);
// Redraws mover i's pending mark in the normal colours.
void clearMark(EngineContext& game, int i);

}  // namespace zimbrook
