// What play sends to the terminal, in recorded games: the real start-up, chooser and play loop
// on the terminal back end over a pseudo-terminal of 80 x 25. Bytes per step of train A alone
// on a straight line; every step on KORVA, YARD and a rectangular loop, with one train at the
// default pace and three at pace 0, against the least bytes a terminal needs to show it; and
// bytes, CPU and steps a second at pace 0 on the loop in real time.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/charting.h"
#include "layouts/layout_file.h"
#include "platform/cp437.h"
#include "platform/keys/keys.h"
#include "platform/terminal/terminal_clock.h"
#include "platform/terminal/terminal_display.h"
#include "play/play_loop.h"
#include "shell/shell.h"
#include "support/test_game.h"
#include "terminal/pty_terminal.h"
#include "terminal/vt_screen.h"

namespace {

using zimbrook::testing::PtyTerminal;

// The player of the recording: types the layout name at the chooser, then lets the trains run
// for a number of key polls (one per step) and ends the run with Escape and Y. The bytes the
// terminal received are read at the start and at the end of the measured polls.
class RecordedPlayer final : public zimbrook::Display {
  public:
    RecordedPlayer(zimbrook::Display& inner, PtyTerminal& pty, int warmUp, int measured)
        : inner_(inner), pty_(pty), warmUp_(warmUp), measured_(measured) {}

    void present(const zimbrook::Screen& screen) override { inner_.present(screen); }
    std::optional<std::uint8_t> pollByte() override {
        if (script_.empty()) {
            ++polls_;
            if (polls_ == warmUp_) startBytes = pty_.settle();
            if (polls_ == warmUp_ + measured_) {
                endBytes = pty_.settle();
                type("\x1bY");
            }
        }
        return script_.next();
    }
    std::uint8_t waitByte() override {
        const auto b = script_.next();
        return b ? *b : 'Y';
    }
    void type(std::string_view keys) { script_.type(keys); }

    std::size_t startBytes = 0;
    std::size_t endBytes = 0;

  private:
    zimbrook::Display& inner_;
    PtyTerminal& pty_;
    const int warmUp_;
    const int measured_;
    int polls_ = 0;
    zimbrook::KeyScript script_;
};

zimbrook::TerminalOptions benchOptions(PtyTerminal& pty, const char* type) {
    setenv("LC_ALL", "C.UTF-8", 1);
    pty.keepText(false);
    return zimbrook::testing::ptyOptions(pty, type);
}

// The whole game on the terminal back end; tones are only recorded; pauses are instant unless
// the game runs in real time.
template <class Player>
struct RecordedGame {
    template <class... Args>
    RecordedGame(const char* type, bool realTime, Args... args)
        : pty(25, 80),
          terminal(benchOptions(pty, type)),
          player(terminal, pty, args...),
          clock(realTime ? static_cast<zimbrook::Clock&>(terminalClock) : virtualClock) {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(fs::path(ZIMBROOK_SOURCE_DIR) / "data")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("KORVA", 0) == 0 || name.rfind("YARD", 0) == 0)
                fs::copy_file(entry.path(), dir.path() / entry.path().filename());
        }
    }

    PtyTerminal pty;
    zimbrook::TerminalDisplay terminal;
    Player player;
    zimbrook::RecordingSpeaker speaker;
    zimbrook::VirtualClock virtualClock;
    zimbrook::TerminalClock terminalClock{terminal};
    zimbrook::Clock& clock;
    zimbrook::testing::ScriptedRandom random;
    zimbrook::Console console{player, speaker, clock, random};
    zimbrook::testing::TempDir dir;
    zimbrook::Files files{dir.path()};
    zimbrook::Game game{console, files};

    // A layout charted and saved by the game itself, as the editor's F10 leaves it.
    void writeLayout(const char* name, const std::vector<std::string>& picture) {
        game.layout.layoutName = name;
        zimbrook::testing::setLayoutPicture(game.layout, picture);
        zimbrook::drawLayout(game.console, game.layout);
        zimbrook::chartSwitches(game.console, game.files, game.settings, game.layout, game.editor);
        zimbrook::saveLayout(game.files, game.layout);
    }
};

// Row 1 full of straight track, running through both edges into itself.
std::string lineRow() {
    std::string line;
    for (int c = 1; c <= zimbrook::layoutColCount; ++c) line += "═";
    return line;
}

