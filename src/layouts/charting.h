// The switch and route files, and charting a layout from the screen.
#pragma once

#include <cstdint>

namespace zimbrook {
class Console;
class Files;
struct EditorState;
struct Layout;
struct Settings;

// Numbers the switches shown on screen, writes the .SW1, .SW2 and .RT files and copies the
// screen rows into layoutRows. Refuses a 201st switch without writing anything (returns
// false after showing a message on row 23).
bool chartSwitches(Console& console, Files& files, const Settings& settings, Layout& layout,
                   EditorState& editor);
// Sets switchTable for switch n from the cell code and appends its two exits to file 2.
void recordSwitchExits(Files& files, Layout& layout, int n, std::uint8_t code);
// Reads .SW1 into switchGrid (created empty when absent) and .SW2 into switchTable.
void loadSwitchFiles(Files& files, Layout& layout);
// Reads the first line of layoutName + ".RT" into layout.routeFactor (file 3).
void readRouteFactor(Files& files, Layout& layout);

}  // namespace zimbrook
