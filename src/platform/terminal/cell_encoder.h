// The screen model as the fewest terminal bytes: only the cells that changed, the cheapest
// cursor motion where a run of changes starts, colours only when they change and then in one
// sequence, and never a scroll or a line insert or delete.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/screen.h"

namespace zimbrook {

// How the terminal shows colours.
enum class ColourMode {
    sixteen,     // 16 foreground colours through colours 8-15
    eightBold,   // 8 colours, bright foregrounds as bold
    monochrome,  // no colours: bold and reverse video keep the picture readable
};

// The terminal's own strings, with any padding removed; empty where it lacks one.
struct TerminalStrings {
    // The sequence that puts the cursor at a cell (row and column from 1), made when asked:
    // a table of every cell would be two thousand strings to build and keep.
    std::function<std::string(int row, int col)> moveTo = [](int, int) { return std::string(); };
    // Relative motion by n cells (from 1), the column and row of the cursor's line (from 1),
    // carriage return and cursor home; empty where the terminal lacks them.
    std::array<std::string, screenCols + 1> right, left, column;
    std::array<std::string, screenRows + 1> up, down, row;
    std::string carriageReturn, home;
    // Writing the last column leaves the cursor there until the next glyph, which then goes
    // to the start of the next line (am with xenl).
    bool wrapsLate = false;
    std::string clear, plain, bold, blink, reverse;
    std::string hideCursor, normalCursor, tallCursor;
    // The terminal's cursor-style sequences for a steady block and a steady underline, and
    // the one that gives the terminal its own style back.
    std::string blockStyle, lineStyle, resetStyle;
    // Set foreground / background to a curses colour number (0-15, 0-7).
    std::array<std::string, 16> foreground;
    std::array<std::string, 8> background;
    // Clearing fills with the current background (bce).
    bool clearsInColour = false;
    // Writing the bottom-right cell scrolls the screen (am without xenl).
    bool lastCellScrolls = false;
};

// The curses colour number of each DOS colour 0-7 (DOS 1 is blue, curses 1 is red).
extern const std::array<short, 8> cursesColourOfDos;

class CellEncoder {
  public:
    // unicode: glyphs as UTF-8 where the locale's font has them, else printable ASCII.
    CellEncoder(const TerminalStrings& strings, ColourMode mode, bool unicode);

    // Appends what brings the terminal from what it shows to screen.
    void encode(const Screen& screen, std::string& out);
    // What the terminal shows is no longer known: the next encode clears and redraws.
    void invalidate();
    // Attributes off and the cursor shown in the terminal's own style, for leaving.
    std::string leavingBytes() const;
    // The bytes a cell's glyph takes.
    const std::string& glyph(std::uint8_t code) const { return glyphs_[code]; }

  private:
    struct Look {
        short fg = -1;  // curses colour; -1 none
        short bg = -1;
        bool bold = false, blink = false, reverse = false;
        bool operator==(const Look&) const = default;
    };
    Look lookOf(const Cell& cell) const;
    const std::string& shownGlyph(const Cell& cell) const;
    bool looksSame(const Cell& a, const Cell& b) const;
    // What changes the terminal's attributes from `from` (unknown when empty) to `to`.
    void appendLook(const std::optional<Look>& from, const Look& to, std::string& out) const;
    void setLook(const Look& look, std::string& out);
    // The cheapest way to the cell, given the look the glyph there needs: any of the
    // terminal's motions, or the unchanged cells between written through.
    void moveTo(int row, int col, const Look& next, const Screen& screen, std::string& out);
    // The shortest of the terminal's cursor motions from where the cursor is to the cell.
    std::string jump(int row, int col) const;
    void showCursor(const Cursor& cursor, std::string& out);

    const TerminalStrings& strings_;
    ColourMode mode_;
    // The parameter of each attribute's and colour's sequence when all are ECMA-48 SGR
    // sequences, which can then go out as one.
    struct Parameters {
        std::string bold, blink, reverse;
        std::array<std::string, 16> foreground;
        std::array<std::string, 8> background;
    };
    std::optional<Parameters> parameters_;
    std::array<std::string, 256> glyphs_;
    Screen shown_;
    bool valid_ = false;
    std::array<std::array<bool, screenCols + 1>, screenRows + 1> known_{};
    std::optional<Look> look_;  // the terminal's current attributes, if known
    // Where the terminal's cursor is; 0 when unknown. A column past the last is the cursor
    // held at the last column until the next glyph (wrapsLate).
    int row_ = 0, col_ = 0;
    std::optional<Cursor> cursor_;
    bool styled_ = false;  // a cursor style was sent
};

}  // namespace zimbrook
