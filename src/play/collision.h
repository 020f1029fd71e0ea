// Look-ahead and the collision check.
#pragma once

#include "engine/verdict.h"

namespace zimbrook {
struct EngineContext;

// Next cell, locomotive glyph and cell codes of play.currentMover, then checkCollision. Both
// read the whole of what the engine works with: the layout, the roster, every mover, the
// selection and the crossing list.
Verdict lookAhead(EngineContext& game);
// What play.currentMover meets in its next cell; passing a recorded crossing gives the mover
// the code recorded there as its nextCellCode.
Verdict checkCollision(EngineContext& game);

}  // namespace zimbrook
