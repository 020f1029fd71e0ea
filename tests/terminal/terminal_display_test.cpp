// The terminal back end on a pseudo-terminal: key bytes, glyphs, colours, changed cells, the
// waits with their signals, a lost terminal, a refused one, and the hold while too small.
#define NCURSES_WIDECHAR 1
#include "platform/terminal/terminal_display.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/cp437.h"
#include "platform/files/files.h"
#include "platform/keys/keys.h"
#include "terminal/pty_terminal.h"
#include "terminal/vt_screen.h"

namespace zimbrook {
namespace {

using testing::ScopedEnv;
using testing::VtScreen;

// Drives a TerminalDisplay over a pseudo-terminal in both directions. Bytes typed at the far side
// must come out of waitByte and pollByte as DOS codes, and the bytes that present sends are
// replayed into a VtScreen, whose cells are compared. PtyDisplay sets up locale, size and terminal
// type; WatchedDisplay adds the signal watch, for the tests that signal their own process. What
// the terminal received accumulates, and settle gives the byte count at which a later part is cut
// off. Threads play the typist or the outside kill while the test thread waits in the display.
TEST(TerminalColours, DosOrderIsMappedToCursesOrder) {
    // DOS has blue in the lowest bit and red in the third, curses the other way round: 1 and 4
    // change places, 6 becomes 3, and 7 stays.
    EXPECT_EQ(cursesColourOfDos[1], COLOR_BLUE);
    EXPECT_EQ(cursesColourOfDos[4], COLOR_RED);
    EXPECT_EQ(cursesColourOfDos[6], COLOR_YELLOW);
    EXPECT_EQ(cursesColourOfDos[7], COLOR_WHITE);
}

// A display on an 80 x 25 pseudo-terminal of the given type.
struct PtyDisplay {
    explicit PtyDisplay(const char* type, const char* locale = "C.UTF-8", int rows = 25,
                        int cols = 80, bool watchSignals = false)
        : localeEnv("LC_ALL", locale), pty(rows, cols), display(options(type, watchSignals)) {}
    TerminalOptions options(const char* type, bool watchSignals) {
        TerminalOptions o = testing::ptyOptions(pty, type);
        o.handleSignals = watchSignals;
        return o;
    }
    // The order of these members matters: the locale must be set before the display starts, and
    // options() uses pty, so pty must exist before display. Destruction runs backwards, so the
    // display can still restore a terminal that is there.
    ScopedEnv localeEnv;
    testing::PtyTerminal pty;
    TerminalDisplay display;
};

// What the pseudo-terminal shows, replayed from everything the display sent.
VtScreen shownBy(testing::PtyTerminal& pty) {
    VtScreen vt;
    vt.feed(pty.received());
    return vt;
}

TEST(TerminalDisplay, KeysTypedAtTheTerminalArriveAsDosBytes) {
    PtyDisplay t("xterm-256color");
    struct Case {
        const char* typed;
        std::vector<int> bytes;
    };
    // Keys without a character give two bytes, 0 and a code. Up is listed in both its forms, Esc [
    // A and Esc O A, and é comes as two UTF-8 bytes but leaves as the single CP437 code 130.
    const Case cases[] = {
        {"\x1b[A", {0, 72}},  {"\x1bOA", {0, 72}}, {"\x1bOP", {0, 59}},  {"\x1b[21~", {0, 68}},
        {"\x1b[3~", {0, 83}}, {"\x1bOH", {0, 71}}, {"\x1b[6~", {0, 81}}, {"\x7f", {8}},
        {"\r", {13}},         {"\x19", {25}},      {"\xc3\xa9", {130}},  {"q", {'q'}},
        {"\x1by", {0, 0xF0}}, {"5", {'5'}},        {"\x1b", {27}},
    };
    for (const Case& c : cases) {
        t.pty.type(c.typed);
        std::vector<int> got;
        // Reads just as many bytes as are expected; the poll afterwards shows that the key left
        // nothing over.
        for (std::size_t i = 0; i < c.bytes.size(); ++i) got.push_back(t.display.waitByte());
        EXPECT_EQ(got, c.bytes) << c.typed + 1;
        EXPECT_FALSE(t.display.pollByte()) << c.typed + 1;
    }
}

// Every key the terminal's description lists decodes to its own key, whatever the built-in
// table also holds; and the keypad is never switched to sequences of its own.
TEST(TerminalDisplay, EveryKeyOfTheTerminalDescriptionIsKnown) {
    for (const char* type :
         {"xterm-256color", "tmux-256color", "screen", "linux", "vt220", "rxvt-unicode"}) {
        PtyDisplay t(type);
        // Asked for after the display is made, since the curses lookup functions describe the
        // terminal that was last set up.
        const std::vector<KeySequence> listed = terminfoSequences();
        EXPECT_GE(listed.size(), 4u) << type;
        for (const KeySequence& k : listed) {
            // The z marks the end: a sequence that decodes to the wrong number of bytes gives a
            // failed comparison instead of a wait that never ends.
            t.pty.type(k.bytes + "z");
            std::vector<int> got, want;
            for (const char c : k.key + "z") want.push_back(static_cast<unsigned char>(c));
            while (got.empty() || got.back() != 'z') got.push_back(t.display.waitByte());
            EXPECT_EQ(got, want) << type << " " << k.bytes.substr(1);
        }
        const char* keypadOn = tigetstr(const_cast<char*>("smkx"));
        // tigetstr gives null for a capability the terminal lacks and -1 for a name that is no
        // string capability; neither may be searched for.
        if (keypadOn != nullptr && keypadOn != reinterpret_cast<char*>(-1)) {
            EXPECT_EQ(t.pty.received().find(keypadOn), std::string::npos) << type;
        }
    }
}

TEST(TerminalDisplay, EscapeDelayComesFromTheEnvironment) {
    {
        // The variable is in milliseconds, the display's delay in seconds: 120 becomes 0.12. The
        // inner block ends this display before the next one starts.
        ScopedEnv delay("ESCDELAY", "120");
        PtyDisplay t("xterm-256color");
        EXPECT_DOUBLE_EQ(t.display.escapeDelay(), 0.12);
    }
    ScopedEnv unset("ESCDELAY", "");
    PtyDisplay t("xterm-256color");
    EXPECT_DOUBLE_EQ(t.display.escapeDelay(), 0.025);
}

TEST(TerminalDisplay, PollReturnsAtOnceWhenNoKeyWaits) {
    PtyDisplay t("xterm-256color");
    EXPECT_FALSE(t.display.pollByte());
    t.pty.type("x");
    std::optional<std::uint8_t> b;
    // A typed byte may take a moment to cross the pseudo-terminal, so an empty poll is tried
    // again, up to 200 times a millisecond apart.
    for (int i = 0; i < 200 && !b; ++i) {
        b = t.display.pollByte();
        if (!b) usleep(1000);
    }
    EXPECT_EQ(b, std::optional<std::uint8_t>('x'));
}

// Puts all 256 codes on one screen, 80 to a row, with rows and columns counted from 1: code 65 is
// at row 1, column 66, and code 255 at row 4, column 16.
Screen everyCode() {
    Screen s;
    for (int code = 0; code < 256; ++code) {
        s.at(1 + code / 80, 1 + code % 80).code = static_cast<std::uint8_t>(code);
    }
    return s;
}

TEST(TerminalDisplay, EveryCodeIsDrawnAsItsGlyph) {
    PtyDisplay t("xterm-256color");
    ASSERT_TRUE(t.display.unicode());
    t.display.present(everyCode());
    const VtScreen vt = shownBy(t.pty);
    for (int code = 0; code < 256; ++code) {
        const char32_t shown = vt.at(1 + code / 80, 1 + code % 80).ch;
        EXPECT_EQ(shown, cp437ToUnicode[static_cast<std::size_t>(code)]) << code;
        // Codes below 32 have glyphs of their own in the table; none may reach the terminal as a
        // control character.
        EXPECT_GE(shown, 0x20u) << code;
    }
}

TEST(TerminalDisplay, WithoutUtf8EveryCodeIsAPrintableAsciiStandIn) {
    PtyDisplay t("xterm-256color", "C");
    ASSERT_FALSE(t.display.unicode());
    t.display.present(everyCode());
    const VtScreen vt = shownBy(t.pty);
    for (int code = 0; code < 256; ++code) {
        const char32_t shown = vt.at(1 + code / 80, 1 + code % 80).ch;
        EXPECT_TRUE(shown >= 0x20 && shown < 0x7f) << code;
    }
    EXPECT_EQ(vt.at(1, 66).ch, U'A');
    for (const char ch : t.pty.received()) {
        const auto b = static_cast<unsigned char>(ch);
        // Besides Esc, only 0x0f is let through, the shift back to the normal character set. Its
        // partner 0x0e would fail here, as would any UTF-8 byte.
        EXPECT_TRUE(b >= 0x20 || b == 0x1b || b == 0x0f) << static_cast<int>(b);
        EXPECT_LT(b, 0x80);
    }
}

TEST(TerminalDisplay, ColoursFollowWhatTheTerminalCanShow) {
    struct Case {
        const char* type;
        ColourMode mode;
        int fg, bg;
        bool bold, blink, reverse;
        int wantFg, wantBg;  // -1: the terminal's own
        bool shown = true;   // false: the glyph is blanked, text in its own background
    };
    const Case cases[] = {
        {"xterm-256color", ColourMode::sixteen, 1, 4, false, false, false, COLOR_BLUE, COLOR_RED},
        {"xterm-256color", ColourMode::sixteen, 14, 6, false, false, false, COLOR_YELLOW + 8,
         COLOR_YELLOW},
        {"xterm-256color", ColourMode::sixteen, 15, 12, false, false, false, COLOR_WHITE + 8,
         COLOR_RED},
        {"xterm-256color", ColourMode::sixteen, 20, 0, false, true, false, COLOR_RED, COLOR_BLACK},
        {"xterm", ColourMode::eightBold, 9, 0, true, false, false, COLOR_BLUE, COLOR_BLACK},
        {"xterm", ColourMode::eightBold, 2, 7, false, false, false, COLOR_GREEN, COLOR_WHITE},
        {"vt100", ColourMode::monochrome, 0, 7, false, false, true, -1, -1},
        {"vt100", ColourMode::monochrome, 15, 1, true, false, false, -1, -1},
        {"vt100", ColourMode::monochrome, 7, 0, false, false, false, -1, -1},
        // Bright text on its own base colour is bright, not the same colour: it stays.
        {"vt100", ColourMode::monochrome, 9, 1, true, false, false, -1, -1},
        {"vt100", ColourMode::monochrome, 12, 4, true, false, false, -1, -1},
        {"vt100", ColourMode::monochrome, 1, 1, false, false, false, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.fg) + "/" + std::to_string(c.bg));
        PtyDisplay t(c.type);
        ASSERT_EQ(t.display.colourMode(), c.mode);
        Screen s;
        s.at(3, 5) = {'X', static_cast<std::uint8_t>(c.fg), static_cast<std::uint8_t>(c.bg)};
        s.at(3, 6) = {'Y', 7, 0};  // and back to plain on the next cell
        t.display.present(s);
        const VtScreen vt = shownBy(t.pty);
        const VtScreen::Cell& got = vt.at(3, 5);
        EXPECT_EQ(got.ch, c.shown ? U'X' : U' ');
        EXPECT_EQ(got.bold, c.bold);
        EXPECT_EQ(got.blink, c.blink);
        EXPECT_EQ(got.reverse, c.reverse);
        EXPECT_EQ(got.fg, c.wantFg);
        EXPECT_EQ(got.bg, c.wantBg);
        EXPECT_FALSE(vt.at(3, 6).bold || vt.at(3, 6).blink || vt.at(3, 6).reverse);
    }
}

// The colour file the data set ships: trains A, B and C must each be legible and look unlike
// the other two, in colour and on a terminal without colours alike.
TEST(TerminalDisplay, TheShippedTrainsKeepTheirOwnLegibleLooks) {
    std::ifstream in(std::string(ZIMBROOK_SOURCE_DIR) + "/data/KORVACLR", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.size(), 16u);
    const auto colour = [&](int record, int field) {
        return unpackInt(std::string_view(bytes).substr(4 * (record - 1) + 2 * field, 2));
    };
    for (const char* type : {"xterm-256color", "xterm", "vt100"}) {
        SCOPED_TRACE(type);
        PtyDisplay t(type);
        Screen s;
        for (int train = 1; train <= 3; ++train) {
            const int fg = colour(train, 0), bg = colour(train, 1);
            ASSERT_TRUE(fg >= 0 && fg <= 15 && bg >= 0 && bg <= 7) << "train " << train;
            s.at(3, 2 * train) = {'X', static_cast<std::uint8_t>(fg),
                                  static_cast<std::uint8_t>(bg)};
        }
        t.display.present(s);
        const VtScreen vt = shownBy(t.pty);
        const auto look = [&](int train) {
            const VtScreen::Cell& c = vt.at(3, 2 * train);
            return std::tuple(c.fg, c.bg, c.bold, c.reverse);
        };
        for (int train = 1; train <= 3; ++train) {
            const VtScreen::Cell& c = vt.at(3, 2 * train);
            EXPECT_EQ(c.ch, U'X') << "train " << train << " is shown, not blanked";
            if (c.fg >= 0) {
                EXPECT_NE(c.fg % 8, c.bg) << "train " << train;
            }
            EXPECT_NE(look(train), look(train % 3 + 1))
                << "trains " << train << ", " << train % 3 + 1;
        }
    }
}

TEST(TerminalDisplay, OnlyChangedCellsAreSent) {
    PtyDisplay t("xterm-256color");
    Screen s = everyCode();
    t.display.present(s);
    const std::size_t full = t.pty.settle();
    t.display.present(s);
    EXPECT_EQ(t.pty.settle(), full) << "an unchanged screen sends nothing";
    for (int c = 40; c < 45; ++c) s.at(12, c) = {'#', 14, 1};
    t.display.present(s);
    const std::string five = t.pty.received().substr(full);
    // One motion, one colour change each way, five glyphs.
    EXPECT_NE(five.find("#####"), std::string::npos) << five;
    EXPECT_LT(five.size(), 30u) << five;
    const VtScreen vt = shownBy(t.pty);
    for (int c = 40; c < 45; ++c) EXPECT_EQ(vt.at(12, c).ch, U'#') << c;
}

// A train running down a column, the step that a line-scrolling update took for a scroll of
// the whole layout: each step must go out as its own few cells, with no line moves and no
// cursor placed after them while it is hidden.
TEST(TerminalDisplay, AStepDownAColumnIsSentAsItsCellsOnly) {
    for (const char* type : {"xterm-256color", "vt100"}) {
        SCOPED_TRACE(type);
        PtyDisplay t(type);
        Screen s;
        for (int r = 1; r <= 23; ++r) {
            for (int c = 1; c <= 79; ++c) s.at(r, c) = {250, 15, 1};
            s.at(r, 2) = {186, 15, 1};
            s.at(r, 78) = {186, 15, 1};
        }
        t.display.present(s);
        std::size_t before = t.pty.settle();
        VtScreen vt;
        vt.feed(t.pty.received());
        const int setUpMoves = vt.lineMoves;  // what curses sends to start, if anything
        for (int head = 2; head <= 22; ++head) {
            for (const int col : {2, 78}) {
                // The head is code 31 and the five cells behind it are b to f, so every cell of
                // the train changes at each step. At the top the part above row 1 is left out:
                // with head 2 only rows 2 and 1 are drawn.
                for (int k = 0; k < 6 && head - k >= 1; ++k)
                    s.at(head - k, col) = {static_cast<std::uint8_t>(k == 0 ? 31 : 'a' + k), 14, 1};
                // Puts the track back where the tail has just left. With the six cells of the
                // train that makes seven changes in each of two columns, the fourteen cells of the
                // message below.
                if (head - 6 >= 1) s.at(head - 6, col) = {186, 15, 1};
            }
            t.display.present(s);
            const std::size_t now = t.pty.settle();
            EXPECT_LT(now - before, 200u) << "fourteen cells, not a scroll, at step " << head;
            before = now;
        }
        // Feeds only what vt has not yet seen; the first screen went in before the loop, and
        // replaying it would count its line moves twice.
        vt.feed(t.pty.received().substr(vt.fed()));
        EXPECT_EQ(vt.lineMoves, setUpMoves);
        EXPECT_FALSE(vt.endsWithMove());
        // The last head stands at row 22, so row 21 holds b, row 17 holds f, and row 15 must be
        // track again.
        EXPECT_EQ(vt.at(22, 2).ch, cp437ToUnicode[31]);
        EXPECT_EQ(vt.at(21, 78).ch, U'b');
        EXPECT_EQ(vt.at(15, 2).ch, cp437ToUnicode[186]);
    }
}

// Whatever motions and colour sequences the changes go out in, step by step the terminal
// must come to show what a fresh drawing of the same screen shows: changes in runs, lone
// cells, whole lines, the last column and the last line, blanks in other colours, blinking
// and bright colours, and the cursor shown and hidden.
TEST(TerminalDisplay, ChangesSentStepByStepShowWhatAFreshDrawingShows) {
    const auto sameCell = [](const VtScreen::Cell& a, const VtScreen::Cell& b) {
        if (a.ch != b.ch) return false;
        if (a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink &&
            a.reverse == b.reverse)
            return true;
        return a.ch == U' ' && a.reverse == b.reverse && (a.reverse ? a.fg == b.fg : a.bg == b.bg);
    };
    for (const char* type : {"xterm-256color", "xterm", "vt100", "linux", "screen"}) {
        SCOPED_TRACE(type);
        PtyDisplay t(type);
        // Everything the display sent is read before a check, however loaded the machine:
        // what the terminal got before the first present, and then every byte sent.
        const auto start = [](PtyDisplay& d) { return d.pty.settle() - d.display.bytesSent(); };
        const auto received = [](PtyDisplay& d, std::size_t base, VtScreen& vt) {
            vt.feed(d.pty.takeWhenReceived(base + d.display.bytesSent()));
        };
        const std::size_t base = start(t);
        VtScreen got;
        Screen s;
        unsigned seed = 12345;
        const auto next = [&](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % n;
        };
        const std::uint8_t codes[] = {32, 32, 205, 186, 219, 16, 'a', 'Z', 250, 178};
        for (int round = 1; round <= 240; ++round) {
            const int kind = static_cast<int>(next(4));
            const int row = 1 + static_cast<int>(next(screenRows));
            const int col = 1 + static_cast<int>(next(screenCols));
            const int length = kind == 0 ? 1 : kind == 1 ? 1 + static_cast<int>(next(8)) : 80;
            for (int k = 0; k < length; ++k) {
                // Runs that reach past the last column go on at the start of the next line.
                const int at = (row - 1) * screenCols + (col - 1) + k;
                if (at >= screenRows * screenCols) break;
                Cell& cell = s.at(1 + at / screenCols, 1 + at % screenCols);
                cell.code = codes[next(std::size(codes))];
                cell.fg = static_cast<std::uint8_t>(next(32));
                cell.bg = static_cast<std::uint8_t>(next(8));
            }
            if (kind == 3) {
                s.cursor.visible = !s.cursor.visible;
                s.cursor.row = row;
                s.cursor.col = col;
            }
            t.display.present(s);
            if (round % 60 != 0) continue;
            PtyDisplay fresh(type);
            const std::size_t freshBase = start(fresh);
            fresh.display.present(s);
            received(t, base, got);
            VtScreen want;
            received(fresh, freshBase, want);
            int wrong = 0;
            for (int r = 1; r <= screenRows; ++r)
                for (int c = 1; c <= screenCols; ++c)
                    if (!sameCell(got.at(r, c), want.at(r, c))) ++wrong;
            EXPECT_EQ(wrong, 0) << "after round " << round;
            EXPECT_EQ(got.cursorVisible(), want.cursorVisible()) << round;
            if (s.cursor.visible) {
                EXPECT_EQ(got.row(), s.cursor.row) << round;
                EXPECT_EQ(got.col(), s.cursor.col) << round;
            }
            EXPECT_EQ(got.lineMoves, want.lineMoves) << "nothing scrolled, round " << round;
        }
    }
}

TEST(TerminalDisplay, CursorShapeUsesTheTerminalsStyleCapability) {
    PtyDisplay t("xterm-256color");
    Screen s;
    s.cursor = {5, 15, true, CursorShape::block};
    t.display.present(s);
    // Only the shape differs between the two screens, so an update that looks at cells alone would
    // send nothing.
    s.cursor.shape = CursorShape::line;
    t.display.present(s);
    const VtScreen vt = shownBy(t.pty);
    // In the cursor style sequence 2 is a steady block and 4 a steady underline; each is sent
    // once.
    EXPECT_EQ(vt.cursorStyles, (std::vector<int>{2, 4}));
    EXPECT_TRUE(vt.cursorVisible());
    EXPECT_EQ(vt.row(), 5);
    EXPECT_EQ(vt.col(), 15);
}

// Flow control belongs to the shell: off while the game has the terminal (Ctrl-S would freeze
// the output), as it was afterwards.
TEST(TerminalDisplay, FlowControlIsOffOnlyWhileTheGameHasTheTerminal) {
    ScopedEnv locale("LC_ALL", "C.UTF-8");
    testing::PtyTerminal pty(25, 80);
    termios modes{};
    ASSERT_EQ(::tcgetattr(::fileno(pty.in()), &modes), 0);
    // Switched on here so that the last check does not depend on how the system sets up a new
    // pseudo-terminal.
    modes.c_iflag |= IXON;
    ::tcsetattr(::fileno(pty.in()), TCSANOW, &modes);
    {
        TerminalDisplay display(testing::ptyOptions(pty, "xterm-256color"));
        ::tcgetattr(::fileno(pty.in()), &modes);
        EXPECT_EQ(modes.c_iflag & IXON, 0u);
        pty.type("\x13");  // Ctrl-S reaches the game as a key
        // With IXON still on, the terminal driver would swallow this byte and the wait would not
        // end.
        EXPECT_EQ(display.waitByte(), 0x13);
    }
    ::tcgetattr(::fileno(pty.in()), &modes);
    EXPECT_NE(modes.c_iflag & IXON, 0u);
}

TEST(TerminalDisplay, ATerminalThatCannotPlaceTheCursorIsRefused) {
    ScopedEnv locale("LC_ALL", "C.UTF-8");
    testing::PtyTerminal pty(25, 80);
    try {
        // The refusal has to come out of the constructor; reaching the next line is a failure.
        TerminalDisplay display(testing::ptyOptions(pty, "dumb"));
        ADD_FAILURE() << "dumb was taken";
    } catch (const TerminalRefused& e) {
        EXPECT_STREQ(e.what(),
                     "this terminal cannot place the cursor (TERM=dumb); 80 x 25 with cursor "
                     "addressing is needed");
    }
    EXPECT_EQ(pty.received().find_first_not_of("\r\n"), std::string::npos)
        << "nothing drawn: " << pty.received();
}

// With the signal watch: what ends a wait, how soon, and how.
struct WatchedDisplay : PtyDisplay {
    // The last argument turns on signal handling. Without it SIGTERM and the like would keep their
    // default action and end the test process.
    WatchedDisplay(int rows = 25, int cols = 80)
        : PtyDisplay("xterm-256color", "C.UTF-8", rows, cols, true) {}
};

// Raises signal after delay from another thread, as a kill from outside would come.
std::thread raiseLater(int signal, std::chrono::milliseconds delay) {
    // Copies signal and delay, as the thread outlives this call. The kill is addressed to the
    // whole process, so the handler may run on either thread, and a wait cannot count on its own
    // system call being interrupted. The caller must join the thread.
    return std::thread([=] {
        std::this_thread::sleep_for(delay);
        ::kill(::getpid(), signal);
    });
}

TEST(TerminalWaits, ASignalEndsAPauseOfAnyLengthAtOnce) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
        SCOPED_TRACE(signal);
        WatchedDisplay t;
        std::thread later = raiseLater(signal, std::chrono::milliseconds(30));
        const auto start = std::chrono::steady_clock::now();
        // Stays 0 if sleep returns without throwing, which then fails the comparison with 128 +
        // signal, for example 143 for SIGTERM.
        int status = 0;
        try {
            t.display.sleep(60);
        } catch (const Interrupted& stop) {
            status = stop.exitStatus();
        }
        const auto took = std::chrono::steady_clock::now() - start;
        later.join();
        EXPECT_EQ(status, 128 + signal);
        // The signal comes after 30 ms; 100 ms more are granted for noticing it, against a pause
        // of 60 s.
        EXPECT_LT(took, std::chrono::milliseconds(30 + 100));
    }
}

