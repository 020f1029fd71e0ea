// The ncursesw back end: glyphs, colours, changed-cell output, cursor, keys, resizes, signals.
#define NCURSES_WIDECHAR 1
#include "platform/terminal/terminal_display.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/terminal/run_log.h"

namespace zimbrook {
namespace {

// The signal that asked us to stop; a handler may only store it.
volatile std::sig_atomic_t pendingSignal = 0;

extern "C" void noteSignal(int signal) {
    pendingSignal = signal;
}

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[3];

// The keys the terminal's own description names, with the key bytes the game gets for them.
struct KeyCapability {
    const char* name;
    std::string key;
};
const KeyCapability keyCapabilities[] = {
    {"kcuu1", key(scan::up)},
    {"kcud1", key(scan::down)},
    {"kcub1", key(scan::left)},
    {"kcuf1", key(scan::right)},
    {"kf1", key(scan::f1)},
    {"kf2", key(scan::f2)},
    {"kf3", key(scan::f3)},
    {"kf4", key(scan::f4)},
    {"kf5", key(scan::f5)},
    {"kf6", key(scan::f6)},
    {"kf7", key(scan::f7)},
    {"kf8", key(scan::f8)},
    {"kf9", key(scan::f9)},
    {"kf10", key(scan::f10)},
    {"kdch1", key(scan::del)},
    {"kich1", key(scan::insert)},
    {"khome", key(scan::home)},
    {"kend", key(scan::end)},
    {"kpp", key(scan::pageUp)},
    {"knp", key(scan::pageDown)},
    // The keypad's corners and centre with Num Lock off, and its Enter.
    {"ka1", key(scan::home)},
    {"kc1", key(scan::end)},
    {"ka3", key(scan::pageUp)},
    {"kc3", key(scan::pageDown)},
    {"kb2", ""},
    {"kent", "\r"},
};

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How bright each DOS colour looks, for the monochrome picture.
constexpr int dosBrightness[16] = {0, 2, 5, 6, 3, 4, 7, 10, 8, 9, 12, 13, 11, 12, 15, 16};

bool utf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr) return false;
    std::string name;
    for (const char* p = codeset; *p != '\0'; ++p) {
        if (*p != '-') name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    return name == "utf8";
}

char printableStandIn(std::uint8_t code) {
    const char c = asciiStandIn(code);
    return c >= 32 && c < 127 ? c : '?';
}

bool isCapability(const char* cap) {
    return cap != nullptr && cap != reinterpret_cast<const char*>(-1) && *cap != '\0';
}

}  // namespace

const std::array<short, 8> cursesColourOfDos = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

std::vector<KeySequence> terminfoSequences() {
    std::vector<KeySequence> sequences;
    for (const KeyCapability& k : keyCapabilities) {
        const char* bytes = tigetstr(const_cast<char*>(k.name));
        if (isCapability(bytes)) sequences.push_back({bytes, k.key});
    }
    return sequences;
}

std::string sizeMessage(int lines, int cols) {
    return "Zimbrook needs a terminal of " + std::to_string(screenCols) + " x " +
           std::to_string(screenRows) + "; this one is " + std::to_string(cols) + " x " +
           std::to_string(lines) + ".";
}

TerminalDisplay::TerminalDisplay(const TerminalOptions& options) : out_(options.out) {
    std::setlocale(LC_ALL, "");
    unicode_ = utf8Locale();
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        const char32_t u = cp437ToUnicode[c];
        const bool control = u < 0x20 || (u >= 0x7f && u < 0xa0);
        const bool usable = unicode_ && !control && ::wcwidth(static_cast<wchar_t>(u)) == 1;
        glyphs_[c] = usable ? static_cast<wchar_t>(u) : static_cast<wchar_t>(printableStandIn(c));
    }

    // Our handlers go in first so that ncurses leaves these signals to us.
    if (options.handleSignals) {
        pendingSignal = 0;
        struct sigaction action {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: a blocked read wakes up
        for (int i = 0; i < 3; ++i) sigaction(stopSignals[i], &action, &previousActions[i]);
        signals_ = true;
    }
    if (options.redirectStderr) redirectStderr();

    screen_ = newterm(options.terminalType, options.out, options.in);
    if (screen_ == nullptr) {
        restoreStderr();
        throw std::runtime_error("cannot use this terminal (check TERM)");
    }
    set_term(screen_);
    cbreak();  // keeps ISIG, so Ctrl-C still raises SIGINT
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Raw bytes for our own decoder. Keypad mode would also switch the terminal's keypad to
    // sequences that many terminal descriptions do not list.
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    std::vector<KeySequence> sequences = terminfoSequences();
    for (KeySequence& s : builtInSequences()) sequences.push_back(std::move(s));
    keys_ = KeyDecoder(sequences, escapeDelayFrom(std::getenv("ESCDELAY")), unicode_);
    leaveok(stdscr, FALSE);

    if (has_colors() && start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS > 16) {
            colourMode_ = ColourMode::sixteen;
        } else if (COLORS >= 8) {
            colourMode_ = ColourMode::eightBold;
        }
    }
    const char* ss = tigetstr(const_cast<char*>("Ss"));
    const char* se = tigetstr(const_cast<char*>("Se"));
    if (isCapability(ss)) setCursorStyle_ = ss;
    if (isCapability(se)) resetCursorStyle_ = se;

    curs_set(0);
    getmaxyx(stdscr, lines_, cols_);
    tooSmall_ = !fitsScreen();
    if (tooSmall_) showSizeMessage();
}

