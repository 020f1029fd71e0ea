// Start-up, the main menu and the error trap.
#pragma once

namespace zimbrook {
struct Game;

// The start-up sequence; leaves the game ready for the main menu. A failure in it goes to
// the error trap, which ends by showing the menu.
void startUp(Game& game);
// The main menu with its error trap around everything it calls; returns when the player quits.
void mainMenu(Game& game);
// Reports error number over the current screen, waits for a key and resets the game.
void errorTrap(Game& game, int number);
// The whole program on a ready console: start-up, then the menu until the player quits.
void runGame(Game& game);

}  // namespace zimbrook
