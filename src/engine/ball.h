// The ball's flight, its landing and the knock-off of a struck train.
#pragma once

namespace zimbrook {
struct EngineContext;
struct ScreenContext;
struct Layout;
struct Movers;
struct PlayState;
struct Roster;
struct TrainState;

// The step of a mover without cars (the ball, or a train without cars); the ball lands in
// this step when landing, and is not drawn when hidden under a bridge.
void ballStep(EngineContext& game, bool landing, bool hidden);
// Blasts the cell the ball enters into open ground and ends the flight.
void ballLands(ScreenContext& screen, Layout& layout, PlayState& play, const TrainState& ball);
// Flashes train hitTrain off the layout, one car after the other; a number that is no train
// raises error 9.
void knockOffTrain(ScreenContext& screen, Movers& movers, PlayState& play, const Roster& roster,
                   int hitTrain);

}  // namespace zimbrook