TerminalDisplay::~TerminalDisplay() {
    restore();
}

void TerminalDisplay::restore() {
    if (screen_ != nullptr) {
        set_term(screen_);
        if (resetCursorStyle_ != nullptr && shownCursor_ && shownCursor_->visible) {
            writeCapability(resetCursorStyle_, 0);
        }
        curs_set(1);
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
    }
    restoreStderr();
    if (signals_) {
        for (int i = 0; i < 3; ++i) sigaction(stopSignals[i], &previousActions[i], nullptr);
        signals_ = false;
    }
}

void TerminalDisplay::redirectStderr() {
    std::fflush(stderr);
    int fd = -1;
    if (const std::filesystem::path path = runLogPath(); !path.empty()) {
        fd = openRunLog(path, std::time(nullptr));
    }
    if (fd < 0) fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    savedStderr_ = ::dup(STDERR_FILENO);
    if (savedStderr_ >= 0) ::dup2(fd, STDERR_FILENO);
    ::close(fd);
}

void TerminalDisplay::restoreStderr() {
    if (savedStderr_ < 0) return;
    std::fflush(stderr);
    ::dup2(savedStderr_, STDERR_FILENO);
    ::close(savedStderr_);
    savedStderr_ = -1;
}

void TerminalDisplay::checkSignal() const {
    if (signals_ && pendingSignal != 0) throw Interrupted(pendingSignal);
}

bool TerminalDisplay::fitsScreen() const {
    return lines_ >= screenRows && cols_ >= screenCols;
}

