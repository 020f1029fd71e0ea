// The game reset, the play start values and the end of a crashed game.
#pragma once

namespace zimbrook {
struct Game;

// Clears the movers and play values of a game, then setInitialValues.
void resetGame(Game& game);
// The value-setting half of the reset; start-up runs it alone.
void setInitialValues(Game& game);
// What only the start of a play run sets.
void setPlayStartValues(Game& game);
// After the crash explosion: the final score, a key, a blank score line and the reset.
void endGame(Game& game);

}  // namespace zimbrook
