// What play sends to the terminal, in recorded games: the real start-up, chooser and play loop
// on the terminal back end over a pseudo-terminal of 80 x 25. Bytes per step of train A alone
// on a straight line; every step of three trains on a rectangular loop and on KORVA against
// the smallest encoding of the cells it changes; and bytes, CPU and steps a second at pace 0
// on the loop in real time.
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
#include "platform/keys.h"
#include "platform/terminal/terminal_clock.h"
#include "platform/terminal/terminal_display.h"
#include "play/play_loop.h"
#include "shell/shell.h"
#include "support/test_game.h"
#include "terminal/pty_terminal.h"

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
            if (entry.path().filename().string().rfind("KORVA", 0) == 0)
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
    // The default colour file draws the trains in the track colours; the other case gives
    // train A colours of its own (yellow on red), so every step changes colours.
    const bool ownColours = state.range(2) == 1;
    double bytesPerStep = 0;
    for (auto _ : state) {
        RecordedGame<RecordedPlayer> g(type, false, warmUp, measured);
        g.writeLayout("LINE", {lineRow()});
        zimbrook::startUp(g.game);
        if (ownColours) {
            g.game.settings.colourTable[1][1] = 14;
            g.game.settings.colourTable[2][1] = 4;
        }
        g.player.type("LINE\r");
        zimbrook::startPlay(g.game);
        bytesPerStep = static_cast<double>(g.player.endBytes - g.player.startBytes) / measured;
    }
    state.counters["bytes_per_step"] = bytesPerStep;
    state.SetLabel(std::string(type) +
                   (ownColours ? ", train in its own colours" : ", default colours"));
}
BENCHMARK(BM_PlayBytesStraightLine)
    ->ArgsProduct({{0, 1, 2}, {2000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- Play steps against the smallest encoding of the cells they change -------------------

// The fewest bytes xterm-256color can show a change in: for every run of changed cells along
// a row one cursor placement, the glyphs, and a colour change wherever the colours differ
// from the cell sent before (the terminal keeps them from one sending to the next).
struct SmallestEncoding {
    int fg = -1, bg = -1;
    std::size_t operator()(const zimbrook::Screen& before, const zimbrook::Screen& after,
                           int& changedCells);
};

std::size_t SmallestEncoding::operator()(const zimbrook::Screen& before,
                                         const zimbrook::Screen& after, int& changedCells) {
    std::size_t bytes = 0;
    changedCells = 0;
    for (int r = 1; r <= zimbrook::screenRows; ++r) {
        bool inRun = false;
        for (int c = 1; c <= zimbrook::screenCols; ++c) {
            const zimbrook::Cell& cell = after.at(r, c);
            if (cell == before.at(r, c)) {
                inRun = false;
                continue;
            }
            ++changedCells;
            if (!inRun) bytes += 4 + std::to_string(r).size() + std::to_string(c).size();
            inRun = true;
            if ((cell.fg & 15) != fg) bytes += 5;  // ESC [ 3x m or ESC [ 9x m
            if ((cell.bg & 7) != bg) bytes += 5;
            fg = cell.fg & 15;
            bg = cell.bg & 7;
            std::string glyph;
            zimbrook::appendUtf8(zimbrook::cp437ToUnicode[cell.code], glyph);
            bytes += glyph.size();
        }
    }
    return bytes;
}

// Plays with three trains: launches B and C by their keys after a few steps each, then lets
// them run; every sending of a play step is weighed against the smallest encoding.
class StepWeigher final : public zimbrook::Display {
  public:
    StepWeigher(zimbrook::TerminalDisplay& terminal, PtyTerminal&, int measured)
        : terminal_(terminal), measured_(measured) {}

    void present(const zimbrook::Screen& screen) override {
        const std::size_t before = terminal_.bytesSent();
        terminal_.present(screen);
        const std::size_t sent = terminal_.bytesSent() - before;
        int changed = 0;
        const std::size_t smallest = smallestEncoding_(last_, screen, changed);
        last_ = screen;
        if (polls_ < warmUp || polls_ >= warmUp + measured_ || changed == 0) return;
        // A crash, its explosion and the fresh screen after it are no play step.
        if (changed > 40) {
            ++skipped;
            return;
        }
        ++steps;
        bytes += sent;
        smallestBytes += smallest;
        worst = std::max(worst, static_cast<double>(sent) / static_cast<double>(smallest));
    }
    std::optional<std::uint8_t> pollByte() override {
        if (script_.empty()) {
            ++polls_;
            if (polls_ == 20) type("2");
            if (polls_ == 60) type("3");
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
    long steps = 0, skipped = 0;
    std::size_t bytes = 0, smallestBytes = 0;
    double worst = 0;

  private:
    zimbrook::TerminalDisplay& terminal_;
    const int measured_;
    int polls_ = 0;
    zimbrook::KeyScript script_;
    zimbrook::Screen last_;
    SmallestEncoding smallestEncoding_;
};

void BM_PlayStepsAgainstTheSmallestEncoding(benchmark::State& state) {
    const bool korva = state.range(0) == 1;
    const int measured = 3000;
    for (auto _ : state) {
        RecordedGame<StepWeigher> g("xterm-256color", false, measured);
        if (!korva) g.writeLayout("LOOP", loopPicture());
        zimbrook::startUp(g.game);
        g.player.type(korva ? "KORVA\r" : "LOOP\r");
        zimbrook::startPlay(g.game);
        state.counters["steps"] = static_cast<double>(g.player.steps);
        state.counters["bytes_per_step"] =
            static_cast<double>(g.player.bytes) / static_cast<double>(g.player.steps);
        state.counters["smallest_per_step"] =
            static_cast<double>(g.player.smallestBytes) / static_cast<double>(g.player.steps);
        state.counters["mean_ratio"] =
            static_cast<double>(g.player.bytes) / static_cast<double>(g.player.smallestBytes);
        state.counters["worst_ratio"] = g.player.worst;
        state.counters["crash_sendings"] = static_cast<double>(g.player.skipped);
    }
    state.SetLabel(korva ? "KORVA, three trains, xterm-256color"
                         : "rectangular loop, three trains, xterm-256color");
}
BENCHMARK(BM_PlayStepsAgainstTheSmallestEncoding)
    ->Arg(0)
    ->Arg(1)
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
        state.counters["cpu_percent"] = 100 * g.player.cpuShare;
        state.counters["steps_per_s"] = g.player.stepsPerSecond;
        state.counters["trains"] = g.player.trains;
    }
    state.SetLabel("rectangular loop, F3 x4, trains A, B and C, 5 s measured on the game thread");
}
BENCHMARK(BM_PaceZeroOnALoopWithThreeTrains)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
