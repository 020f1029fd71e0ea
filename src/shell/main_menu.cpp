// The main menu and its dispatch.
#include "game.h"
#include "shell/shell.h"

namespace zimbrook {

void mainMenu(Game&) {}
void layoutExists(Game&) {}

}  // namespace zimbrook
