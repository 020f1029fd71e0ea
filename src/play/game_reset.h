// The game reset and the play start values.
#pragma once

namespace zimbrook {
struct Game;

// Clears the movers and play values of a game, then setInitialValues.
void resetGame(Game& game);
// The value-setting half of the reset; start-up runs it alone.
void setInitialValues(Game& game);
// What only the start of a play run sets.
void setPlayStartValues(Game& game);

}  // namespace zimbrook
