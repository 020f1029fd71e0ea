// The motion step: one mover one cell, with every cell action.
#pragma once

#include <cstdint>

#include "engine/train_state.h"
#include "engine/verdict.h"
#include "layouts/heading.h"

namespace zimbrook {
struct EngineContext;
struct ScreenContext;
struct Layout;
class Console;

// What a step ended in. A refused step drew nothing and took no time: a held mover repeats it
// at once, and the play loop decides when a round of them waits.
enum class StepResult : std::uint8_t { moved, refused, crash, knockOff };

// One step of play.currentMover, given what the look-ahead found for it just before: a crash
// or a knock-off instead of the move, or the move. Gives what the step ended in (a crash cell
// is a crash too).
StepResult stepTrain(EngineContext& game, Verdict ahead);
// The random branch at the switch cell the mover is about to enter: sets its heading.
void chooseSwitchExit(TrainState& mover, const Layout& layout, Console& console);
// The random turn of random-steering mode.
void randomTurn(TrainState& mover, Console& console);
// A heading exactly opposite previous becomes previous + 1 (9 wraps to 1).
Heading preventUTurn(Heading previous, Heading heading);
// The reverse-video mark of the cell the mover entered.
void markEnteredCell(ScreenContext& screen, TrainState& mover);
// Redraws the mover's pending mark in the normal colours.
void clearMark(ScreenContext& screen, TrainState& mover);

}  // namespace zimbrook
