// The layout file, loading and saving the rows, drawing them, and the track chooser.
#pragma once

#include <optional>
#include <string>

namespace zimbrook {
class Console;
class Files;
struct Layout;
struct LayoutContext;

// Reads records 1-23 of layoutName + ".TRK" (file 1, created empty when absent) into
// layoutRows (a space ends a row as open ground; a first byte 0 makes the row open ground).
// True when a row was made open ground that way, so the layout differs from its file. The
// file is closed again, so the editor and play hold none.
bool loadLayoutRows(Files& files, Layout& layout);
// Writes layoutRows 1-23 into records 1-23 of layoutName + ".TRK" (file 1).
void saveLayout(Files& files, const Layout& layout);
// Clears the screen, hides the cursor and writes layout rows 1-23 on screen rows 1-23.
void drawLayout(Console& console, const Layout& layout);
// The chooser screen, with " THAT FILE NOT FOUND " when the last name chosen was missing:
// the name typed (also left in layoutName), or nothing when the player quit.
std::optional<std::string> chooseTrackFile(LayoutContext& game, bool lastNotFound = false);
// Opens layoutName + ".TRK" for reading only and closes it, so play never creates a layout;
// false on any failure.
bool layoutExists(Files& files, const Layout& layout);

}  // namespace zimbrook
