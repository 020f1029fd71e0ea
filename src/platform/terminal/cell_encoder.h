// The screen model as the fewest terminal bytes: only the cells that changed, a cursor move
// only where a run of changes starts, colours only when they change, and never a scroll or a
// line insert or delete.
#pragma once

#include <array>
#include <cstdint>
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
    // The sequence that puts the cursor at each cell (from 1).
    std::array<std::array<std::string, screenCols + 1>, screenRows + 1> moveTo;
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
    void setLook(const Look& look, std::string& out);
    void moveTo(int row, int col, const Screen& screen, std::string& out);
    void showCursor(const Cursor& cursor, std::string& out);

    const TerminalStrings& strings_;
    ColourMode mode_;
    std::array<std::string, 256> glyphs_;
    Screen shown_;
    bool valid_ = false;
    std::array<std::array<bool, screenCols + 1>, screenRows + 1> known_{};
    std::optional<Look> look_;  // the terminal's current attributes, if known
    int row_ = 0, col_ = 0;     // where the terminal's cursor is; 0 when unknown
    std::optional<Cursor> cursor_;
    bool styled_ = false;  // a cursor style was sent
};

}  // namespace zimbrook
