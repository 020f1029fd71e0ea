// The game reset, the play start values and the end of a crashed game.
#pragma once

namespace zimbrook {
class Console;
struct Game;
struct Movers;
struct PlayState;
struct Roster;

// Drops the last game's step tones, clears the movers and the game's play values, then
// setInitialValues.
void resetGame(Console& console, PlayState& play, Movers& movers, const Roster& roster);
// The value-setting half of the reset; start-up runs it alone.
void setInitialValues(PlayState& play, Movers& movers, const Roster& roster);
// What only the start of a play run sets; the play time starts at the console's monotonic
// clock.
void setPlayStartValues(Console& console, PlayState& play, Movers& movers);
// After the crash explosion: the final score, a key, a blank score line and the reset.
void endGame(Game& game);

}  // namespace zimbrook
