// The ball's flight, its landing and the knock-off of a struck train.
#pragma once

namespace zimbrook {
struct EngineContext;

// The step of a mover without cars (the ball, or a train without cars).
void ballStep(EngineContext& game);
// Blasts the cell the ball enters into open ground and ends the flight.
void ballLands(EngineContext& game);
// Flashes play.hitTrain off the layout, one car after the other.
void knockOffTrain(EngineContext& game);

}  // namespace zimbrook
