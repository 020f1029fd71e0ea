// The headless back end and text snapshots of the screen.
#include "platform/headless/headless.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/game_error.h"

namespace zimbrook {

void HeadlessDisplay::present(const Screen& screen) {
    shown = screen;
    ++presents;
}

// The budget is spent only by polls that find the script empty. With 2, two such polls return
// nothing and the third throws; a negative budget is never counted down.
std::optional<std::uint8_t> HeadlessDisplay::pollByte() {
    thinScript();
    if (keys_.empty()) {
        if (pollBudget == 0) throw ScriptEnded();
        if (pollBudget > 0) --pollBudget;
    }
    return keys_.next();
}

// Takes no account of pollBudget: an empty script throws at once, since no key could ever arrive.
std::uint8_t HeadlessDisplay::waitByte() {
    thinScript();
    const std::optional<std::uint8_t> b = keys_.next();
    if (!b) throw ScriptEnded();
    return *b;
}

std::string rowText(const Screen& screen, int row, int firstCol, int lastCol) {
    std::string out;
    for (int c = firstCol; c <= lastCol; ++c)
        appendUtf8(cp437ToUnicode[screen.at(row, c).code], out);
    return out;
}

// Each row ends with a newline, the last one included.
std::string screenText(const Screen& screen, int firstRow, int lastRow) {
    std::string out;
    for (int r = firstRow; r <= lastRow; ++r) out += rowText(screen, r) + "\n";
    return out;
}

std::string rowColours(const Screen& screen, int row, int firstCol, int lastCol) {
    std::string out;
    for (int c = firstCol; c <= lastCol; ++c) {
        char buf[8];
        // The masks keep each colour to one hex digit, so a cell takes three characters: 12 on 9
        // gives "c1 ".
        std::snprintf(buf, sizeof buf, "%x%x ", screen.at(row, c).fg & 15,
                      screen.at(row, c).bg & 7);
        out += buf;
    }
    // Drops the last cell's space; an empty column range has none to drop.
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace zimbrook
