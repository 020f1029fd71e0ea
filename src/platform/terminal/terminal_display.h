// The player's back end: the screen model drawn on a real terminal, keys read back as DOS key
// bytes, and the waits, which block on the terminal and the signal pipe together.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/display.h"
#include "platform/keys/key_decoder.h"
#include "platform/screen.h"
#include "platform/terminal/cell_encoder.h"
#include "platform/terminal/key_table.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/stderr_log.h"
#include "platform/terminal/terminal_output.h"

// ncurses' own SCREEN type, kept out of this header.
struct screen;

namespace zimbrook {

struct TerminalOptions {
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    // Sends stderr to the log file while the terminal is in use (libraries chatter there).
    bool redirectStderr = true;
    // Installs the signal watch: stopping signals unwind as Interrupted, resizes redraw.
    bool handleSignals = true;
    // A terminal type other than $TERM (for benchmarks); null keeps $TERM.
    const char* terminalType = nullptr;
};

// The player pressed Q or Esc at the size message: main gives the terminal back and ends the
// game with status 0. Not a GameError: the error trap must not catch it.
class LeftAtSizeMessage : public std::exception {
  public:
    const char* what() const noexcept override { return "left at the size message"; }
};

// The terminal cannot show the game (no cursor addressing, unknown type).
class TerminalRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TerminalDisplay final : public Display {
  public:
    // Takes over the terminal; throws TerminalRefused when it cannot.
    explicit TerminalDisplay(const TerminalOptions& options = {});
    // Gives the terminal back as it was (cursor, modes, flow control, stderr).
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    void present(const Screen& screen) override;
    std::optional<std::uint8_t> pollByte() override;
    std::uint8_t waitByte() override;
    void setKeyThinning(KeyThinning thin) override { thinning_ = std::move(thin); }

    // Sleeps for seconds, waking only for signals: a stopping one throws Interrupted, a
    // resize redraws. Time held while the terminal is too small does not count.
    void sleep(double seconds);
    // Seconds the game has been held so far because the terminal was too small.
    double heldSeconds() const { return std::chrono::duration<double>(held_).count(); }

    // Ends the terminal session now; later calls do nothing. Used before printing an error.
    // The leaving bytes wait a quarter of a second at most for a terminal that stopped
    // reading, and are dropped past that.
    void restore();

    ColourMode colourMode() const { return colourMode_; }
    double escapeDelay() const { return keys_.escapeDelay(); }
    bool unicode() const { return unicode_; }
    // Did the last present fit? False while the size message is up.
    bool tooSmall() const { return tooSmall_; }
    // Bytes sent to the terminal so far, for benchmarks.
    std::size_t bytesSent() const { return bytesSent_; }

  private:
    using Clock = std::chrono::steady_clock;
    enum class Woken { input, timeout };
    Woken waitFor(bool input, std::optional<Clock::time_point> until);
    void takeSignals();
    // Feeds the decoder what the terminal has sent (dropped while the game is held).
    void readKeys(bool keep = true);
    static double seconds(Clock::time_point t);
    void checkSize();
    void redrawAll();
    // Holds the game while the size message stands; throws LeftAtSizeMessage on Q or Esc.
    void holdWhileTooSmall();
    // When a pending Esc settles, if one is pending.
    std::optional<Clock::time_point> escDeadline() const;
    void showSizeMessage();
    void send(const std::string& bytes);
    // The shell's modes and the leaving bytes, within the deadline.
    void giveBack();
    std::string leavingScreen() const;
    // Ctrl-Z: the terminal given back, the process stopped, and the game's screen again on fg.
    void suspend();
    void loadStrings();

    std::unique_ptr<SignalWatch> signals_;
    std::unique_ptr<StderrToLog> log_;
    ::screen* screen_ = nullptr;
    std::FILE* out_;
    int inFd_ = -1;
    int outFd_ = -1;
    termios shellModes_{};
    bool haveShellModes_ = false;
    termios gameModes_{};
    bool haveGameModes_ = false;
    std::unique_ptr<TerminalOutput> output_;
    ColourMode colourMode_ = ColourMode::monochrome;
    bool unicode_ = false;
    TerminalStrings strings_;
    std::unique_ptr<CellEncoder> encoder_;
    KeyDecoder keys_;
    KeyThinning thinning_;
    Screen last_;  // what the game last asked to show
    bool hasLast_ = false;
    bool tooSmall_ = false;
    int lines_ = 0;
    int cols_ = 0;
    Clock::duration held_{};
    std::size_t bytesSent_ = 0;
};

// The message shown while the terminal is smaller than the screen, and what it goes on with.
std::string sizeMessage(int lines, int cols);
inline constexpr const char* sizeMessageHelp =
    "Make the window at least 80 x 25 (drag its edge, or set the size in the terminal's "
    "settings) and the game goes on; Q or Esc ends it.";
// The refusal of a terminal without cursor addressing.
std::string noCursorAddressingMessage(const std::string& term);

}  // namespace zimbrook
