// The colour file, the monitor file and the colours derived from them.
#pragma once

namespace zimbrook {
class Files;
struct Settings;
struct ScreenContext;

// Reads KORVACLR into the settings, rewriting the records it had to repair (file 1).
void loadColourFile(Files& files, Settings& settings);
// Highlight and effect colours from the track and background colours.
void deriveColours(Settings& settings);
// Reads the monitor type from KORVACMP (file 1, created when absent);
// a monochrome monitor forces the highlight colours to 0 on 15.
void readMonitorType(Files& files, Settings& settings);
// The colour-monitor question, asked once a run; true when the colour menu is to be shown
// next. The answer is stored in KORVACMP and the settings.
bool askMonitorType(ScreenContext& screen);

}  // namespace zimbrook
