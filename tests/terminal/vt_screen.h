// A small terminal for tests: replays what the display sent (cursor placement and relative
// motion, carriage return, line feed and back space, the wrap after the last column,
// attributes, colours, clears, UTF-8 text) into a grid of cells, and counts anything that
// would scroll, insert or delete lines.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zimbrook::testing {

class VtScreen {
  public:
    struct Cell {
        char32_t ch = U' ';
        int fg = -1, bg = -1;  // curses colour numbers; -1 the terminal's own
        bool bold = false, blink = false, reverse = false;
    };

    void feed(std::string_view bytes) {
        fed_ += bytes.size();
        // step() returns the index of the next unread byte. It may land past the end when a
        // character is cut short, so the test is less-than, not inequality.
        for (std::size_t i = 0; i < bytes.size();) i = step(bytes, i);
    }

    const Cell& at(int row, int col) const {
        return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
    }
    // Bytes fed so far.
    std::size_t fed() const { return fed_; }
    int row() const { return row_; }
    int col() const { return col_; }
    bool cursorVisible() const { return visible_; }
    // The attributes and colours the next glyph is written in.
    const Cell& pen() const { return pen_; }
    // The last thing sent placed the cursor without writing there.
    bool endsWithMove() const { return moved_; }
    std::vector<int> cursorStyles;  // parameters of every cursor-style sequence
    int lineMoves = 0;              // scrolls, line inserts and deletes, scroll regions

  private:
    std::size_t step(std::string_view b, std::size_t i) {
        const auto u = static_cast<unsigned char>(b[i]);
        if (u == 0x1b) return escape(b, i + 1);
        if (u == '\n' || u == 0x0b || u == 0x0c) {
            down(1);
            return i + 1;
        }
        if (u == '\r') {
            col_ = 1;
            moved_ = true;
            return i + 1;
        }
        if (u == '\b') {
            col_ = std::max(1, std::min(col_, 80) - 1);
            moved_ = true;
            return i + 1;
        }
        if (u < 0x20) return i + 1;  // shift-in and the like
        char32_t ch = u;
        std::size_t n = 1;
        if (u >= 0xf0) {
            ch = u & 0x07, n = 4;
        } else if (u >= 0xe0) {
            ch = u & 0x0f, n = 3;
        } else if (u >= 0xc0) {
            ch = u & 0x1f, n = 2;
        }
        for (std::size_t k = 1; k < n && i + k < b.size(); ++k)
            ch = (ch << 6) | (static_cast<unsigned char>(b[i + k]) & 0x3f);
        put(ch);
        return i + n;
    }

    // A line feed, or the wrap after the last column: at the bottom the screen scrolls.
    void down(int n) {
        for (int k = 0; k < n; ++k) {
            if (row_ < 25)
                ++row_;
            else
                ++lineMoves;
        }
        moved_ = true;
    }

    void put(char32_t ch) {
        // Past the margin the cursor waits there; the next glyph goes to the next line.
        if (col_ > 80) {
            col_ = 1;
            down(1);
        }
        Cell& c = cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(col_ - 1)];
        c = pen_;
        c.ch = ch;
        ++col_;
        moved_ = false;
    }

    std::size_t escape(std::string_view b, std::size_t i) {
        if (i >= b.size()) return i;
        const char kind = b[i];
        if (kind == '(' || kind == ')') return i + 2;
        // Reverse index, index and next line move the cursor, scrolling only at the edge.
        if (kind == 'M') {
            if (row_ > 1)
                --row_;
            else
                ++lineMoves;
            col_ = std::min(col_, 80);
            moved_ = true;
            return i + 1;
        }
        if (kind == 'D' || kind == 'E') {
            col_ = kind == 'E' ? 1 : std::min(col_, 80);
            down(1);
            return i + 1;
        }
        if (kind != '[') return i + 1;
        std::size_t j = i + 1;
        bool priv = false;
        if (j < b.size() && b[j] == '?') priv = true, ++j;
        std::vector<int> params{0};
        std::string inter;
        for (; j < b.size(); ++j) {
            const char c = b[j];
            if (c >= '0' && c <= '9') {
                params.back() = params.back() * 10 + (c - '0');
            } else if (c == ';') {
                params.push_back(0);
            } else if (c == ' ') {
                inter += c;
            } else {
                break;
            }
        }
        if (j >= b.size()) return j;
        csi(b[j], params, priv, inter);
        return j + 1;
    }

    void csi(char final, const std::vector<int>& p, bool priv, const std::string& inter) {
        if (priv) {
            for (int v : p)
                if (v == 25) visible_ = final == 'h';
            return;
        }
        if (inter == " " && final == 'q') {
            cursorStyles.push_back(p[0]);
            return;
        }
        const int n = std::max(1, p[0]);
        // Relative motion starts from the last column when the cursor waits past it.
        const int col = std::min(col_, 80);
        switch (final) {
            case 'A':
            case 'B':
                row_ = std::clamp(final == 'A' ? row_ - n : row_ + n, 1, 25);
                col_ = col;
                moved_ = true;
                break;
            case 'C':
            case 'D':
                col_ = std::clamp(final == 'D' ? col - n : col + n, 1, 80);
                moved_ = true;
                break;
            case 'G':
                col_ = std::clamp(n, 1, 80);
                moved_ = true;
                break;
            case 'd':
                row_ = std::clamp(n, 1, 25);
                col_ = col;
                moved_ = true;
                break;
            case 'H':
            case 'f':
                moved_ = true;
                row_ = p[0] ? p[0] : 1;
                col_ = p.size() > 1 && p[1] ? p[1] : 1;
                break;
            case 'J':
                if (p[0] == 2 || p[0] == 0)
                    for (auto& r : cells_)
                        for (auto& c : r) c = Cell{U' ', pen_.fg, pen_.bg};
                break;
            case 'm':
                for (int v : p) sgr(v);
                break;
            case 'S':
            case 'T':
            case 'L':
            case 'M':
            case 'r':
                ++lineMoves;
                break;
            default:
                break;
        }
    }

    // Changes only the pen, so cells already written keep their look. Bright foregrounds follow
    // the basic eight: 94 becomes 12. Codes not listed are ignored.
    void sgr(int v) {
        if (v == 0)
            pen_ = Cell{};
        else if (v == 1)
            pen_.bold = true;
        else if (v == 5)
            pen_.blink = true;
        else if (v == 7)
            pen_.reverse = true;
        else if (v >= 30 && v <= 37)
            pen_.fg = v - 30;
        else if (v >= 90 && v <= 97)
            pen_.fg = v - 90 + 8;
        else if (v >= 40 && v <= 47)
            pen_.bg = v - 40;
        else if (v == 39)
            pen_.fg = -1;
        else if (v == 49)
            pen_.bg = -1;
    }

    std::array<std::array<Cell, 80>, 25> cells_{};
    Cell pen_;
    int row_ = 1, col_ = 1;
    bool visible_ = true;
    // Set by a cursor move and cleared only when put() stores a character, so colour changes after
    // a move leave it set.
    bool moved_ = false;
    std::size_t fed_ = 0;
};

}  // namespace zimbrook::testing
