// The crash explosion that ends a game.
#pragma once

namespace zimbrook {
class Console;
struct Settings;

// Nine diamonds around (crashRow, crashCol); play then ends the game (endGame).
void crashExplosion(Console& console, const Settings& settings, int crashRow, int crashCol);

}  // namespace zimbrook
