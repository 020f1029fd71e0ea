// The program's whole run on a ready console.
#include "shell/shell.h"

namespace zimbrook {

void runGame(Game& game) {
    startUp(game);
    mainMenu(game);
}

}  // namespace zimbrook
