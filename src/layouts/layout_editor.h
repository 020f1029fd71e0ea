// The full-screen layout editor and the abandon question it shares with play.
#pragma once

#include <functional>
#include <string>

#include "platform/game_error.h"

namespace zimbrook {
class Console;
struct PromptRow;
struct LayoutContext;
struct Settings;

// Menu choice S: chooser, load, edit until F10 or Esc Y. refreshScore is called while the
// abandon question waits (it shows the score once a game has been played). A save that fails
// goes to reportSaveError, then the editor goes on with the drawing unsaved; without one
// the error leaves the editor.
void layoutEditor(LayoutContext& game, const std::function<void()>& refreshScore,
                  const ReportError& reportSaveError = {});
// The 79 codes shown on screen row r, columns 1-79.
std::string readScreenRow(const Console& console, int r);
// Saves screen row 23 into row.backup.
void saveStatusRow(const Console& console, PromptRow& row);
// " Abandon This Session?  Y or N " on row 23; true for Y. Calls refreshScore when shown and
// after every key that is no answer. Y clears the screen, prompt and all; after N the prompt
// stays until restoreStatusRow.
bool abandonPrompt(Console& console, const Settings& settings, PromptRow& row,
                   const std::function<void()>& refreshScore);
// Puts the row 23 saved under a prompt back, in the current colours; the prompt is gone.
void restoreStatusRow(Console& console, PromptRow& row);

}  // namespace zimbrook
