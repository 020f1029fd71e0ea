// Look-ahead and the collision check.
#pragma once

namespace zimbrook {
struct Game;

// Next cell, locomotive glyph and cell codes of play.currentMover, then checkCollision.
void lookAhead(Game& game);
// Sets play.collisionResult (and hitTrain, hitFirstCar, possibly the mover's nextCellCode).
void checkCollision(Game& game);

}  // namespace zimbrook
