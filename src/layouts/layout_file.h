// The layout file, loading and saving the rows, drawing them, and the track chooser.
#pragma once

#include <optional>
#include <string>

namespace zimbrook {
struct LayoutContext;

// Opens layoutName + ".TRK" as file 1 with 79-byte records, creating it empty if absent.
void openLayoutFile(LayoutContext& game);
// Reads records 1-23 into layoutRows (a space ends a row as open ground; a first byte 0
// makes the row open ground and marks the layout changed).
void loadLayoutRows(LayoutContext& game);
// Writes layoutRows 1-23 into records 1-23 of the open layout file, then closes it.
void saveLayout(LayoutContext& game);
// Clears the screen, hides the cursor and writes layout rows 1-23 on screen rows 1-23.
void drawLayout(LayoutContext& game);
// The chooser screen, with " THAT FILE NOT FOUND " when the last name chosen was missing:
// the name typed (also left in layoutName), or nothing when the player quit.
std::optional<std::string> chooseTrackFile(LayoutContext& game, bool lastNotFound = false);
// Opens layoutName + ".TRK" for reading only and closes it, so play never creates a layout;
// false on any failure.
bool layoutExists(LayoutContext& game);

}  // namespace zimbrook
