// The layout file, loading and saving the rows, drawing them, and the track chooser.
#pragma once

namespace zimbrook {
struct Game;

// Opens layoutName + ".TRK" as file 1 with 79-byte records, creating it empty if absent.
void openLayoutFile(Game& game);
// Reads records 1-23 into layoutRows (a space ends a row as open ground; a first byte 0
// makes the row open ground and marks the layout changed).
void loadLayoutRows(Game& game);
// Writes layoutRows 1-23 into records 1-23 of the open layout file, then closes it.
void saveLayout(Game& game);
// Clears the screen, hides the cursor and writes layout rows 1-23 on screen rows 1-23.
void drawLayout(Game& game);
// The chooser screen: sets layoutName and shell.chooserQuit.
void chooseTrackFile(Game& game);
// Opens layoutName + ".TRK" for reading only and closes it, so play never creates a layout;
// any failure sets shell.fileStatus to 2.
void layoutExists(Game& game);

}  // namespace zimbrook
