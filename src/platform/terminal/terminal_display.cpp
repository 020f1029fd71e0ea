// The ncursesw session (terminal type, modes, keys) around the cell encoder, and the waits.
#define NCURSES_WIDECHAR 1
#include "platform/terminal/terminal_display.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#undef lines  // term.h's capability macros would shadow our members
#undef columns

namespace zimbrook {
namespace {

// Decoded keys held for the game before a pause stops reading more: far more than a player
// types in any pause, few enough that a pasted flood waits in the terminal instead.
constexpr std::size_t maxQueuedKeyBytes = 4096;
// How long the bytes that give the terminal back may wait for a terminal that stopped reading.
constexpr int leaveMilliseconds = 250;

bool utf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr) return false;
    std::string name;
    for (const char* p = codeset; *p != '\0'; ++p) {
        if (*p != '-') name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    return name == "utf8";
}

bool isCapability(const char* cap) {
    return cap != nullptr && cap != reinterpret_cast<const char*>(-1) && *cap != '\0';
}

// Terminfo delays ("$<2>") are for terminals that needed time; ours write them as text.
std::string withoutPadding(const char* cap) {
    std::string out;
    if (cap == nullptr) return out;
    for (const char* p = cap; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string capability(const char* name) {
    const char* s = tigetstr(const_cast<char*>(name));
    return isCapability(s) ? withoutPadding(s) : std::string();
}

std::string withParameter(const char* name, int a, int b = 0) {
    const char* s = tigetstr(const_cast<char*>(name));
    if (!isCapability(s)) return {};
    return withoutPadding(tiparm(s, a, b));
}

// A capability with one or two numeric parameters, for many values. tiparm takes long enough
// that two thousand placements are a good part of start-up; a capability that gives CSI, each
// parameter plus one fixed offset in decimal, and one final byte at every value sampled is
// formatted directly, any other through tiparm.
class Numbered {
  public:
    Numbered(const char* name, int parameters) : name_(name), parameters_(parameters) {
        const std::string first = withParameter(name, 0, 0);
        if (first.empty()) return;
        final_ = first.back();
        constexpr int samples[][2] = {{0, 0}, {1, 2}, {9, 10}, {24, 79}, {99, 98}, {123, 7}};
        for (const int offset : {0, 1}) {
            offset_ = offset;
            direct_ = true;
            for (const auto& v : samples)
                direct_ = direct_ && formatted(v[0], v[1]) == withParameter(name, v[0], v[1]);
            if (direct_) return;
        }
    }
    std::string operator()(int a, int b = 0) const {
        return direct_ ? formatted(a, b) : withParameter(name_, a, b);
    }

  private:
    std::string formatted(int a, int b) const {
        std::string out = "\x1b[" + std::to_string(a + offset_);
        if (parameters_ == 2) out += ';' + std::to_string(b + offset_);
        return out + final_;
    }
    const char* name_;
    int parameters_;
    bool direct_ = false;
    int offset_ = 0;
    char final_ = 0;
};

void releaseSession(::screen* s) {
    set_term(s);
    endwin();
    delscreen(s);
}

}  // namespace

std::string sizeMessage(int lines, int cols) {
    return "Zimbrook needs a terminal of " + std::to_string(screenCols) + " x " +
           std::to_string(screenRows) + "; this one is " + std::to_string(cols) + " x " +
           std::to_string(lines) + ".";
}

std::string noCursorAddressingMessage(const std::string& term) {
    return "this terminal cannot place the cursor (TERM=" + term + "); " +
           std::to_string(screenCols) + " x " + std::to_string(screenRows) +
           " with cursor addressing is needed";
}

TerminalDisplay::TerminalDisplay(const TerminalOptions& options)
    : out_(options.out), inFd_(::fileno(options.in)), outFd_(::fileno(options.out)) {
    std::setlocale(LC_ALL, "");
    unicode_ = utf8Locale();
    // Our handlers go in before curses, so that it leaves these signals to us.
    if (options.handleSignals) signals_ = std::make_unique<SignalWatch>();
    if (options.redirectStderr) log_ = std::make_unique<StderrToLog>();
    haveShellModes_ = ::tcgetattr(inFd_, &shellModes_) == 0;

    output_ = std::make_unique<TerminalOutput>(outFd_);
    screen_ = newterm(options.terminalType, options.out, options.in);
    if (screen_ == nullptr) {
        restore();
        throw TerminalRefused("cannot use this terminal (check TERM)");
    }
    set_term(screen_);
    if (!isCapability(tigetstr(const_cast<char*>("cup")))) {
        const char* type = options.terminalType ? options.terminalType : std::getenv("TERM");
        releaseSession(screen_);
        screen_ = nullptr;
        restore();
        throw TerminalRefused(noCursorAddressingMessage(type ? type : ""));
    }
    cbreak();  // keeps ISIG, so Ctrl-C still raises SIGINT
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Raw bytes for our own decoder. Keypad mode would also switch the terminal's keypad to
    // sequences that many terminal descriptions do not list.
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    std::vector<KeySequence> sequences = terminfoSequences();
    for (KeySequence& k : builtInSequences()) sequences.push_back(std::move(k));
    keys_ = KeyDecoder(sequences, escapeDelayFrom(std::getenv("ESCDELAY")), unicode_);
    // Ctrl-S must not freeze the game's output; the shell's modes come back at the end.
    termios modes{};
    if (::tcgetattr(inFd_, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
        ::tcsetattr(inFd_, TCSANOW, &modes);
        def_prog_mode();
        gameModes_ = modes;
        haveGameModes_ = true;
    }
    // Curses itself never draws or reads: we write the cells and read the bytes ourselves.

    const bool hasColourStrings = isCapability(tigetstr(const_cast<char*>("setaf"))) &&
                                  isCapability(tigetstr(const_cast<char*>("setab")));
    // The count from the description itself: curses' colour set-up (start_color) would leave
    // it a colour reset to write when the session is freed, which a stalled terminal would
    // never take.
    const int colours = tigetnum(const_cast<char*>("colors"));
    if (hasColourStrings && has_colors()) {
        if (colours >= 16) {
            colourMode_ = ColourMode::sixteen;
        } else if (colours >= 8) {
            colourMode_ = ColourMode::eightBold;
        }
    }
    loadStrings();
    encoder_ = std::make_unique<CellEncoder>(strings_, colourMode_, unicode_);
    if (signals_ && haveShellModes_) {
        signals_->setEmergencyRestore(output_->fd(), shellModes_,
                                      encoder_->leavingBytes() + leavingScreen());
    }
    checkSize();
}

void TerminalDisplay::loadStrings() {
    TerminalStrings& s = strings_;
    const Numbered cup("cup", 2), cuf("cuf", 1), cub("cub", 1), cuu("cuu", 1), cud("cud", 1),
        hpa("hpa", 1), vpa("vpa", 1);
    s.moveTo = [cup](int r, int c) { return cup(r - 1, c - 1); };
    // Relative motions: the one-step forms where shorter, a line feed down only while the
    // terminal driver leaves it alone (no ONLCR), back spaces for short steps left.
    termios modes{};
    const bool lineFeedsKept = ::tcgetattr(outFd_, &modes) != 0 || (modes.c_oflag & OPOST) == 0 ||
                               (modes.c_oflag & ONLCR) == 0;
    const std::string lineFeed = capability("cud1");
    const std::string backSpace = capability("cub1");
    const auto repeated = [](const std::string& one, int n) {
        std::string out;
        for (int k = 0; k < n; ++k) out += one;
        return out;
    };
    const auto shorter = [](std::string a, std::string b) {
        if (a.empty() || (!b.empty() && b.size() < a.size())) return b;
        return a;
    };
    for (int n = 1; n <= screenCols; ++n) {
        const auto k = static_cast<std::size_t>(n);
        s.right[k] = shorter(cuf(n), n == 1 ? capability("cuf1") : "");
        s.left[k] = shorter(cub(n), backSpace.size() == 1 ? repeated(backSpace, n) : std::string());
        s.column[k] = hpa(n - 1);
    }
    for (int n = 1; n <= screenRows; ++n) {
        const auto k = static_cast<std::size_t>(n);
        s.up[k] = shorter(cuu(n), n == 1 ? capability("cuu1") : "");
        s.down[k] = shorter(
            cud(n), lineFeedsKept && lineFeed == "\n" ? repeated(lineFeed, n) : std::string());
        s.row[k] = vpa(n - 1);
    }
    s.carriageReturn = capability("cr");
    s.home = capability("home");
    s.wrapsLate =
        tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) > 0;
    s.clear = capability("clear");
    s.plain = capability("sgr0");
    s.bold = capability("bold");
    s.blink = capability("blink");
    s.reverse = capability("rev");
    s.hideCursor = capability("civis");
    s.normalCursor = capability("cnorm");
    s.tallCursor = capability("cvvis");
    // Steady block for menus and fields; steady underline, the PC's thin cursor.
    s.blockStyle = withParameter("Ss", 2);
    s.lineStyle = withParameter("Ss", 4);
    s.resetStyle = capability("Se");
    if (colourMode_ != ColourMode::monochrome) {
        const int fgCount = colourMode_ == ColourMode::sixteen ? 16 : 8;
        for (int n = 0; n < fgCount; ++n)
            s.foreground[static_cast<std::size_t>(n)] = withParameter("setaf", n);
        for (int n = 0; n < 8; ++n)
            s.background[static_cast<std::size_t>(n)] = withParameter("setab", n);
    }
    s.clearsInColour = tigetflag(const_cast<char*>("bce")) > 0;
    s.lastCellScrolls =
        tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0;
}

TerminalDisplay::~TerminalDisplay() {
    restore();
}

std::string TerminalDisplay::leavingScreen() const {
    // As curses ends a session: the cursor to the bottom line, then out of the alternate
    // screen and the keypad's application mode.
    return capability("op") + withParameter("cup", std::max(lines_, 1) - 1, 0) +
           capability("rmcup") + capability("rmkx");
}

void TerminalDisplay::giveBack() {
    const std::string leaving = (encoder_ ? encoder_->leavingBytes() : "") + leavingScreen();
    writeWithin(output_->fd(), leaving.data(), leaving.size(), leaveMilliseconds);
    // TCSANOW: waiting for the output to drain would hang on a terminal that stopped reading.
    if (haveShellModes_) ::tcsetattr(inFd_, TCSANOW, &shellModes_);
}

void TerminalDisplay::restore() {
    if (screen_ != nullptr) {
        // Curses' own ending (endwin) writes, and waits for the output to drain, with no way
        // to stop it: the terminal is given back here instead, within a deadline. Freeing the
        // session writes nothing, as curses never drew and never started its colours.
        giveBack();
        set_term(screen_);
        delscreen(screen_);
        screen_ = nullptr;
    }
    if (log_) log_->restore();
    log_.reset();
    signals_.reset();
}

void TerminalDisplay::send(const std::string& bytes) {
    if (bytes.empty()) return;
    bytesSent_ += bytes.size();
    // A terminal that stops reading holds the game here, but a stopping signal still ends it.
    const int wake = signals_ ? signals_->wakeFd() : -1;
    if (!output_->write(bytes, wake, [this] { signals_->take(); }))
        throw Interrupted(SIGHUP);  // the terminal is gone
}

void TerminalDisplay::suspend() {
    giveBack();
    signals_->stopHere();
    // Continued (fg): the game's modes and screen again, drawn whole.
    if (haveGameModes_) ::tcsetattr(inFd_, TCSANOW, &gameModes_);
    send(capability("smcup"));
    signals_->takeRedraw();
    checkSize();
}

void TerminalDisplay::checkSize() {
    winsize size{};
    if (::ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        lines_ = size.ws_row;
        cols_ = size.ws_col;
    } else {
        lines_ = LINES;
        cols_ = COLS;
    }
    tooSmall_ = lines_ < screenRows || cols_ < screenCols;
    if (tooSmall_) {
        showSizeMessage();
    } else {
        redrawAll();
    }
}

void TerminalDisplay::redrawAll() {
    encoder_->invalidate();
    if (!hasLast_) return;
    std::string out;
    encoder_->encode(last_, out);
    send(out);
}

void TerminalDisplay::showSizeMessage() {
    // Each sentence on lines of its own, broken between words where the terminal is narrow.
    std::vector<std::string> lines;
    const std::size_t width = static_cast<std::size_t>(std::max(cols_, 1));
    for (const std::string& sentence : {sizeMessage(lines_, cols_), std::string(sizeMessageHelp)}) {
        std::string line;
        for (std::size_t at = 0; at < sentence.size();) {
            std::size_t end = sentence.find(' ', at);
            if (end == std::string::npos) end = sentence.size();
            const std::string word = sentence.substr(at, end - at);
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
            at = end + 1;
        }
        lines.push_back(line);
    }
    const int count = std::min(static_cast<int>(lines.size()), std::max(lines_, 1));
    const int top = lines_ > count ? (lines_ - count) / 2 : 0;
    std::string out = strings_.plain + strings_.hideCursor + strings_.clear;
    for (int i = 0; i < count; ++i) {
        const std::string& text = lines[static_cast<std::size_t>(i)];
        const int length = static_cast<int>(text.size());
        const int left = cols_ > length ? (cols_ - length) / 2 : 0;
        out += withParameter("cup", top + i, left);
        out += text.substr(0, static_cast<std::size_t>(cols_ - left));
    }
    encoder_->invalidate();
    send(out);
}

void TerminalDisplay::takeSignals() {
    if (!signals_) return;
    signals_->take();  // throws on a stopping signal
    if (signals_->takeSuspend()) suspend();
    if (signals_->takeRedraw()) checkSize();
}

TerminalDisplay::Woken TerminalDisplay::waitFor(bool input,
                                                std::optional<Clock::time_point> until) {
    pollfd fds[2] = {{inFd_, static_cast<short>(input ? POLLIN : 0), 0}, {-1, POLLIN, 0}};
    if (signals_) fds[1].fd = signals_->wakeFd();
    timespec timeout{};
    timespec* limit = nullptr;
    if (until) {
        const auto left = std::max(*until - Clock::now(), Clock::duration::zero());
        const auto secs = std::chrono::duration_cast<std::chrono::seconds>(left);
        timeout.tv_sec = static_cast<time_t>(secs.count());
        timeout.tv_nsec = static_cast<long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(left - secs).count());
        limit = &timeout;
    }
    const int ready = ::ppoll(fds, signals_ ? 2 : 1, limit, nullptr);
    if (ready < 0 && errno != EINTR) throw Interrupted(SIGHUP);
    takeSignals();
    // A hung-up terminal reports it whatever was asked: end as a hang-up would.
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        throw Interrupted(SIGHUP);
    if (ready > 0 && input && (fds[0].revents & POLLIN) != 0) return Woken::input;
    return Woken::timeout;
}

double TerminalDisplay::seconds(Clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

void TerminalDisplay::readKeys(bool keep) {
    char buffer[4096];
    const ssize_t n = ::read(inFd_, buffer, sizeof buffer);
    // End of input, or an error other than an interruption: the terminal is gone.
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) throw Interrupted(SIGHUP);
    const double now = seconds(Clock::now());
    if (n > 0 && keep) keys_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now);
    keys_.expire(now);
    if (n > 0 && keep && thinning_) keys_.thin(thinning_);
}

