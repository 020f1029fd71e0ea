// The player's back end: the screen model drawn in a real terminal through ncursesw, keys read
// back as DOS key bytes.
#pragma once

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/key_decoder.h"
#include "platform/screen.h"

// ncurses' own SCREEN type, kept out of this header.
struct screen;

namespace zimbrook {

// SIGINT, SIGTERM or SIGHUP arrived: the key reads throw this so that main can restore the
// terminal and end with 128 + the signal number. Not a GameError: the error trap must not
// catch it.
class Interrupted : public std::exception {
  public:
    explicit Interrupted(int signal) : signal_(signal) {}
    int signal() const { return signal_; }
    int exitStatus() const { return 128 + signal_; }
    const char* what() const noexcept override { return "interrupted"; }

  private:
    int signal_;
};

// How the terminal shows colours.
enum class ColourMode {
    sixteen,     // 16 foreground colours through colours 8-15
    eightBold,   // 8 colours, bright foregrounds as bold
    monochrome,  // no colours: bold and reverse video keep the picture readable
};

struct TerminalOptions {
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    // Sends stderr to the log file while the terminal is in use (libraries chatter there).
    bool redirectStderr = true;
    // Installs the SIGINT, SIGTERM and SIGHUP handlers that make key reads throw Interrupted.
    bool handleSignals = true;
    // A terminal type other than $TERM (for benchmarks); null keeps $TERM.
    const char* terminalType = nullptr;
};

class TerminalDisplay final : public Display {
  public:
    // Takes over the terminal; throws std::runtime_error when it cannot.
    explicit TerminalDisplay(const TerminalOptions& options = {});
    // Gives the terminal back as it was (cursor, modes, stderr).
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    void present(const Screen& screen) override;
    std::optional<std::uint8_t> pollByte() override;
    std::uint8_t waitByte() override;

    // Ends the curses session now; later calls do nothing. Used before printing an error.
    void restore();

    ColourMode colourMode() const { return colourMode_; }
    double escapeDelay() const { return keys_.escapeDelay(); }
    bool unicode() const { return unicode_; }

  private:
    // Feeds the decoder what the terminal sent, waiting up to timeoutMs for the first byte.
    void readKeys(int timeoutMs);
    void checkSignal() const;
    void onResize();
    bool fitsScreen() const;
    void showSizeMessage();
    void drawCell(int row, int col, const Cell& cell);
    void placeCursor(const Cursor& cursor);
    int colourKey(int fg, int bg) const;
    short cursesForeground(int key) const;
    short pairFor(int fg, int bg);
    // Makes the screen's commonest colours colour pair 0, the pair curses returns to after
    // every update, so that a step in those colours sends no colour changes at all.
    void chooseBaseColours(const Screen& screen);
    void writeCapability(const char* cap, int param);
    void redirectStderr();
    void restoreStderr();

    ::screen* screen_ = nullptr;
    std::FILE* out_;
    ColourMode colourMode_ = ColourMode::monochrome;
    bool unicode_ = false;
    std::array<wchar_t, 256> glyphs_{};
    std::array<short, 16 * 8> pairs_{};
    short nextPair_ = 1;
    int baseKey_ = 7 * 8 + 0;  // the colours of pair 0 (fg * 8 + bg): curses starts on 7 on 0
    const char* setCursorStyle_ = nullptr;    // terminfo Ss, if the terminal has it
    const char* resetCursorStyle_ = nullptr;  // terminfo Se
    KeyDecoder keys_;
    Screen last_;   // what the game last asked to show
    Screen shown_;  // what the terminal shows now, cell by cell
    bool shownValid_ = false;
    bool hasLast_ = false;
    bool tooSmall_ = false;
    int lines_ = 0;
    int cols_ = 0;
    std::optional<Cursor> shownCursor_;
    int savedStderr_ = -1;
    bool signals_ = false;
};

// The key sequences the current terminal's description lists, with their key bytes (curses
// must be set up).
std::vector<KeySequence> terminfoSequences();

// The curses colour number of each DOS colour 0-7 (DOS 1 is blue, curses 1 is red).
extern const std::array<short, 8> cursesColourOfDos;

// The message shown while the terminal is smaller than the screen.
std::string sizeMessage(int lines, int cols);

}  // namespace zimbrook
