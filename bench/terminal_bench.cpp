// Bytes the terminal back end sends: a typical play step (five cells of one row change) and a
// full-screen redraw, on a pseudo-terminal of 80 x 25.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>

#include "platform/screen.h"
#include "platform/terminal/terminal_display.h"
#include "terminal/pty_terminal.h"

namespace {

using zimbrook::Screen;

// A layout-like screen: double-line track in the track colour with a few coloured cells.
Screen layoutScreen(std::uint8_t variant) {
    Screen s;
    for (int r = 1; r <= zimbrook::screenRows; ++r) {
        for (int c = 1; c <= zimbrook::screenCols; ++c) {
            auto& cell = s.at(r, c);
            cell.code = static_cast<std::uint8_t>(
                ((r + c + variant) % 3 == 0) ? 205 : 32 + (r * c + variant) % 90);
            cell.fg = static_cast<std::uint8_t>((c / 20 + variant) % 16);
            cell.bg = static_cast<std::uint8_t>((r / 8 + variant) % 8);
        }
    }
    return s;
}

struct Rig {
    explicit Rig(const char* type) : pty(25, 80), display(options(type)) {}
    zimbrook::TerminalOptions options(const char* type) {
        setenv("LC_ALL", "C.UTF-8", 1);
        pty.keepText(false);
        return zimbrook::testing::ptyOptions(pty, type);
    }
    zimbrook::testing::PtyTerminal pty;
    zimbrook::TerminalDisplay display;
};

const char* const terminalTypes[] = {"xterm-256color", "xterm", "vt100"};

void playStepFiveCells(benchmark::State& state) {
    Rig rig(terminalTypes[state.range(0)]);
    Screen s = layoutScreen(0);
    rig.display.present(s);
    const std::size_t start = rig.pty.settle();
    std::int64_t steps = 0;
    for (auto _ : state) {
        // A train of a locomotive and four cars moves one cell east along row 12.
        const int head = 10 + static_cast<int>(steps % 60);
        for (int k = 0; k < 5; ++k) {
            s.at(12, head - k) = {static_cast<std::uint8_t>(k == 0 ? 16 : 219), 14, 1};
        }
        s.at(12, head - 5) = {205, 7, 0};
        rig.display.present(s);
        ++steps;
    }
    const double bytes = static_cast<double>(rig.pty.settle() - start);
    state.counters["bytes_per_step"] = bytes / static_cast<double>(steps);
    state.SetLabel(terminalTypes[state.range(0)]);
}
BENCHMARK(playStepFiveCells)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void fullRedraw(benchmark::State& state) {
    Rig rig(terminalTypes[state.range(0)]);
    const Screen screens[2] = {layoutScreen(0), layoutScreen(1)};
    rig.display.present(screens[1]);
    const std::size_t start = rig.pty.settle();
    std::int64_t redraws = 0;
    for (auto _ : state) {
        rig.display.present(screens[redraws % 2]);
        ++redraws;
    }
    const double bytes = static_cast<double>(rig.pty.settle() - start);
    state.counters["bytes_per_redraw"] = bytes / static_cast<double>(redraws);
    state.SetLabel(terminalTypes[state.range(0)]);
}
BENCHMARK(fullRedraw)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
