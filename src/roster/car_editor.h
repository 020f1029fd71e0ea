// The car editor: its menu, the create-or-edit screen and the selection screen.
#pragma once

#include "platform/game_error.h"

namespace zimbrook {
struct RosterContext;

// A train file that fails to be written goes to reportSaveError, and the train is kept to be
// offered again when its name is typed; without one the error leaves the screen.
void carEditorMenu(RosterContext& game, const ReportError& reportSaveError = {});
void trainEditScreen(RosterContext& game, const ReportError& reportSaveError = {});
void trainSelectScreen(RosterContext& game);

}  // namespace zimbrook
