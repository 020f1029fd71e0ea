// The start-up sequence.
#include "game.h"
#include "shell/shell.h"

namespace zimbrook {

void startUp(Game&) {}

}  // namespace zimbrook