std::optional<TerminalDisplay::Clock::time_point> TerminalDisplay::escDeadline() const {
    const auto due = keys_.deadline();
    if (!due) return std::nullopt;
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*due)));
}

void TerminalDisplay::holdWhileTooSmall() {
    const auto start = Clock::now();
    std::size_t before = 0;  // keys typed before the hold, which wait for the game
    keys_.thin([&before](std::vector<std::string>& keys) { before = keys.size(); });
    while (tooSmall_) {
        if (waitFor(true, escDeadline()) == Woken::input) readKeys();
        keys_.expire(seconds(Clock::now()));
        // Keys typed at a screen the player cannot see are dropped, but Q and Esc, which the
        // message offers, leave the game.
        bool leave = false;
        keys_.thin([&](std::vector<std::string>& keys) {
            for (std::size_t i = before; i < keys.size(); ++i)
                leave = leave || keys[i] == "q" || keys[i] == "Q" || keys[i] == "\x1b";
            if (keys.size() > before) keys.resize(before);
        });
        if (leave) throw LeftAtSizeMessage();
    }
    held_ += Clock::now() - start;
}

void TerminalDisplay::present(const Screen& screen) {
    takeSignals();
    last_ = screen;
    hasLast_ = true;
    if (tooSmall_) {
        holdWhileTooSmall();  // ends with the full redraw of last_
        return;
    }
    std::string out;
    encoder_->encode(screen, out);
    send(out);
}