TEST(TerminalWaits, AKeyWaitEndsOnASignalOrALostTerminal) {
    {
        WatchedDisplay t;
        std::thread later = raiseLater(SIGTERM, std::chrono::milliseconds(20));
        EXPECT_THROW(t.display.waitByte(), Interrupted);
        later.join();
    }
    WatchedDisplay t;
    t.pty.hangUp();
    try {
        t.display.waitByte();
        ADD_FAILURE() << "a key from a terminal that is gone";
    } catch (const Interrupted& stop) {
        // 128 + 1, the same status as for SIGHUP: a terminal that is gone counts as a hang-up.
        EXPECT_EQ(stop.exitStatus(), 129);
    }
}

// A fault signal sent by another process, like a real fault, ends the process by that signal
// once the terminal is given back, instead of leaving a game running.
TEST(TerminalWaits, AFaultSignalFromOutsideEndsTheProcessByItsDefaultAction) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int fault : {SIGABRT, SIGSEGV, SIGBUS}) {
        EXPECT_EXIT(
            {
                WatchedDisplay t;
                ::kill(::getpid(), fault);
                t.display.sleep(0.2);
                std::exit(0);
            },
            ::testing::KilledBySignal(fault), "")
            << fault;
    }
}

TEST(TerminalWaits, SigpipeIsIgnoredWhileTheWatchIsOn) {
    WatchedDisplay t;
    ::raise(SIGPIPE);
    // Getting this far is half the test, since SIGPIPE ends a process by default. The poll shows
    // that the signal neither interrupts the game nor looks like a key.
    EXPECT_FALSE(t.display.pollByte());
}

