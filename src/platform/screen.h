// The game's own 25 x 80 text screen: cells of CP437 codes with DOS colours, and a cursor.
#pragma once

#include <array>
#include <cstdint>

namespace zimbrook {

inline constexpr int screenRows = 25;
inline constexpr int screenCols = 80;

struct Cell {
    std::uint8_t code = 32;
    std::uint8_t fg = 7;  // 0-15, 16-31 blinking
    std::uint8_t bg = 0;  // 0-7 as shown
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { block, line };

struct Cursor {
    int row = 1;
    int col = 1;
    bool visible = false;
    CursorShape shape = CursorShape::line;
    bool operator==(const Cursor&) const = default;
};

struct Screen {
    // Rows and columns 1-based; index 0 unused so that positions read as the rules count.
    std::array<std::array<Cell, screenCols + 1>, screenRows + 1> cells{};
    Cursor cursor;

    Cell& at(int row, int col) {
        return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    }
    const Cell& at(int row, int col) const {
        return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    }
};

}  // namespace zimbrook
