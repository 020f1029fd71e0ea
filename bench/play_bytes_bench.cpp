// Bytes sent to the terminal per play step in a recorded game: the real start-up, chooser and
// play loop on the terminal back end over a pseudo-terminal of 80 x 25, train A alone on a
// straight line along row 1 that runs through both edges into itself.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "layouts/charting.h"
#include "layouts/layout_file.h"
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
        return next();
    }
    std::uint8_t waitByte() override {
        const auto b = next();
        return b ? *b : 'Y';
    }
    void type(std::string_view keys) { script_.insert(script_.end(), keys.begin(), keys.end()); }

    std::size_t startBytes = 0;
    std::size_t endBytes = 0;

  private:
    std::optional<std::uint8_t> next() {
        if (script_.empty()) return std::nullopt;
        const std::uint8_t b = static_cast<std::uint8_t>(script_.front());
        script_.pop_front();
        return b;
    }

    zimbrook::Display& inner_;
    PtyTerminal& pty_;
    const int warmUp_;
    const int measured_;
    int polls_ = 0;
    std::deque<char> script_;
};

zimbrook::TerminalOptions benchOptions(PtyTerminal& pty, const char* type) {
    setenv("LC_ALL", "C.UTF-8", 1);
    pty.keepText(false);
    return zimbrook::testing::ptyOptions(pty, type);
}

// The whole game on the terminal back end; pauses are instant, tones are only recorded.
struct RecordedGame {
    RecordedGame(const char* type, int warmUp, int measured)
        : pty(25, 80), terminal(benchOptions(pty, type)), player(terminal, pty, warmUp, measured) {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(fs::path(ZIMBROOK_SOURCE_DIR) / "data")) {
            if (entry.path().filename().string().rfind("KORVA", 0) == 0)
                fs::copy_file(entry.path(), dir.path() / entry.path().filename());
        }
    }

    PtyTerminal pty;
    zimbrook::TerminalDisplay terminal;
    RecordedPlayer player;
    zimbrook::RecordingSpeaker speaker;
    zimbrook::VirtualClock clock;
    zimbrook::testing::ScriptedRandom random;
    zimbrook::Console console{player, speaker, clock, random};
    zimbrook::testing::TempDir dir;
    zimbrook::Files files{dir.path()};
    zimbrook::Game game{console, files};

    // The LINE layout charted and saved by the game itself, as the editor's F10 leaves it.
    void writeLineLayout() {
        game.layout.layoutName = "LINE";
        std::string line;
        for (int c = 1; c <= zimbrook::layoutColCount; ++c) line += "═";
        zimbrook::testing::setLayoutPicture(game.layout, {line});
        zimbrook::drawLayout(game);
        zimbrook::chartSwitches(game);
        zimbrook::openLayoutFile(game);
        zimbrook::saveLayout(game);
    }
};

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
        RecordedGame g(type, warmUp, measured);
        g.writeLineLayout();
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

}  // namespace

BENCHMARK_MAIN();