void TerminalDisplay::showSizeMessage() {
    werase(stdscr);
    wattrset(stdscr, A_NORMAL);
    const std::string whole = sizeMessage(lines_, cols_);
    // One line when it fits, else split after the semicolon.
    std::string parts[2] = {whole, ""};
    if (static_cast<int>(whole.size()) > cols_) {
        const std::size_t cut = whole.find("; ");
        parts[0] = whole.substr(0, cut + 1);
        parts[1] = whole.substr(cut + 2);
    }
    const int count = parts[1].empty() ? 1 : 2;
    const int top = lines_ > count ? (lines_ - count) / 2 : 0;
    for (int i = 0; i < count; ++i) {
        const int width = static_cast<int>(parts[i].size());
        const int left = cols_ > width ? (cols_ - width) / 2 : 0;
        mvwaddnstr(stdscr, top + i, left, parts[i].c_str(), cols_ - left);
    }
    curs_set(0);
    shownCursor_.reset();
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalDisplay::onResize() {
    getmaxyx(stdscr, lines_, cols_);
    shownValid_ = false;
    shownCursor_.reset();
    tooSmall_ = !fitsScreen();
    clearok(curscr, TRUE);
    if (tooSmall_) {
        showSizeMessage();
        return;
    }
    werase(stdscr);
    if (hasLast_) {
        present(last_);
    } else {
        wnoutrefresh(stdscr);
        doupdate();
    }
}

int TerminalDisplay::colourKey(int fg, int bg) const {
    const int shownFg = colourMode_ == ColourMode::sixteen ? (fg & 15) : (fg & 7);
    return shownFg * 8 + (bg & 7);
}

short TerminalDisplay::cursesForeground(int key) const {
    const int fg = key / 8;
    short curses = cursesColourOfDos[static_cast<std::size_t>(fg & 7)];
    if (fg >= 8) curses = static_cast<short>(curses + 8);
    return curses;
}

short TerminalDisplay::pairFor(int fg, int bg) {
    const int key = colourKey(fg, bg);
    if (key == baseKey_) return 0;
    const auto index = static_cast<std::size_t>(key);
    if (pairs_[index] != 0) return pairs_[index];
    if (nextPair_ >= COLOR_PAIRS) return 0;  // out of pairs: the base colours
    init_pair(nextPair_, cursesForeground(key), cursesColourOfDos[index % 8]);
    pairs_[index] = nextPair_;
    return nextPair_++;
}

void TerminalDisplay::chooseBaseColours(const Screen& screen) {
    std::array<int, 16 * 8> counts{};
    for (int r = 1; r <= screenRows; ++r) {
        for (int c = 1; c <= screenCols; ++c) {
            const Cell& cell = screen.at(r, c);
            // Blinking or bold cells gain nothing: curses' return to plain pair 0 after
            // each update switches their attribute off, and setting it again resets colours.
            if (cell.fg >= 16 || (colourMode_ == ColourMode::eightBold && cell.fg >= 8)) continue;
            ++counts[static_cast<std::size_t>(colourKey(cell.fg, cell.bg))];
        }
    }
    int best = baseKey_;
    for (int key = 0; key < 16 * 8; ++key) {
        if (counts[static_cast<std::size_t>(key)] > counts[static_cast<std::size_t>(best)])
            best = key;
    }
    // Only a clear majority moves the base, so that two colours sharing the screen never
    // make it swap back and forth.
    if (best == baseKey_ || 2 * counts[static_cast<std::size_t>(best)] < screenRows * screenCols)
        return;
    if (assume_default_colors(cursesForeground(best),
                              cursesColourOfDos[static_cast<std::size_t>(best % 8)]) != OK)
        return;
    baseKey_ = best;
    // Every cell in the old or the new base colours now has another pair: curses sends
    // exactly those cells again.
    shownValid_ = false;
}

void TerminalDisplay::drawCell(int row, int col, const Cell& cell) {
    const int fg = cell.fg & 15;
    const int bg = cell.bg & 7;
    attr_t attrs = cell.fg >= 16 ? A_BLINK : A_NORMAL;
    short pair = 0;
    wchar_t glyph = glyphs_[cell.code];
    switch (colourMode_) {
        case ColourMode::sixteen:
            pair = pairFor(fg, bg);
            break;
        case ColourMode::eightBold:
            pair = pairFor(fg, bg);
            if (fg >= 8) attrs |= A_BOLD;
            break;
        case ColourMode::monochrome:
            if (fg == bg) {
                glyph = L' ';  // text in its own background colour stays hidden
            } else if (dosBrightness[bg] > dosBrightness[fg]) {
                attrs |= A_REVERSE;  // dark on light
            } else if (fg >= 8) {
                attrs |= A_BOLD;
            }
            break;
    }
    const wchar_t text[2] = {glyph, L'\0'};
    cchar_t cc;
    setcchar(&cc, text, attrs, pair, nullptr);
    // The bottom-right cell reports ERR (the cursor cannot advance) but is stored.
    mvwadd_wch(stdscr, row - 1, col - 1, &cc);
}

void TerminalDisplay::writeCapability(const char* cap, int param) {
    const char* s = param != 0 ? tiparm(cap, param) : cap;
    if (s == nullptr) return;
    std::fputs(s, out_);
    std::fflush(out_);
}

void TerminalDisplay::placeCursor(const Cursor& cursor) {
    if (shownCursor_ && *shownCursor_ == cursor) return;
    const bool styleChanged = !shownCursor_ || shownCursor_->visible != cursor.visible ||
                              shownCursor_->shape != cursor.shape;
    shownCursor_ = cursor;
    if (!styleChanged) return;
    if (!cursor.visible) {
        curs_set(0);
        return;
    }
    const bool block = cursor.shape == CursorShape::block;
    if (setCursorStyle_ != nullptr) {
        curs_set(1);
        // Steady block for menus and fields; steady underline, the PC's thin cursor.
        writeCapability(setCursorStyle_, block ? 2 : 4);
    } else {
        curs_set(block ? 2 : 1);
    }
}

void TerminalDisplay::present(const Screen& screen) {
    checkSignal();
    last_ = screen;
    hasLast_ = true;
    if (tooSmall_) return;
    if (colourMode_ != ColourMode::monochrome) chooseBaseColours(screen);
    if (!shownValid_) werase(stdscr);
    for (int r = 1; r <= screenRows; ++r) {
        for (int c = 1; c <= screenCols; ++c) {
            const Cell& cell = screen.at(r, c);
            if (shownValid_ && shown_.at(r, c) == cell) continue;
            drawCell(r, c, cell);
        }
    }
    shown_ = screen;
    shownValid_ = true;
    wmove(stdscr, screen.cursor.row - 1, screen.cursor.col - 1);
    wnoutrefresh(stdscr);
    doupdate();
    placeCursor(screen.cursor);
}

void TerminalDisplay::readKeys(int timeoutMs) {
    std::string bytes;
    wtimeout(stdscr, timeoutMs);
    // Everything already sent is read in one go, so that the bytes of one key are decoded
    // together.
    for (int c = 0; bytes.size() < 4096 && (c = wgetch(stdscr)) != ERR;) {
        if (c == KEY_RESIZE) {
            onResize();
        } else if (c >= 0 && c < 256) {
            bytes += static_cast<char>(c);
        }
        wtimeout(stdscr, 0);
    }
    const double now = secondsNow();
    keys_.feed(bytes, now);
    keys_.expire(now);
}

std::optional<std::uint8_t> TerminalDisplay::pollByte() {
    checkSignal();
    if (!keys_.hasKey()) {
        readKeys(0);
        checkSignal();
    }
    return keys_.next();
}

std::uint8_t TerminalDisplay::waitByte() {
    for (;;) {
        checkSignal();
        if (const auto b = keys_.next()) return *b;
        // A short timeout rather than an endless block, so a signal is seen within 0.1 s; a
        // pending Esc ends the wait when its delay runs out.
        int timeoutMs = 100;
        if (const auto due = keys_.deadline()) {
            const double left = std::ceil((*due - secondsNow()) * 1000);
            timeoutMs = static_cast<int>(std::clamp(left, 0.0, 100.0));
        }
        readKeys(timeoutMs);
    }
}

}  // namespace zimbrook