// The first layout a player draws: a rectangle round the whole screen.
std::vector<std::string> loopPicture() {
    std::string straight, side;
    for (int c = 2; c < zimbrook::layoutColCount; ++c) straight += "═", side += "·";
    std::vector<std::string> rows{"╔" + straight + "╗"};
    for (int r = 2; r < zimbrook::layoutRowCount; ++r) rows.push_back("║" + side + "║");
    rows.push_back("╚" + straight + "╝");
    return rows;
}

const char* const terminalTypes[] = {"xterm-256color", "xterm", "vt100"};

void BM_PlayBytesStraightLine(benchmark::State& state) {
    const char* type = terminalTypes[state.range(0)];
    const int warmUp = 100;
    const int measured = static_cast<int>(state.range(1));
    // The shipped colour file draws train A yellow on the track's own blue, so only the
    // foreground changes; the other case gives train A a background of its own too (yellow on
    // red), so every step changes both colours.
    const bool ownColours = state.range(2) == 1;
    double bytesPerStep = 0;
    for (auto _ : state) {
        RecordedGame<RecordedPlayer> g(type, false, warmUp, measured);
        g.writeLayout("LINE", {lineRow()});
        zimbrook::startUp(g.game);
        if (ownColours) {
            g.game.settings.colourTable[1] = {14, 4};
        }
        g.player.type("LINE\r");
        zimbrook::startPlay(g.game);
        bytesPerStep = static_cast<double>(g.player.endBytes - g.player.startBytes) / measured;
    }
    state.counters["bytes_per_step"] = bytesPerStep;
    state.SetLabel(std::string(type) +
                   (ownColours ? ", train on a background of its own" : ", shipped colours"));
}
BENCHMARK(BM_PlayBytesStraightLine)
    ->ArgsProduct({{0, 1, 2}, {2000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- Play steps against the least bytes a terminal needs ---------------------------------

// The least bytes that bring an xterm-256color terminal from what it shows to the screen,
// worked out apart from the game's encoder: the terminal is the replay of everything the game
// sent (its cells, cursor and attributes), and for every run of changed cells, in screen
// order, the cheapest way to the run's first cell of all ECMA-48 offers (an absolute
// placement in its shortest form; relative motion up, down, left and right; column or row
// placement; carriage return, line feed and back space; the wrap after the last column; or
// the unchanged cells between written again), each glyph in UTF-8, one SGR sequence wherever
// the attributes change (the cheaper of changing what differs and resetting first), and the
// cursor shown, hidden or placed when the screen asks. A blank that differs only in a colour
// it does not show is no change.
class LeastBytes {
  public:
    using Vt = zimbrook::testing::VtScreen;

    // The terminal's cell a screen cell is drawn as: the encoder's sixteen-colour looks.
    static Vt::Cell drawn(const zimbrook::Cell& cell) {
        Vt::Cell v;
        v.ch = zimbrook::cp437ToUnicode[cell.code];
        const int fg = cell.fg & 15;
        v.fg = zimbrook::cursesColourOfDos[static_cast<std::size_t>(fg & 7)] + (fg >= 8 ? 8 : 0);
        v.bg = zimbrook::cursesColourOfDos[static_cast<std::size_t>(cell.bg & 7)];
        v.blink = cell.fg >= 16;
        return v;
    }
    static bool sameLook(const Vt::Cell& a, const Vt::Cell& b) {
        return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink &&
               a.reverse == b.reverse;
    }
    static bool looksSame(const Vt::Cell& a, const Vt::Cell& b) {
        if (a.ch != b.ch) return false;
        if (sameLook(a, b)) return true;
        return a.ch == U' ' && a.reverse == b.reverse && (a.reverse ? a.fg == b.fg : a.bg == b.bg);
    }

    // The bytes the terminal needs to show `after`.
    std::size_t operator()(const Vt& vt, const zimbrook::Screen& after, int& changedCells) {
        after_ = &after;
        std::size_t bytes = 0;
        changedCells = 0;
        row_ = vt.row();
        col_ = vt.col();
        pen_ = vt.pen();
        for (int r = 1; r <= zimbrook::screenRows; ++r) {
            for (int c = 1; c <= zimbrook::screenCols; ++c) {
                const Vt::Cell want = drawn(after.at(r, c));
                if (looksSame(vt.at(r, c), want)) continue;
                ++changedCells;
                if (row_ != r || col_ != c) bytes += reach(r, c, want);
                bytes += sgr(pen_, want) + glyphBytes(want.ch);
                pen_ = want;
                col_ = c + 1;  // past the last column the cursor waits there
            }
        }
        const zimbrook::Cursor& cursor = after.cursor;
        if (cursor.visible != vt.cursorVisible()) bytes += 6;  // ESC [ ? 2 5 h or l
        if (cursor.visible && (row_ != cursor.row || col_ != cursor.col))
            bytes += motion(cursor.row, cursor.col).bytes;
        return bytes;
    }

  private:
    static constexpr std::size_t never = 1 << 20;

    static std::size_t digits(int n) { return std::to_string(n).size(); }
    static std::size_t glyphBytes(char32_t ch) {
        std::string s;
        zimbrook::appendUtf8(ch, s);
        return s.size();
    }
    // CSI, the number unless it is the default 1, the final byte.
    static std::size_t csi(int n) { return n == 1 ? 3 : 3 + digits(n); }
    // The cheapest SGR sequence from one pen to another.
    static std::size_t sgr(const Vt::Cell& from, const Vt::Cell& to) {
        if (sameLook(from, to)) return 0;
        const auto fgParam = [](int) { return std::size_t{2}; };                    // 39, 3x, 9x
        const auto bgParam = [](int bg) { return std::size_t{bg < 8 ? 2u : 3u}; };  // 49, 4x, 10x
        std::size_t changed = 0, count = 0;
        const auto add = [&](bool differs, std::size_t len) {
            if (differs) changed += len, ++count;
        };
        add(from.bold != to.bold, to.bold ? 1 : 2);
        add(from.blink != to.blink, to.blink ? 1 : 2);
        add(from.reverse != to.reverse, to.reverse ? 1 : 2);
        add(from.fg != to.fg, fgParam(to.fg));
        add(from.bg != to.bg, bgParam(to.bg));
        const std::size_t bySetting = 3 + changed + (count - 1);
        // Reset first (an empty first parameter), then what the new pen has.
        std::size_t byReset = 3;
        if (to.bold) byReset += 2;
        if (to.blink) byReset += 2;
        if (to.reverse) byReset += 2;
        if (to.fg >= 0) byReset += 1 + fgParam(to.fg);
        if (to.bg >= 0) byReset += 1 + bgParam(to.bg);
        return std::min(bySetting, byReset);
    }

    struct Way {
        std::size_t bytes;
        Vt::Cell pen;  // the pen after it
    };
    // The unchanged cells from..to-1 of a row written again, from the pen given.
    Way rewrite(int row, int from, int to, Vt::Cell pen) const {
        std::size_t bytes = 0;
        for (int c = from; c < to; ++c) {
            const Vt::Cell cell = drawn(after_->at(row, c));
            bytes += sgr(pen, cell) + glyphBytes(cell.ch);
            pen = cell;
        }
        return {bytes, pen};
    }
    // The cheapest way to a cell, counting the colour change to the first glyph there when
    // one is given; the cursor is then at the cell.
    Way motion(int row, int col, const Vt::Cell* first = nullptr) const {
        const bool waiting = col_ > zimbrook::screenCols;
        const int from = std::min(col_, zimbrook::screenCols);
        const auto cost = [&](const Way& w) { return w.bytes + (first ? sgr(w.pen, *first) : 0); };
        // An absolute placement in its shortest form: ESC [ H, ESC [ r H, ESC [ ; c H.
        Way way{col == 1 ? csi(row) : 4 + (row == 1 ? 0 : digits(row)) + digits(col), pen_};
        const auto consider = [&](const Way& w) {
            if (cost(w) < cost(way)) way = w;
        };
        if (waiting && row == row_ + 1 && col == 1) consider({0, pen_});
        std::size_t vertical = 0;
        if (row != row_) {
            vertical = std::min(csi(std::abs(row - row_)), csi(row));
            if (row > row_) vertical = std::min<std::size_t>(vertical, row - row_);
        }
        // A carriage return, then on, or the cells written again from the first column.
        consider({vertical + 1 + (col == 1 ? 0 : csi(col - 1)), pen_});
        const Way again = rewrite(row, 1, col, pen_);
        consider({vertical + 1 + again.bytes, again.pen});
        // The cursor waiting past the margin leaves it only by a return or a placement.
        if (waiting) return way;
        if (col == from) {
            consider({vertical, pen_});
            return way;
        }
        std::size_t horizontal = std::min(csi(std::abs(col - from)), csi(col));
        if (col < from) horizontal = std::min<std::size_t>(horizontal, from - col);
        consider({vertical + horizontal, pen_});
        if (from < col) {
            const Way through = rewrite(row, from, col, pen_);
            consider({vertical + through.bytes, through.pen});
        }
        return way;
    }
    // The way to a run's first cell; the caller adds the colour change to its glyph.
    std::size_t reach(int row, int col, const Vt::Cell& first) {
        const Way way = motion(row, col, &first);
        pen_ = way.pen;
        row_ = row;
        col_ = col;
        return way.bytes;
    }

    const zimbrook::Screen* after_ = nullptr;
    int row_ = 1, col_ = 1;
    Vt::Cell pen_;
};
// Plays a workload (a layout, one train or three, the default pace or pace 0) and weighs
// every sending of a play step against the least bytes, replaying the game's bytes into the
// terminal model to know what the terminal shows, and to check that it shows the screen.
struct Workload {
    const char* layout;
    int trains;
    bool paceZero;
};

class StepWeigher final : public zimbrook::Display {
  public:
    StepWeigher(zimbrook::TerminalDisplay& terminal, PtyTerminal& pty, Workload workload,
                int measured)
        : terminal_(terminal), pty_(pty), workload_(workload), measured_(measured) {
        pty_.keepText(true);
        base_ = pty_.settle() - terminal_.bytesSent();
        pty_.takeWhenReceived(0);
    }

    void present(const zimbrook::Screen& screen) override {
        int changed = 0;
        const std::size_t least = least_(vt_, screen, changed);
        const std::size_t before = terminal_.bytesSent();
        terminal_.present(screen);
        const std::size_t sent = terminal_.bytesSent() - before;
        vt_.feed(pty_.takeWhenReceived(base_ + terminal_.bytesSent()));
        for (int r = 1; r <= zimbrook::screenRows; ++r)
            for (int c = 1; c <= zimbrook::screenCols; ++c)
                if (!LeastBytes::looksSame(vt_.at(r, c), LeastBytes::drawn(screen.at(r, c))))
                    ++wrongCells;
        if (polls_ < warmUp || polls_ >= warmUp + measured_ || changed == 0) return;
        // A crash, its explosion and the fresh screen after it are no play step.
        if (changed > 40) {
            ++skipped;
            return;
        }
        ++steps;
        bytes += sent;
        leastBytes += least;
        const double ratio = static_cast<double>(sent) / static_cast<double>(least);
        worst = std::max(worst, ratio);
        best = std::min(best, ratio);
    }
    std::optional<std::uint8_t> pollByte() override {
        if (script_.empty()) {
            ++polls_;
            if (polls_ == 1 && workload_.paceZero)
                for (int k = 0; k < 4; ++k) type(zimbrook::key(zimbrook::scan::f3));
            if (polls_ == 20 && workload_.trains == 3) type("2");
            if (polls_ == 60 && workload_.trains == 3) type("3");
            if (polls_ == warmUp + measured_) type("\x1bY");
        }
        return script_.next();
    }
    std::uint8_t waitByte() override {
        const auto b = script_.next();
        return b ? *b : 'Y';  // the key after a crash, and the answer to the abandon question
    }
    void type(std::string_view keys) { script_.type(keys); }

    static constexpr int warmUp = 200;
    long steps = 0, skipped = 0, wrongCells = 0;
    std::size_t bytes = 0, leastBytes = 0;
    double worst = 0, best = 1e9;

  private:
    zimbrook::TerminalDisplay& terminal_;
    PtyTerminal& pty_;
    const Workload workload_;
    const int measured_;
    std::size_t base_ = 0;  // bytes the pseudo-terminal had before the display's first
    int polls_ = 0;
    zimbrook::KeyScript script_;
    zimbrook::testing::VtScreen vt_;
    LeastBytes least_;
};

const Workload workloads[] = {
    {"KORVA", 1, false}, {"KORVA", 3, true}, {"YARD", 1, false},
    {"YARD", 3, true},   {"LOOP", 3, true},
};

void BM_PlayStepsAgainstTheLeastBytes(benchmark::State& state) {
    const Workload w = workloads[state.range(0)];
    const int measured = 3000;
    for (auto _ : state) {
        RecordedGame<StepWeigher> g("xterm-256color", false, w, measured);
        if (std::string_view(w.layout) == "LOOP") g.writeLayout("LOOP", loopPicture());
        zimbrook::startUp(g.game);
        g.player.type(std::string(w.layout) + "\r");
        zimbrook::startPlay(g.game);
        const auto& p = g.player;
        state.counters["steps"] = static_cast<double>(p.steps);
        state.counters["bytes_per_step"] =
            static_cast<double>(p.bytes) / static_cast<double>(p.steps);
        state.counters["least_per_step"] =
            static_cast<double>(p.leastBytes) / static_cast<double>(p.steps);
        state.counters["ratio"] = static_cast<double>(p.bytes) / static_cast<double>(p.leastBytes);
        state.counters["worst_step"] = p.worst;
        state.counters["best_step"] = p.best;  // below 1 would mean the bound is no bound
        state.counters["wrong_cells"] = static_cast<double>(p.wrongCells);
        state.counters["crash_sendings"] = static_cast<double>(p.skipped);
    }
    state.SetLabel(std::string(w.layout) + (w.trains == 1 ? ", train A" : ", three trains") +
                   (w.paceZero ? ", pace 0" : ", default pace") + ", xterm-256color");
}
BENCHMARK(BM_PlayStepsAgainstTheLeastBytes)
    ->DenseRange(0, std::size(workloads) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- Pace 0 in real time ----------------------------------------------------------------

double threadCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// F3 four times (no pause), trains B and C launched, then a few seconds of real play measured
// on the game's own thread: bytes to the terminal, CPU, and steps.
class PaceZeroPlayer final : public zimbrook::Display {
  public:
    PaceZeroPlayer(zimbrook::TerminalDisplay& terminal, PtyTerminal&, double seconds)
        : terminal_(terminal), seconds_(seconds) {}
    void present(const zimbrook::Screen& screen) override { terminal_.present(screen); }
    std::optional<std::uint8_t> pollByte() override {
        if (script_.empty()) {
            ++polls_;
            const double now = wallSeconds();
            if (polls_ == 1) {
                for (int k = 0; k < 4; ++k) type(zimbrook::key(zimbrook::scan::f3));
                startedAt_ = now;
            }
            if (polls_ == 30) type("2");
            if (polls_ == 90) type("3");
            if (!measuring_ && !done_ && now - startedAt_ > 2.0) {
                measuring_ = true;
                from_ = now;
                bytesFrom_ = terminal_.bytesSent();
                cpuFrom_ = threadCpuSeconds();
                stepsFrom_ = *moveCount;
            }
            if (measuring_ && now - from_ >= seconds_) {
                measuring_ = false;
                done_ = true;
                const double span = now - from_;
                bytesPerSecond = static_cast<double>(terminal_.bytesSent() - bytesFrom_) / span;
                cpuShare = (threadCpuSeconds() - cpuFrom_) / span;
                stepsPerSecond = (*moveCount - stepsFrom_) / span;
                trains = *trainsInPlay;
                type("\x1bY");
            }
        }
        return script_.next();
    }
    std::uint8_t waitByte() override {
        const auto b = script_.next();
        return b ? *b : 'Y';
    }
    void type(std::string_view keys) { script_.type(keys); }

    const float* moveCount = nullptr;
    const int* trainsInPlay = nullptr;
    double bytesPerSecond = 0, cpuShare = 0, stepsPerSecond = 0;
    int trains = 0;

  private:
    static double wallSeconds() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    zimbrook::TerminalDisplay& terminal_;
    const double seconds_;
    int polls_ = 0;
    bool measuring_ = false, done_ = false;
    double startedAt_ = 0, from_ = 0, cpuFrom_ = 0;
    float stepsFrom_ = 0;
    std::size_t bytesFrom_ = 0;
    zimbrook::KeyScript script_;
};

void BM_PaceZeroOnALoopWithThreeTrains(benchmark::State& state) {
    for (auto _ : state) {
        RecordedGame<PaceZeroPlayer> g("xterm-256color", true, 5.0);
        g.player.moveCount = &g.game.play.moveCount;
        g.player.trainsInPlay = &g.game.play.trainsInPlay;
        g.writeLayout("LOOP", loopPicture());
        zimbrook::startUp(g.game);
        g.player.type("LOOP\r");
        zimbrook::startPlay(g.game);
        state.counters["bytes_per_s"] = g.player.bytesPerSecond;
        state.counters["game_thread_cpu_percent"] = 100 * g.player.cpuShare;
        state.counters["steps_per_s"] = g.player.stepsPerSecond;
        state.counters["trains"] = g.player.trains;
    }
    state.SetLabel(
        "rectangular loop, F3 x4, trains A, B and C, 5 s; CPU of the game's thread alone, tones "
        "recorded, not played");
}
BENCHMARK(BM_PaceZeroOnALoopWithThreeTrains)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