// A step's pause reads the keys as they come, so Esc and a letter typed a moment apart stay
// two keys even when the game polls only after the pause, while Esc and a letter sent together
// are still one Alt chord.
TEST(TerminalWaits, KeysTypedDuringAPauseKeepTheirOwnTimes) {
    struct Case {
        const char* what;
        std::chrono::milliseconds apart;
        std::vector<int> want;
    };
    // 100 ms is well beyond the default escape delay of 25 ms, so Esc must stand alone; read only
    // after the pause, both bytes would lie side by side and look like a chord.
    const Case cases[] = {
        {"typed apart", std::chrono::milliseconds(100), {27, 'Y'}},
        {"sent together", std::chrono::milliseconds(0), {0, 0xF0}},
    };
    for (const Case& c : cases) {
        PtyDisplay t("xterm-256color");
        std::thread typist([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (c.apart.count() == 0) {
                // One write, so that Esc and the letter arrive together.
                t.pty.type("\x1bY");
            } else {
                t.pty.type("\x1b");
                std::this_thread::sleep_for(c.apart);
                t.pty.type("Y");
            }
        });
        // Long enough for both keys, which are in after about 120 ms, so the polls below find only
        // what the pause has read.
        t.display.sleep(0.3);
        typist.join();
        std::vector<int> got;
        while (const auto b = t.display.pollByte()) got.push_back(*b);
        EXPECT_EQ(got, c.want) << c.what;
    }
}

