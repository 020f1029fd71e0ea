// The console: print position, colours and the screen model, keys, sound and time.
#include "platform/console.h"

#include <cstring>

#include "platform/game_error.h"
#include "platform/keys/keys.h"
#include "platform/number_format.h"

namespace zimbrook {

namespace {
// Text goes into a screen model at a tracked print position, and the display sees it only when
// present sends the whole model. The path there is one test, changed, and the time of the last
// sending: key waits send changes at once, while polls and pauses keep to the frame interval. Key
// reading joins the display's bytes into one- or two-byte keys. Pauses and play steps are measured
// on the monotonic clock, so time spent sending is not added to them.
constexpr int zoneWidth = 14;
constexpr std::size_t maxLineLength = 255;
}  // namespace

Console::Console(Display& display, Speaker& speaker, Clock& clock, RandomSource& random)
    : display_(display), speaker_(speaker), clock_(clock), random_(random) {
    for (int r = 1; r <= screenRows; ++r)
        for (int c = 1; c <= screenCols; ++c) screen_.at(r, c) = Cell{};
}

void Console::clearScreen() {
    // The model takes only the low three bits of the background: with bg_ at 12 the cell gets 4,
    // while background() still reports 12.
    const Cell blank{32, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_ & 7)};
    for (int r = 1; r <= screenRows; ++r)
        for (int c = 1; c <= screenCols; ++c) screen_.at(r, c) = blank;
    cellsChanged_ = true;
    row_ = 1;
    col_ = 1;
}

void Console::setColours(std::optional<int> fg, std::optional<int> bg) {
    // Both values are checked before either is stored, so a bad background leaves the foreground
    // as it was too.
    if (fg && (*fg < 0 || *fg > 31)) throw GameError(err::illegalFunctionCall);
    if (bg && (*bg < 0 || *bg > 15)) throw GameError(err::illegalFunctionCall);
    if (fg) fg_ = *fg;
    if (bg) bg_ = *bg;
}

void Console::locate(int row, int col) {
    if (row < 1 || row > screenRows || col < 1 || col > screenCols)
        throw GameError(err::illegalFunctionCall);
    row_ = row;
    col_ = col;
}

void Console::showCursor(CursorShape shape) {
    screen_.cursor.visible = true;
    screen_.cursor.shape = shape;
}

void Console::hideCursor() {
    screen_.cursor.visible = false;
}

void Console::putCode(std::uint8_t code) {
    screen_.at(row_, col_) =
        Cell{code, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_ & 7)};
    cellsChanged_ = true;
    // The wrap comes with the character, not with the next one: writing at row 25, column 80
    // scrolls the screen at once.
    if (++col_ > screenCols) newLine();
}

void Console::print(std::string_view codes) {
    for (const char c : codes) putCode(static_cast<std::uint8_t>(c));
}

void Console::scrollUp() {
    // Rows are copied from the top down, so each one is read before it is overwritten.
    for (int r = 1; r < screenRows; ++r)
        screen_.cells[static_cast<std::size_t>(r)] = screen_.cells[static_cast<std::size_t>(r) + 1];
    const Cell blank{32, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_ & 7)};
    for (int c = 1; c <= screenCols; ++c) screen_.at(screenRows, c) = blank;
    cellsChanged_ = true;
}

void Console::newLine() {
    col_ = 1;
    if (row_ == screenRows) {
        scrollUp();
    } else {
        ++row_;
    }
}

void Console::printZone() {
    // From column 20 this gives (19 / 14 + 1) * 14 + 1 = 29. From column 60 it gives 71, whose
    // zone would end at 84, so a new line starts instead.
    const int next = ((col_ - 1) / zoneWidth + 1) * zoneWidth + 1;
    if (next + zoneWidth - 1 > screenCols) {
        newLine();
    } else {
        col_ = next;
    }
}

void Console::printNumber(float value) {
    print(printedNumber(value));
}

int Console::charAt(int row, int col) const {
    return cellAt(row, col).code;
}

const Cell& Console::cellAt(int row, int col) const {
    if (row < 1 || row > screenRows || col < 1 || col > screenCols)
        throw GameError(err::illegalFunctionCall);
    return screen_.at(row, col);
}

