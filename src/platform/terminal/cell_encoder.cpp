// Encoding changed cells: looks per colour mode, cursor moves, gaps written through.
#include "platform/terminal/cell_encoder.h"

#include <curses.h>

#include <cwchar>
#include <initializer_list>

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

// The parameter of an ECMA-48 SGR sequence ("\x1b[1m" gives "1"), or nothing.
std::optional<std::string> sgrParameter(const std::string& s) {
    if (s.size() < 4 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'm') return std::nullopt;
    std::string p = s.substr(2, s.size() - 3);
    if (p.find_first_not_of("0123456789;") != std::string::npos) return std::nullopt;
    return p;
}

// The shortest of the sequences that are available (an empty one is missing).
const std::string* shortest(std::initializer_list<const std::string*> options) {
    const std::string* best = nullptr;
    for (const std::string* s : options)
        if (!s->empty() && (best == nullptr || s->size() < best->size())) best = s;
    return best;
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
    // One SGR sequence can carry every change when the terminal's own sequences are SGR
    // sequences and its reset is SGR 0 (sgr0 may add a character-set choice around it).
    Parameters p;
    bool sgr = strings_.plain.find("\x1b[m") != std::string::npos ||
               strings_.plain.find("\x1b[0m") != std::string::npos;
    const auto take = [&](const std::string& from, std::string& to) {
        if (from.empty()) return;
        const auto param = sgrParameter(from);
        if (param) to = *param;
        sgr = sgr && param.has_value();
    };
    take(strings_.bold, p.bold);
    take(strings_.blink, p.blink);
    take(strings_.reverse, p.reverse);
    for (std::size_t n = 0; n < p.foreground.size(); ++n)
        take(strings_.foreground[n], p.foreground[n]);
    for (std::size_t n = 0; n < p.background.size(); ++n)
        take(strings_.background[n], p.background[n]);
    if (sgr) parameters_ = p;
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

bool CellEncoder::looksSame(const Cell& a, const Cell& b) const {
    const std::string& glyph = shownGlyph(a);
    if (glyph != shownGlyph(b)) return false;
    const Look la = lookOf(a), lb = lookOf(b);
    if (la == lb) return true;
    // A blank shows only its background: the foreground, in reverse video.
    if (glyph != glyphs_[32]) return false;
    const auto background = [](const Look& l) { return l.reverse ? l.fg : l.bg; };
    return la.reverse == lb.reverse && background(la) == background(lb);
}

void CellEncoder::appendLook(const std::optional<Look>& from, const Look& to,
                             std::string& out) const {
    if (from && *from == to) return;
    // Attributes only go off all together, and that takes the colours with them.
    const bool reset = !from || (from->bold && !to.bold) || (from->blink && !to.blink) ||
                       (from->reverse && !to.reverse);
    const Look was = reset ? Look{} : *from;
    const bool bold = to.bold && !was.bold, blink = to.blink && !was.blink,
               reverse = to.reverse && !was.reverse;
    const bool fg = to.fg >= 0 && to.fg != was.fg, bg = to.bg >= 0 && to.bg != was.bg;
    const auto fgIndex = static_cast<std::size_t>(to.fg), bgIndex = static_cast<std::size_t>(to.bg);
    if (!parameters_) {
        if (reset) out += strings_.plain;
        if (bold) out += strings_.bold;
        if (blink) out += strings_.blink;
        if (reverse) out += strings_.reverse;
        if (fg) out += strings_.foreground[fgIndex];
        if (bg) out += strings_.background[bgIndex];
        return;
    }
    // One sequence: an empty first parameter is the reset.
    const Parameters& p = *parameters_;
    std::string params;
    const auto add = [&](const std::string& param) {
        if (param.empty()) return;
        if (reset || !params.empty()) params += ';';
        params += param;
    };
    if (bold) add(p.bold);
    if (blink) add(p.blink);
    if (reverse) add(p.reverse);
    if (fg) add(p.foreground[fgIndex]);
    if (bg) add(p.background[bgIndex]);
    if (params.empty() && !reset) return;
    out += "\x1b[";
    out += params;
    out += 'm';
}

void CellEncoder::setLook(const Look& look, std::string& out) {
    appendLook(look_, look, out);
    look_ = look;
}

std::string CellEncoder::jump(int row, int col) const {
    const TerminalStrings& s = strings_;
    const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(col);
    std::string best = s.moveTo(row, col);
    if (row == 1 && col == 1 && !s.home.empty() && s.home.size() < best.size()) best = s.home;
    if (row_ == 0) return best;
    // The cursor held past the last column goes back to the line's start first.
    std::string motion;
    int from = col_;
    if (col_ > screenCols) {
        if (s.carriageReturn.empty()) return best;
        motion = s.carriageReturn;
        from = 1;
    }
    if (row != row_) {
        const std::string* vertical =
            row > row_ ? shortest({&s.down[static_cast<std::size_t>(row - row_)], &s.row[r]})
                       : shortest({&s.up[static_cast<std::size_t>(row_ - row)], &s.row[r]});
        if (vertical == nullptr) return best;
        motion += *vertical;
    }
    if (col != from) {
        std::string back = s.carriageReturn;
        if (!back.empty() && col > 1) back = s.right[c - 1].empty() ? "" : back + s.right[c - 1];
        const std::string* horizontal =
            col > from
                ? shortest({&s.right[c - static_cast<std::size_t>(from)], &s.column[c], &back})
                : shortest({&s.left[static_cast<std::size_t>(from) - c], &s.column[c], &back});
        if (horizontal == nullptr) return best;
        motion += *horizontal;
    }
    return motion.size() < best.size() ? motion : best;
}

void CellEncoder::moveTo(int row, int col, const Look& next, const Screen& screen,
                         std::string& out) {
    if (row_ == row && col_ == col) return;
    // The glyph after the last column goes to the start of the next line by itself.
    if (col_ == screenCols + 1 && row == row_ + 1 && col == 1) {
        row_ = row;
        col_ = 1;
        return;
    }
    std::string best = jump(row, col);
    std::optional<Look> bestLook = look_;
    std::size_t bestCost = best.size();
    {
        std::string sgr;
        appendLook(look_, next, sgr);
        bestCost += sgr.size();
    }
    // A gap of unchanged cells along the line may cost less written through, in the looks it
    // needs; the look it ends in then leads to the next glyph's.
    if (row_ == row && col_ > 0 && col_ < col) {
        std::string through;
        std::optional<Look> look = look_;
        bool usable = true;
        for (int c = col_; c < col && usable; ++c) {
            const Cell& cell = screen.at(row, c);
            usable = known_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
            const Look cellLook = lookOf(cell);
            appendLook(look, cellLook, through);
            look = cellLook;
            through += shownGlyph(cell);
            usable = usable && through.size() < bestCost;
        }
        if (usable) {
            std::string sgr;
            appendLook(look, next, sgr);
            if (through.size() + sgr.size() < bestCost) {
                best = std::move(through);
                bestLook = look;
            }
        }
    }
    out += best;
    look_ = bestLook;
    row_ = row;
    col_ = col;
}

void CellEncoder::showCursor(const Cursor& cursor, std::string& out) {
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
    if (row_ != cursor.row || col_ != cursor.col) {
        out += jump(cursor.row, cursor.col);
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
        std::size_t best = 7 * 8;
        for (std::size_t k = 0; k < counts.size(); ++k)
            if (counts[k] > counts[best]) best = k;
        const Cell base{32, static_cast<std::uint8_t>(best / 8),
                        static_cast<std::uint8_t>(best % 8)};
        const Look baseLook = lookOf(base);
        if (strings_.clearsInColour && !baseLook.bold && !baseLook.blink && !baseLook.reverse) {
            setLook(baseLook, out);
        } else {
            out += strings_.plain;
            look_ = Look{};
        }
        out += strings_.clear;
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
            if (known && looksSame(shown, cell)) {
                shown = cell;  // a different cell that looks the same
                continue;
            }
            shown = cell;
            known_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
            if (r == screenRows && c == screenCols && strings_.lastCellScrolls) continue;
            const Look look = lookOf(cell);
            moveTo(r, c, look, screen, out);
            setLook(look, out);
            out += shownGlyph(cell);
            // Past the last column the terminal's cursor is not where it seems, unless it
            // waits there for the next glyph.
            if (++col_ > screenCols && !strings_.wrapsLate) row_ = col_ = 0;
        }
    }
    showCursor(screen.cursor, out);
}

std::string CellEncoder::leavingBytes() const {
    std::string out = strings_.plain;
    if (styled_) out += strings_.resetStyle;
    out += strings_.normalCursor;
    return out;
}

}  // namespace zimbrook
