// The layout in memory: rows of cell codes, switch numbers and exits, and the editor state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "layouts/heading.h"
#include "platform/table.h"

namespace zimbrook {

inline constexpr int layoutRowCount = 23;
inline constexpr int layoutColCount = 79;
inline constexpr int maxSwitches = 200;
inline constexpr std::uint8_t openGround = 250;

using SwitchGrid = Table<Table<int, layoutRowCount>, layoutColCount>;
// A record of the switch-grid file (.SW1): one row's switch numbers, 16 bits each.
inline constexpr int gridRecordLength = 2 * layoutColCount;

struct Layout {
    std::string layoutName = "KORVA";
    // Entries 1-23 are layout rows, each exactly 79 codes; 0 and 24 stay empty.
    Table<std::string, layoutRowCount + 1> layoutRows;
    // switchGrid[col][row], columns 1-79 and rows 1-23: the switch number of a cell or 0.
    SwitchGrid switchGrid;
    // switchTable[branch][n], branches 1-2 and switches 1-200: exit headings.
    Table<Table<Heading, maxSwitches>, 2> switchTable;
    float routeFactor = 0;
    bool layoutChanged = false;  // the editor's F10 must chart and save; the editor's alone

    Layout() {
        for (int r = 1; r <= layoutRowCount; ++r)
            layoutRows[r] = std::string(layoutColCount, char(openGround));
    }
    // The code at a cell; callers keep (r, c) on the layout.
    std::uint8_t code(int r, int c) const {
        return static_cast<std::uint8_t>(layoutRows[r][static_cast<std::size_t>(c - 1)]);
    }
    void setCode(int r, int c, std::uint8_t value) {
        layoutRows[r][static_cast<std::size_t>(c - 1)] = static_cast<char>(value);
    }
    int switchNumber(int r, int c) const { return switchGrid[c][r]; }
    // An exit of switch n; a number outside 0-200 (from a corrupt file) raises error 9.
    Heading switchExit(int branch, int n) const { return switchTable[branch][n]; }
};

// Screen row 23 as it was before a prompt or a message covered it, and whether one does now.
struct PromptRow {
    std::string backup;
    bool pending = false;
};

struct EditorState {
    int cursorRow = 1;
    int cursorCol = 9;
    PromptRow promptRow;
};

}  // namespace zimbrook
