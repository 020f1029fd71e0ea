// The colour file, the monitor file and the colours derived from them.
#pragma once

namespace zimbrook {
struct Game;

// Reads, repairs and rewrites KORVACLR (file 1, left open for the start-up to close).
void loadColourFile(Game& game);
// Highlight and effect colours from the track and background colours.
void deriveColours(Game& game);
// Opens KORVACMP (file 1, created when absent, left open) and reads the monitor type;
// type 4 forces the highlight colours to 0 on 15.
void readMonitorType(Game& game);
// The colour-monitor question; true when the colour menu is to be shown next.
bool askMonitorType(Game& game);

}  // namespace zimbrook
