// Encoding changed cells: looks per colour mode, cursor moves, gaps written through.
#include "platform/terminal/cell_encoder.h"

#include <curses.h>

#include <cwchar>

#include "platform/cp437.h"

namespace zimbrook {
namespace {

// How bright each DOS colour looks, for the monochrome picture.
constexpr int dosBrightness[16] = {0, 2, 5, 6, 3, 4, 7, 10, 8, 9, 12, 13, 11, 12, 15, 16};

// Turns a Screen into terminal output, sending bytes only for cells whose appearance changed.
// encode compares each cell with shown_, its record of what the terminal displays, and for each
// difference calls moveTo, then setLook, then appends the glyph. The position, look and cursor
// last sent are remembered, and those records are right only if nothing else writes to the
// terminal; otherwise invalidate must come before the next encode, which then clears and repaints.
// leavingBytes gives the output that undoes attributes and cursor style.
char printableStandIn(std::uint8_t code) {
    const char c = asciiStandIn(code);
    return c >= 32 && c < 127 ? c : '?';
}

}  // namespace

const std::array<short, 8> cursesColourOfDos = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

CellEncoder::CellEncoder(const TerminalStrings& strings, ColourMode mode, bool unicode)
    : strings_(strings), mode_(mode) {
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        const char32_t u = cp437ToUnicode[c];
        const bool control = u < 0x20 || (u >= 0x7f && u < 0xa0);
        const bool usable = unicode && !control && ::wcwidth(static_cast<wchar_t>(u)) == 1;
        if (usable) {
            appendUtf8(u, glyphs_[c]);
        } else {
            glyphs_[c] = std::string(1, printableStandIn(c));
        }
    }
}

void CellEncoder::invalidate() {
    valid_ = false;
    look_.reset();
    // Position 0 matches no real cell, so the next write has to send a jump.
    row_ = col_ = 0;
    cursor_.reset();
}

CellEncoder::Look CellEncoder::lookOf(const Cell& cell) const {
    Look look;
    const int fg = cell.fg & 15;
    const int bg = cell.bg & 7;
    // Foregrounds 16 to 31 are the blinking forms of 0 to 15: 30 gives colour 14 with blink.
    look.blink = cell.fg >= 16;
    switch (mode_) {
        case ColourMode::sixteen:
            // DOS and curses number the colours differently, so the low three bits go through the
            // table and brightness adds 8. DOS 14 has low bits 6, which is COLOR_YELLOW, 3, and
            // becomes 11.
            look.fg = static_cast<short>(cursesColourOfDos[fg & 7] + (fg >= 8 ? 8 : 0));
            look.bg = cursesColourOfDos[static_cast<std::size_t>(bg)];
            break;
        case ColourMode::eightBold:
            look.fg = cursesColourOfDos[static_cast<std::size_t>(fg & 7)];
            look.bg = cursesColourOfDos[static_cast<std::size_t>(bg)];
            // With eight colours the bright half is shown as bold.
            look.bold = fg >= 8;
            break;
        case ColourMode::monochrome:
            if (fg == bg) break;  // shown as a blank, see shownGlyph
            // Black on light grey compares 10 with 0 and is reversed; light grey on black is left
            // as it is.
            if (dosBrightness[bg] > dosBrightness[fg]) {
                look.reverse = true;  // dark on light
            } else {
                look.bold = fg >= 8;
            }
            break;
    }
    return look;
}

const std::string& CellEncoder::shownGlyph(const Cell& cell) const {
    // Text in its own background colour stays hidden on a screen without colours.
    if (mode_ == ColourMode::monochrome && (cell.fg & 15) == (cell.bg & 7)) return glyphs_[32];
    return glyphs_[cell.code];
}

void CellEncoder::setLook(const Look& look, std::string& out) {
    if (look_ && *look_ == look) return;
    // Attributes only go off all together, and that takes the colours with them.
    if (!look_ || (look_->bold && !look.bold) || (look_->blink && !look.blink) ||
        (look_->reverse && !look.reverse)) {
        out += strings_.plain;
        // Everything is off now, so the lines below send again whatever the new look needs. Going
        // from bold red to plain red resets, then sends red once more.
        look_ = Look{};
    }
    if (look.bold && !look_->bold) out += strings_.bold;
    if (look.blink && !look_->blink) out += strings_.blink;
    if (look.reverse && !look_->reverse) out += strings_.reverse;
    // A negative colour means none is asked for, and nothing is sent.
    if (look.fg >= 0 && look.fg != look_->fg)
        out += strings_.foreground[static_cast<std::size_t>(look.fg)];
    if (look.bg >= 0 && look.bg != look_->bg)
        out += strings_.background[static_cast<std::size_t>(look.bg)];
    look_ = look;
}

