// The browser back end's display: changed cells as ANSI text once per animation frame, keys
// from the page through the key decoder.
#include "platform/web/web_display.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/cp437.h"
#include "platform/web/web_clock.h"

namespace {

zimbrook::WebDisplay* activeDisplay = nullptr;

}  // namespace

// The page calls this from requestAnimationFrame: the game may be asleep in a wait meanwhile.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zimbrookFrame() {
    if (activeDisplay == nullptr) return "";
    return activeDisplay->frame().c_str();
}

EM_JS(void, zbRequestFrame, (), { Module.zimbrookBackend.requestFrame(); });

// The oldest burst of typed text waiting in the page (UTF-8, as the terminal sends it), or
// null.
EM_JS(char*, zbTakeTyped, (), {
    const text = Module.zimbrookBackend.takeTyped();
    if (text.length == 0) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});

EM_ASYNC_JS(void, zbWaitTyped, (), { await Module.zimbrookBackend.typed(); });

namespace zimbrook {

namespace {

// DOS colour number to the ANSI colour of the same hue (DOS 1 is blue, ANSI 1 is red).
constexpr int ansiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void appendColours(std::string& out, const Cell& cell) {
    const int fg = cell.fg & 15;
    const int bg = cell.bg & 7;
    out += "\x1b[0;";
    if (cell.fg >= 16) out += "5;";
    out += std::to_string(fg < 8 ? 30 + ansiOfDos[fg] : 90 + ansiOfDos[fg - 8]);
    out += ';';
    out += std::to_string(40 + ansiOfDos[bg]);
    out += 'm';
}

bool sameColours(const Cell& a, const Cell& b) {
    return a.fg == b.fg && (a.bg & 7) == (b.bg & 7);
}

}  // namespace

std::string ansiChanges(const Screen* shown, const Screen& next, std::optional<Cell>& pen) {
    std::string out;
    // Autowrap off: writing the last column must never scroll the screen.
    if (shown == nullptr) {
        out += "\x1b[?7l\x1b[0m\x1b[2J";
        pen.reset();
    }
    const auto changed = [&](int r, int c) {
        return shown == nullptr || !(shown->at(r, c) == next.at(r, c));
    };
    const auto put = [&](const Cell& cell) {
        if (!pen || !sameColours(*pen, cell)) {
            appendColours(out, cell);
            pen = cell;
        }
        appendUtf8(cp437ToUnicode[cell.code], out);
    };
    int atRow = 0;
    int atCol = 0;
    for (int r = 1; r <= screenRows; ++r) {
        for (int c = 1; c <= screenCols; ++c) {
            if (!changed(r, c)) continue;
            // Rewriting a cell or two in the pen's colours is shorter than moving past them.
            const bool bridge = r == atRow && c > atCol && c - atCol <= 2 && pen &&
                                sameColours(*pen, next.at(r, atCol)) &&
                                sameColours(*pen, next.at(r, c - 1));
            if (bridge) {
                for (int k = atCol; k < c; ++k) put(next.at(r, k));
            } else if (r != atRow || c != atCol) {
                out += "\x1b[" + std::to_string(r) + ';' + std::to_string(c) + 'H';
            }
            put(next.at(r, c));
            atRow = r;
            atCol = c + 1;
        }
    }
    const Cursor& cursor = next.cursor;
    const bool styleChanged = shown == nullptr || shown->cursor.visible != cursor.visible ||
                              shown->cursor.shape != cursor.shape;
    const bool moved = shown == nullptr || shown->cursor.row != cursor.row ||
                       shown->cursor.col != cursor.col || !out.empty();
    // A hidden cursor may stand anywhere; it is placed when it shows.
    if (cursor.visible && (moved || styleChanged)) {
        out += "\x1b[" + std::to_string(cursor.row) + ';' + std::to_string(cursor.col) + 'H';
    }
    if (styleChanged) {
        // Steady block for menus and fields; steady underline, the PC's thin cursor.
        if (cursor.visible)
            out += cursor.shape == CursorShape::block ? "\x1b[2 q\x1b[?25h" : "\x1b[4 q\x1b[?25h";
        else
            out += "\x1b[?25l";
    }
    return out;
}

WebDisplay::WebDisplay() {
    activeDisplay = this;
}

WebDisplay::~WebDisplay() {
    if (activeDisplay == this) activeDisplay = nullptr;
}

void WebDisplay::present(const Screen& screen) {
    if (hasLatest_ && latest_.cells == screen.cells && latest_.cursor == screen.cursor) return;
    latest_ = screen;
    hasLatest_ = true;
    if (!changed_) zbRequestFrame();
    changed_ = true;
}

const std::string& WebDisplay::frame() {
    frameText_.clear();
    if (!changed_) return frameText_;
    changed_ = false;
    frameText_ = ansiChanges(hasShown_ ? &shown_ : nullptr, latest_, pen_);
    shown_ = latest_;
    hasShown_ = true;
    ++frames;
    bytesSent += static_cast<long long>(frameText_.size());
    return frameText_;
}

void WebDisplay::takeTypedKeys() {
    while (char* typed = zbTakeTyped()) {
        const double now = emscripten_get_now() / 1000.0;
        decoder_.feed(typed, now);
        std::free(typed);
        // The page hands over each key whole: an Esc left at the end of one is the Escape key.
        decoder_.expire(now + decoder_.escapeDelay());
    }
    while (const std::optional<std::uint8_t> b = decoder_.next()) keys_.push_back(*b);
    if (thinning_) thinKeyBytes(keys_, thinning_);
}

std::optional<std::uint8_t> WebDisplay::pollByte() {
    giveBrowserTurnIfDue();
    // With a thinning, every key the page holds is taken and thinned at each poll, so that
    // a held key's repeats are dropped as they come and a key after them acts at once.
    if (keys_.empty() || thinning_) takeTypedKeys();
    if (keys_.empty()) return std::nullopt;
    const std::uint8_t b = keys_.front();
    keys_.pop_front();
    return b;
}

std::uint8_t WebDisplay::waitByte() {
    if (thinning_) takeTypedKeys();
    while (keys_.empty()) {
        takeTypedKeys();
        if (keys_.empty()) zbWaitTyped();
    }
    browserTurnTaken();
    const std::uint8_t b = keys_.front();
    keys_.pop_front();
    return b;
}

}  // namespace zimbrook