std::optional<std::uint8_t> TerminalDisplay::pollByte() {
    takeSignals();
    if (tooSmall_) holdWhileTooSmall();
    if (!keys_.hasKey()) {
        if (waitFor(true, Clock::now()) == Woken::input) readKeys();
    }
    // An Esc settled since the last read is thinned too, so that it acts at this poll.
    keys_.expire(seconds(Clock::now()));
    if (thinning_) keys_.thin(thinning_);
    return keys_.next();
}

std::uint8_t TerminalDisplay::waitByte() {
    for (;;) {
        takeSignals();
        if (tooSmall_) holdWhileTooSmall();
        if (const auto b = keys_.next()) return *b;
        // A pending Esc ends the wait when its delay runs out.
        if (waitFor(true, escDeadline()) == Woken::input) {
            readKeys();
        } else {
            keys_.expire(seconds(Clock::now()));
        }
    }
}

void TerminalDisplay::sleep(double seconds) {
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(seconds > 0 ? seconds : 0));
    for (;;) {
        if (tooSmall_) {
            const auto start = Clock::now();
            holdWhileTooSmall();
            until += Clock::now() - start;  // a held pause goes on where it stopped
        }
        if (Clock::now() >= until) return;
        // Keys typed during a pause are read as they come, so the escape delay is measured
        // on when each byte arrived: Esc and then Y a moment later stay two keys even when
        // nobody polls between them. A backlog of unread keys stops the reading; with a
        // thinning, only a backlog of the keys it keeps does.
        const bool read = keys_.queued() < maxQueuedKeyBytes;
        if (waitFor(read, until) == Woken::input) readKeys();
    }
}

}  // namespace zimbrook