// More keys than a pause holds wait in the terminal and still all arrive, in order.
TEST(TerminalWaits, AFloodTypedDuringAPauseArrivesWhole) {
    PtyDisplay t("xterm-256color");
    std::string flood;
    // The repeating alphabet makes a lost or misplaced piece visible in the comparison.
    for (int i = 0; i < 6000; ++i) flood += static_cast<char>('a' + i % 26);
    std::thread typist([&] {
        for (std::size_t at = 0; at < flood.size(); at += 500) t.pty.type(flood.substr(at, 500));
    });
    t.display.sleep(0.2);
    std::string got;
    // Only empty polls count towards the limit, about two seconds of them in all, so lost keys
    // make the test fail rather than hang.
    for (int idle = 0; got.size() < flood.size() && idle < 2000;) {
        if (const auto b = t.display.pollByte()) {
            got += static_cast<char>(*b);
        } else {
            ++idle;
            usleep(1000);
        }
    }
    // Joined only after the reading: the typist may have to wait for room in the terminal's input
    // queue, and joining first could then wait for ever.
    typist.join();
    EXPECT_EQ(got, flood);
}

// With a thinning a pause reads on past its usual backlog, thinning as the keys come, so a
// flood is taken as fast as it arrives; what the thinning keeps is all that is read.
TEST(TerminalWaits, AThinnedPauseTakesTheWholeFlood) {
    PtyDisplay t("xterm-256color");
    std::string flood;
    for (int i = 0; i < 5000; ++i) flood += "ab";
    flood +=
        "\x1b[A"
        "xyz";  // Up, then the last three keys
    t.display.setKeyThinning([](std::vector<std::string>& keys) {
        if (keys.size() > 4) keys.erase(keys.begin(), keys.end() - 4);
    });
    std::thread typist([&] {
        for (std::size_t at = 0; at < flood.size(); at += 500) t.pty.type(flood.substr(at, 500));
    });
    t.display.sleep(0.3);
    std::string got;
    while (const auto b = t.display.pollByte()) got += static_cast<char>(*b);
    typist.join();  // after the reading: a pause that stopped at its backlog would block it
    EXPECT_EQ(got, key(scan::up) + "xyz");
}

