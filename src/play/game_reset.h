// The game reset, the play start values and the end of a crashed game.
#pragma once

namespace zimbrook {
class Console;
struct Game;
struct Movers;
struct PlayState;
struct Roster;

// A new game, the one reset: drops the last game's step tones and sets the movers and the
// game's play values as a game starts, train A alone in play; the player's modes, the pace
// and the run-long values are kept.
void resetGame(Console& console, PlayState& play, Movers& movers, const Roster& roster);
// What only the start of a play run sets, after the reset; the play time starts at the
// console's monotonic clock.
void setPlayStartValues(Console& console, PlayState& play);
// After the crash explosion: the final score, a key, a blank score line and the reset.
void endGame(Game& game);

}  // namespace zimbrook
