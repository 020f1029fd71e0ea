// The terminal back end on a pseudo-terminal: key bytes, glyphs, colours, changed cells and
// resizes.
#define NCURSES_WIDECHAR 1
#include "platform/terminal/terminal_display.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "terminal/pty_terminal.h"

namespace zimbrook {
namespace {

using testing::ScopedEnv;

TEST(TerminalColours, DosOrderIsMappedToCursesOrder) {
    EXPECT_EQ(cursesColourOfDos[1], COLOR_BLUE);
    EXPECT_EQ(cursesColourOfDos[4], COLOR_RED);
    EXPECT_EQ(cursesColourOfDos[6], COLOR_YELLOW);
    EXPECT_EQ(cursesColourOfDos[7], COLOR_WHITE);
}

// A display on an 80 x 25 pseudo-terminal of the given type.
struct PtyDisplay {
    explicit PtyDisplay(const char* type, const char* locale = "C.UTF-8", int rows = 25,
                        int cols = 80)
        : localeEnv("LC_ALL", locale), pty(rows, cols), display(testing::ptyOptions(pty, type)) {}
    ScopedEnv localeEnv;
    testing::PtyTerminal pty;
    TerminalDisplay display;
};

// What curses holds for a cell (row and column from 1).
struct Shown {
    wchar_t ch;
    attr_t attrs;
    short fg;
    short bg;
};
Shown shownAt(int row, int col) {
    cchar_t cc;
    mvwin_wch(stdscr, row - 1, col - 1, &cc);
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attrs = 0;
    short pair = 0;
    getcchar(&cc, text, &attrs, &pair, nullptr);
    short fg = -1, bg = -1;
    pair_content(pair, &fg, &bg);
    return {text[0], attrs & (A_BOLD | A_REVERSE | A_BLINK), fg, bg};
}

TEST(TerminalDisplay, KeysTypedAtTheTerminalArriveAsDosBytes) {
    PtyDisplay t("xterm-256color");
    struct Case {
        const char* typed;
        std::vector<int> bytes;
    };
    const Case cases[] = {
        {"\x1b[A", {0, 72}},  {"\x1bOA", {0, 72}}, {"\x1bOP", {0, 59}},  {"\x1b[21~", {0, 68}},
        {"\x1b[3~", {0, 83}}, {"\x1bOH", {0, 71}}, {"\x1b[6~", {0, 81}}, {"\x7f", {8}},
        {"\r", {13}},         {"\x19", {25}},      {"\xc3\xa9", {130}},  {"q", {'q'}},
        {"\x1by", {0, 0xF0}}, {"5", {'5'}},        {"\x1b", {27}},
    };
    for (const Case& c : cases) {
        t.pty.type(c.typed);
        std::vector<int> got;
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
        const std::vector<KeySequence> listed = terminfoSequences();
        EXPECT_GE(listed.size(), 4u) << type;
        for (const KeySequence& k : listed) {
            t.pty.type(k.bytes + "z");
            std::vector<int> got, want;
            for (const char c : k.key + "z") want.push_back(static_cast<unsigned char>(c));
            while (got.empty() || got.back() != 'z') got.push_back(t.display.waitByte());
            EXPECT_EQ(got, want) << type << " " << k.bytes.substr(1);
        }
        const char* keypadOn = tigetstr(const_cast<char*>("smkx"));
        if (keypadOn != nullptr && keypadOn != reinterpret_cast<char*>(-1)) {
            EXPECT_EQ(t.pty.received().find(keypadOn), std::string::npos) << type;
        }
    }
}

TEST(TerminalDisplay, EscapeDelayComesFromTheEnvironment) {
    {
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
    for (int i = 0; i < 200 && !b; ++i) {
        b = t.display.pollByte();
        if (!b) usleep(1000);
    }
    EXPECT_EQ(b, std::optional<std::uint8_t>('x'));
}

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
    for (int code = 0; code < 256; ++code) {
        const wchar_t shown = shownAt(1 + code / 80, 1 + code % 80).ch;
        EXPECT_EQ(static_cast<char32_t>(shown), cp437ToUnicode[static_cast<std::size_t>(code)])
            << code;
        EXPECT_GE(shown, 0x20) << code;
    }
}

TEST(TerminalDisplay, WithoutUtf8EveryCodeIsAPrintableAsciiStandIn) {
    PtyDisplay t("xterm-256color", "C");
    ASSERT_FALSE(t.display.unicode());
    t.display.present(everyCode());
    for (int code = 0; code < 256; ++code) {
        const wchar_t shown = shownAt(1 + code / 80, 1 + code % 80).ch;
        EXPECT_TRUE(shown >= 0x20 && shown < 0x7f) << code;
    }
    EXPECT_EQ(shownAt(1, 66).ch, L'A');
    // Nothing but printable text and escape sequences went out: no content byte is a
    // control character other than those curses itself sends.
    for (const char ch : t.pty.received()) {
        const auto b = static_cast<unsigned char>(ch);
        EXPECT_TRUE(b >= 0x20 || b == 0x1b || b == '\r' || b == '\n' || b == '\b' || b == 7 ||
                    b == 0x0f || b == 0x0e)
            << static_cast<int>(b);
        EXPECT_LT(b, 0x80);
    }
}

TEST(TerminalDisplay, ColoursFollowWhatTheTerminalCanShow) {
    struct Case {
        const char* type;
        ColourMode mode;
        int fg, bg;
        Shown want;  // ch unused
    };
    const Case cases[] = {
        {"xterm-256color", ColourMode::sixteen, 1, 4, {0, 0, COLOR_BLUE, COLOR_RED}},
        {"xterm-256color", ColourMode::sixteen, 14, 6, {0, 0, COLOR_YELLOW + 8, COLOR_YELLOW}},
        {"xterm-256color", ColourMode::sixteen, 15, 12, {0, 0, COLOR_WHITE + 8, COLOR_RED}},
        {"xterm-256color", ColourMode::sixteen, 20, 0, {0, A_BLINK, COLOR_RED, COLOR_BLACK}},
        {"xterm", ColourMode::eightBold, 9, 0, {0, A_BOLD, COLOR_BLUE, COLOR_BLACK}},
        {"xterm", ColourMode::eightBold, 2, 7, {0, 0, COLOR_GREEN, COLOR_WHITE}},
        {"vt100", ColourMode::monochrome, 0, 7, {0, A_REVERSE, -1, -1}},
        {"vt100", ColourMode::monochrome, 15, 1, {0, A_BOLD, -1, -1}},
        {"vt100", ColourMode::monochrome, 7, 0, {0, 0, -1, -1}},
    };
    for (const Case& c : cases) {
        PtyDisplay t(c.type);
        ASSERT_EQ(t.display.colourMode(), c.mode) << c.type;
        Screen s;
        s.at(3, 5) = {'X', static_cast<std::uint8_t>(c.fg), static_cast<std::uint8_t>(c.bg)};
        t.display.present(s);
        const Shown got = shownAt(3, 5);
        EXPECT_EQ(got.attrs, c.want.attrs) << c.type << " " << c.fg << "/" << c.bg;
        if (c.mode != ColourMode::monochrome) {
            EXPECT_EQ(got.fg, c.want.fg) << c.type << " " << c.fg << "/" << c.bg;
            EXPECT_EQ(got.bg, c.want.bg) << c.type << " " << c.fg << "/" << c.bg;
        }
    }
}

TEST(TerminalDisplay, OnlyChangedCellsAreSent) {
    PtyDisplay t("xterm-256color");
    Screen s = everyCode();
    t.display.present(s);
    const std::size_t full = t.pty.settle();
    t.display.present(s);
    const std::size_t same = t.pty.settle() - full;
    for (int c = 40; c < 45; ++c) s.at(12, c) = {'#', 14, 1};
    t.display.present(s);
    const std::size_t five = t.pty.settle() - full - same;
    EXPECT_GT(full, 256u);
    EXPECT_LT(same, 16u);
    EXPECT_GT(five, 5u);
    EXPECT_LT(five, 60u);
}

TEST(TerminalDisplay, TheCommonestColoursAreSentWithoutColourChanges) {
    PtyDisplay t("xterm-256color");
    Screen s;
    for (int r = 1; r <= screenRows; ++r)
        for (int c = 1; c <= screenCols; ++c) s.at(r, c) = {205, 15, 1};
    t.display.present(s);
    const std::size_t full = t.pty.received().size();
    for (int c = 40; c < 45; ++c) s.at(12, c) = {'#', 15, 1};
    t.display.present(s);
    const std::string step = t.pty.received().substr(full);
    EXPECT_NE(step.find("#####"), std::string::npos);
    EXPECT_EQ(step.find('m'), std::string::npos) << "no colour or attribute change in " << step;
    EXPECT_EQ(shownAt(12, 40).fg, COLOR_WHITE + 8);
    EXPECT_EQ(shownAt(12, 40).bg, COLOR_BLUE);

    // New screen colours: the cells left in the old ones keep showing them.
    for (int r = 1; r <= screenRows; ++r)
        for (int c = 1; c <= screenCols; ++c)
            if (r > 1) s.at(r, c) = {205, 14, 4};
    t.display.present(s);
    const std::size_t redrawn = t.pty.received().size() - full - step.size();
    EXPECT_GT(redrawn, 24u * 80u * 3u) << "every cell changed its colours";
    const Shown kept = shownAt(1, 10);
    const Shown changed = shownAt(20, 10);
    EXPECT_EQ(kept.fg, COLOR_WHITE + 8);
    EXPECT_EQ(kept.bg, COLOR_BLUE);
    EXPECT_EQ(changed.fg, COLOR_YELLOW + 8);
    EXPECT_EQ(changed.bg, COLOR_RED);
}

TEST(TerminalDisplay, CursorShapeUsesTheTerminalsStyleCapability) {
    PtyDisplay t("xterm-256color");
    Screen s;
    s.cursor = {5, 15, true, CursorShape::block};
    t.display.present(s);
    EXPECT_NE(t.pty.received().find("\x1b[2 q"), std::string::npos);
    s.cursor.shape = CursorShape::line;
    t.display.present(s);
    EXPECT_NE(t.pty.received().find("\x1b[4 q"), std::string::npos);
    int row = 0, col = 0;
    getyx(stdscr, row, col);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(col, 14);
}

TEST(TerminalDisplay, ASmallTerminalShowsTheSizeNeededThenRedrawsWhenBigEnough) {
    PtyDisplay t("xterm-256color", "C.UTF-8", 20, 70);
    EXPECT_EQ(sizeMessage(20, 70), "Zimbrook needs a terminal of 80 x 25; this one is 70 x 20.");
    Screen s;
    s.at(6, 30).code = 'M';
    t.display.present(s);
    const std::string sent = t.pty.received();
    EXPECT_NE(sent.find("this one is 70 x 20."), std::string::npos);
    EXPECT_EQ(sent.find('M'), std::string::npos);

    t.pty.resize(25, 80);
    std::raise(SIGWINCH);
    EXPECT_FALSE(t.display.pollByte());  // takes the resize
    EXPECT_EQ(shownAt(6, 30).ch, L'M');
    EXPECT_EQ(shownAt(11, 8).ch, L' ');  // the message is gone

    t.pty.resize(24, 80);
    std::raise(SIGWINCH);
    EXPECT_FALSE(t.display.pollByte());
    EXPECT_NE(t.pty.received().find("this one is 80 x 24."), std::string::npos);
}

}  // namespace
}  // namespace zimbrook
