// The general error trap's report.
#include "game.h"
#include "shell/shell.h"

namespace zimbrook {

void errorTrap(Game&, int) {}

}  // namespace zimbrook
