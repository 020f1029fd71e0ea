// The car editor: its menu, the create-or-edit screen and the selection screen.
#pragma once

namespace zimbrook {
struct Game;

void carEditorMenu(Game& game);
void trainEditScreen(Game& game);
void trainSelectScreen(Game& game);

}  // namespace zimbrook