// At 80 x 24 the size message says how to go on and how to leave, and Q or Esc leaves, after
// any other key typed meanwhile.
TEST(TerminalWaits, QOrEscAtTheSizeMessageLeavesTheGame) {
    for (const std::string leave : {"q", "Q", "\x1b"}) {
        WatchedDisplay t(24, 80);
        t.pty.type("a");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::thread press([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            t.pty.type(leave);
        });
        EXPECT_THROW(t.display.present(Screen{}), LeftAtSizeMessage) << leave;
        press.join();
        const std::string sent = t.pty.received();
        EXPECT_NE(sent.find("this one is 80 x 24."), std::string::npos);
        EXPECT_NE(sent.find("Make the window at least 80 x 25"), std::string::npos);
        EXPECT_NE(sent.find("Q or Esc ends it."), std::string::npos);
    }
}

// Below 80 x 25 the size message stands and the game is held in whatever it called: keys
// typed meanwhile are dropped, the time does not count, and the full screen comes back.
TEST(TerminalWaits, ASmallTerminalHoldsTheGameUntilItIsBigEnough) {
    EXPECT_EQ(sizeMessage(20, 70), "Zimbrook needs a terminal of 80 x 25; this one is 70 x 20.");
    WatchedDisplay t;
    Screen s;
    s.at(6, 30).code = 'M';
    t.display.present(s);
    t.pty.settle();

    t.pty.resize(24, 80);
    ::raise(SIGWINCH);
    std::thread grow([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        t.pty.type("x");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        t.pty.resize(25, 80);
        ::kill(::getpid(), SIGWINCH);
    });
    EXPECT_FALSE(t.display.pollByte()) << "the x typed while held is dropped";
    grow.join();
    EXPECT_GT(t.display.heldSeconds(), 0.15);
    const std::string sent = t.pty.received();
    const std::size_t message = sent.find("this one is 80 x 24.");
    ASSERT_NE(message, std::string::npos);
    VtScreen vt;
    vt.feed(sent.substr(message));
    EXPECT_EQ(vt.at(6, 30).ch, U'M') << "redrawn in full";
    EXPECT_EQ(vt.at(12, 20).ch, U' ') << "the message is gone";
}

}  // namespace
}  // namespace zimbrook
