// The ball's flight, its landing and the knock-off of a struck train.
#pragma once

namespace zimbrook {
struct Game;

// The step of a mover without cars (the ball, or a train without cars).
void ballStep(Game& game);
// Blasts the cell the ball enters into open ground and ends the flight.
void ballLands(Game& game);
// Flashes play.hitTrain off the layout, one car after the other.
void knockOffTrain(Game& game);

}  // namespace zimbrook
