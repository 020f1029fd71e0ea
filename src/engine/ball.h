// The ball's flight, its landing and the knock-off of a struck train.
#pragma once

namespace zimbrook {
struct EngineContext;

// The step of a mover without cars (the ball, or a train without cars); the ball lands in
// this step when landing.
void ballStep(EngineContext& game, bool landing);
// Blasts the cell the ball enters into open ground and ends the flight.
void ballLands(EngineContext& game);
// Flashes train hitTrain off the layout, one car after the other; a number that is no train
// raises error 9.
void knockOffTrain(EngineContext& game, int hitTrain);

}  // namespace zimbrook
