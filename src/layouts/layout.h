// The layout in memory: rows of cell codes, switch numbers and exits, and the editor state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/game_error.h"

namespace zimbrook {

inline constexpr int layoutRowCount = 23;
inline constexpr int layoutColCount = 79;
inline constexpr int maxSwitches = 200;
inline constexpr std::uint8_t openGround = 250;

struct Layout {
    std::string layoutName = "KORVA";
    // Entries 1-23 are layout rows, each exactly 79 codes; 0 and 24 stay empty.
    std::array<std::string, layoutRowCount + 2> layoutRows{};
    // switchGrid[col][row], columns 1-79 and rows 1-23: the switch number of a cell or 0.
    std::array<std::array<int, layoutRowCount + 1>, layoutColCount + 1> switchGrid{};
    // switchTable[branch][n], branches 1-2 and switches 1-200: exit headings.
    std::array<std::array<int, maxSwitches + 1>, 3> switchTable{};
    float routeFactor = 0;
    int layoutChanged = 0;  // 1 = the editor's F10 must chart and save

    Layout() {
        for (int r = 1; r <= layoutRowCount; ++r)
            layoutRows[static_cast<std::size_t>(r)] = std::string(layoutColCount, char(openGround));
    }
    // The code at a cell; callers keep (r, c) on the layout.
    std::uint8_t code(int r, int c) const {
        return static_cast<std::uint8_t>(
            layoutRows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c - 1)]);
    }
    void setCode(int r, int c, std::uint8_t value) {
        layoutRows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c - 1)] =
            static_cast<char>(value);
    }
    int switchNumber(int r, int c) const {
        return switchGrid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    }
    // An exit of switch n; a number outside 0-200 (from a corrupt file) raises error 9.
    int switchExit(int branch, int n) const {
        if (branch < 1 || branch > 2 || n < 0 || n > maxSwitches)
            throw GameError(err::subscriptOutOfRange);
        return switchTable[static_cast<std::size_t>(branch)][static_cast<std::size_t>(n)];
    }
};

struct EditorState {
    int nextSwitchNumber = 1;
    int cursorRow = 1;
    int cursorCol = 9;
    std::string rowBuffer;
    std::string statusRowBackup;
    int promptPending = 0;
    int openCellCount = 0;
    int trackCellCount = 0;
    int chartPercent = 0;
};

}  // namespace zimbrook
