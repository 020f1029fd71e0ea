// Drawing one code at a layout cell, and the test for a cell being on the layout.
#pragma once

#include "layouts/layout.h"
#include "platform/console.h"

namespace zimbrook {

constexpr bool onLayout(int row, int col) {
    return row >= 1 && row <= layoutRowCount && col >= 1 && col <= layoutColCount;
}

// Draws one code at a layout cell in the current colours; a cell off the layout (a slot never
// placed) shows nothing.
inline void drawCode(Console& console, int row, int col, int code) {
    if (onLayout(row, col)) console.printAt(row, col, static_cast<char>(code));
}

}  // namespace zimbrook
