// The switch and route files, and charting a layout from the screen.
#pragma once

#include <cstdint>

namespace zimbrook {
struct LayoutContext;

// Numbers the switches shown on screen, writes the .SW1, .SW2 and .RT files and copies the
// screen rows into layoutRows. Refuses a 201st switch without writing anything (returns
// false after showing a message on row 23).
bool chartSwitches(LayoutContext& game);
// Sets switchTable for switch n from the cell code and appends its two exits to file 2.
void recordSwitchExits(LayoutContext& game, int n, std::uint8_t code);
// Reads .SW1 into switchGrid (created empty when absent) and .SW2 into switchTable.
void loadSwitchFiles(LayoutContext& game);
// Reads the first line of layoutName + ".RT" into layout.routeFactor (file 3).
void readRouteFactor(LayoutContext& game);

}  // namespace zimbrook
