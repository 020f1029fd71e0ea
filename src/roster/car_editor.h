// The car editor: its menu, the create-or-edit screen and the selection screen.
#pragma once

namespace zimbrook {
struct RosterContext;

void carEditorMenu(RosterContext& game);
void trainEditScreen(RosterContext& game);
void trainSelectScreen(RosterContext& game);

}  // namespace zimbrook
