// The layout file, loading and saving the rows, drawing them, and the track chooser.
#pragma once

#include <optional>
#include <string>

namespace zimbrook {
class Console;
class Files;
struct Layout;
struct LayoutContext;

// Opens layoutName + ".TRK" as file 1 with 79-byte records, creating it empty if absent.
void openLayoutFile(Files& files, const Layout& layout);
// Reads records 1-23 into layoutRows (a space ends a row as open ground; a first byte 0
// makes the row open ground and marks the layout changed).
void loadLayoutRows(Files& files, Layout& layout);
// Writes layoutRows 1-23 into records 1-23 of the open layout file, then closes it.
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