bool Console::changed() {
    // The cursor takes the print position before the comparison, so moving the position can call
    // for a sending though no cell was written.
    screen_.cursor.row = row_;
    screen_.cursor.col = col_;
    return !sentOnce_ || cellsChanged_ || sentCursor_ != screen_.cursor;
}

void Console::present() {
    display_.present(screen_);
    cellsChanged_ = false;
    sentCursor_ = screen_.cursor;
    sentOnce_ = true;
    // Read after the display call returns, so the frame interval runs from the end of a sending.
    lastSent_ = clock_.monotonicSeconds();
}

void Console::presentWhenDue() {
    if (!changed()) return;
    if (sentOnce_ && clock_.monotonicSeconds() < lastSent_ + frameSeconds) return;
    present();
}

std::uint8_t Console::nextByte() {
    // A key wait always shows what changed: the player answers what they see.
    if (changed()) present();
    return display_.waitByte();
}

std::string Console::pollKey() {
    presentWhenDue();
    const auto first = display_.pollByte();
    if (!first) return "";
    std::string key(1, static_cast<char>(*first));
    if (*first == 0) {
        // An extended key's scan code always follows its zero byte.
        const auto second = display_.pollByte();
        key += static_cast<char>(second ? *second : display_.waitByte());
    }
    return key;
}

std::string Console::waitKey(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += static_cast<char>(nextByte());
    return keys;
}

std::string Console::waitForKey() {
    std::string key(1, static_cast<char>(nextByte()));
    if (key[0] == 0) key += static_cast<char>(display_.waitByte());
    return key;
}

std::string Console::readLine() {
    std::string text;
    for (;;) {
        const std::uint8_t b = nextByte();
        if (b == 0) {
            display_.waitByte();  // an extended key means nothing in a line
            continue;
        }
        if (b == keys::enter) return text;
        if (b == keys::backspace) {
            if (text.empty()) continue;
            text.pop_back();
            // Stepping back stays on the row, because the edge check below keeps the echo from
            // wrapping.
            --col_;
            screen_.at(row_, col_) =
                Cell{32, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_ & 7)};
            cellsChanged_ = true;
            continue;
        }
        // Control bytes other than Escape are no part of a name; the line stops at the edge.
        if (b < 32 && b != keys::escape) continue;
        // A line begun at column 70 takes ten characters, in columns 70 to 79; further ones are
        // dropped, but Backspace and Enter still work.
        if (text.size() >= maxLineLength || col_ >= screenCols) continue;
        text += static_cast<char>(b);
        putCode(b);
    }
}

void Console::pause(double seconds) {
    if (seconds < 0) seconds = 0;
    const double start = clock_.monotonicSeconds();
    if (changed()) {
        // With the last sending at 10.000 and now 10.010, about 0.0067 seconds remain. A pause of
        // 0.1 waits that long, sends, then waits the rest; a pause of 0.005 sends nothing.
        const double untilDue = sentOnce_ ? lastSent_ + frameSeconds - start : 0;
        if (untilDue <= 0) {
            present();
        } else if (untilDue <= seconds) {
            clock_.pause(untilDue);
            present();
        }
    }
    // Measured from the start, so the time spent sending counts as part of the pause.
    const double left = seconds - (clock_.monotonicSeconds() - start);
    if (left > 0) clock_.pause(left);
}

void Console::endStep(double delay) {
    const double now = clock_.monotonicSeconds();
    double wait = delay > 0 ? delay : 0;
    // If the last step ended at 5.000, now is 5.004 and the delay is 0.002, the wait grows to
    // about 0.0127 so that the step lasts a full frame.
    if (stepped_ && now + wait < stepEnd_ + frameSeconds) wait = stepEnd_ + frameSeconds - now;
    pause(wait);
    stepEnd_ = clock_.monotonicSeconds();
    stepped_ = true;
}

void Console::seedRandom() {
    // memcpy rather than std::bit_cast, which the web build's standard library lacks.
    const double seconds = clock_.clockSeconds();
    // The seed is the bit pattern of the double, not its rounded value, so the fraction of a
    // second counts too.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    random_.seed(bits);
}

}  // namespace zimbrook
