// The crash explosion that ends a game.
#pragma once

namespace zimbrook {
struct EngineContext;

// Nine diamonds around (crashRow, crashCol); play then ends the game (endGame).
void crashExplosion(EngineContext& game, int crashRow, int crashCol);
// The whole number nearest to x, halves to the even one.
int nearest(double x);

}  // namespace zimbrook
