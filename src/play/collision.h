// Look-ahead and the collision check.
#pragma once

#include "engine/verdict.h"

namespace zimbrook {
struct Game;

// Next cell, locomotive glyph and cell codes of play.currentMover, then checkCollision.
Verdict lookAhead(Game& game);
// What play.currentMover meets in its next cell; passing a recorded crossing gives the mover
// the code recorded there as its nextCellCode.
Verdict checkCollision(Game& game);

}  // namespace zimbrook