void CellEncoder::moveTo(int row, int col, const Screen& screen, std::string& out) {
    if (row_ == row && col_ == col) return;
    const std::string& jump =
        strings_.moveTo[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // A short gap of unchanged cells in the current look costs less written through.
    if (row_ == row && col_ > 0 && col_ < col && look_) {
        std::string through;
        bool usable = true;
        for (int c = col_; c < col && usable; ++c) {
            const Cell& cell = screen.at(row, c);
            // Each cell in the gap must be known to be on the terminal and have the current look,
            // since no attribute changes are sent on the way.
            usable = known_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] &&
                     lookOf(cell) == *look_;
            if (usable) through += shownGlyph(cell);
            // Glyphs may take several bytes, so lengths are compared in bytes: against a jump of
            // 6, at most 5 may be written through.
            usable = usable && through.size() < jump.size();
        }
        if (usable) {
            out += through;
            col_ = col;
            return;
        }
    }
    out += jump;
    row_ = row;
    col_ = col;
}

void CellEncoder::showCursor(const Cursor& cursor, std::string& out) {
    // A shape change while hidden sends nothing; the shape goes out when the cursor is next made
    // visible.
    const bool styleChanged = !cursor_ || cursor_->visible != cursor.visible ||
                              (cursor.visible && cursor_->shape != cursor.shape);
    if (styleChanged) {
        if (!cursor.visible) {
            out += strings_.hideCursor;
        } else {
            const bool block = cursor.shape == CursorShape::block;
            const std::string& style = block ? strings_.blockStyle : strings_.lineStyle;
            if (!style.empty()) {
                out += strings_.normalCursor;
                out += style;
                // Remembered so that leavingBytes resets the style only if one was ever set.
                styled_ = true;
            } else if (block && !strings_.tallCursor.empty()) {
                out += strings_.tallCursor;
            } else {
                out += strings_.normalCursor;
            }
        }
    }
    cursor_ = cursor;
    // A hidden cursor stays wherever the last write left it.
    if (!cursor.visible) return;
    // Writing cells moves the terminal's cursor, so the wanted position is compared with where
    // output ended, not with the previous cursor.
    if (row_ != cursor.row || col_ != cursor.col) {
        out +=
            strings_
                .moveTo[static_cast<std::size_t>(cursor.row)][static_cast<std::size_t>(cursor.col)];
        row_ = cursor.row;
        col_ = cursor.col;
    }
}

void CellEncoder::encode(const Screen& screen, std::string& out) {
    if (!valid_) {
        // Clear in the colours of the screen's commonest blank when clearing keeps colours:
        // those cells are then already right.
        std::array<int, 32 * 8> counts{};
        for (int r = 1; r <= screenRows; ++r)
            for (int c = 1; c <= screenCols; ++c)
                if (const Cell& cell = screen.at(r, c); cell.code == 32)
                    ++counts[static_cast<std::size_t>((cell.fg & 31) * 8 + (cell.bg & 7))];
        // Starts from light grey on black, 56; only a strictly larger count replaces it, so a
        // screen without blanks keeps it. Index 113 would decode to foreground 14 on background 1.
        std::size_t best = 7 * 8;
        for (std::size_t k = 0; k < counts.size(); ++k)
            if (counts[k] > counts[best]) best = k;
        const Cell base{32, static_cast<std::uint8_t>(best / 8),
                        static_cast<std::uint8_t>(best % 8)};
        const Look baseLook = lookOf(base);
        // A base that needs bold, blink or reverse is not used for clearing, which is relied on to
        // keep colours only.
        if (strings_.clearsInColour && !baseLook.bold && !baseLook.blink && !baseLook.reverse) {
            setLook(baseLook, out);
        } else {
            out += strings_.plain;
            look_ = Look{};
        }
        out += strings_.clear;
        // True only when the clear was done in baseLook. Otherwise every cell stays unknown and is
        // drawn below, blanks included.
        const bool known = strings_.clearsInColour && *look_ == baseLook;
        for (int r = 1; r <= screenRows; ++r) {
            for (int c = 1; c <= screenCols; ++c) {
                shown_.at(r, c) = Cell{32, base.fg, base.bg};
                known_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = known;
            }
        }
        row_ = col_ = 1;
        valid_ = true;
    }
    for (int r = 1; r <= screenRows; ++r) {
        for (int c = 1; c <= screenCols; ++c) {
            const Cell& cell = screen.at(r, c);
            auto known = known_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            Cell& shown = shown_.at(r, c);
            if (known && shown == cell) continue;
            // In monochrome, for example, colours 2 and 7 on black give the same look, so changing
            // between them costs no output.
            if (known && lookOf(shown) == lookOf(cell) && shownGlyph(shown) == shownGlyph(cell)) {
                shown = cell;  // a different cell that looks the same
                continue;
            }
            shown = cell;
            known_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
            // Writing this cell would scroll the whole picture up. It is already recorded as
            // shown, so it is left alone until its content changes.
            if (r == screenRows && c == screenCols && strings_.lastCellScrolls) continue;
            moveTo(r, c, screen, out);
            setLook(lookOf(cell), out);
            out += shownGlyph(cell);
            // Past the last column the terminal's cursor is not where it seems.
            if (++col_ > screenCols) row_ = col_ = 0;
        }
    }
    // Comes last, because drawing cells drags the cursor along.
    showCursor(screen.cursor, out);
}

std::string CellEncoder::leavingBytes() const {
    std::string out = strings_.plain;
    if (styled_) out += strings_.resetStyle;
    out += strings_.normalCursor;
    return out;
}

}  // namespace zimbrook
