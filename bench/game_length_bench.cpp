// Game length on each shipped layout: three trains launched one after another, switches taken
// at random, no steering, played headless by the real start-up, chooser and play loop until
// the first crash; the median over many games, in seconds of play at the default pace.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game.h"
#include "play/play_loop.h"
#include "shell/shell.h"
#include "support/test_game.h"

namespace {

namespace fs = std::filesystem;
using zimbrook::Game;

constexpr double capSeconds = 3600;  // a game still running after an hour counts as an hour
constexpr double launchGap = 10;     // seconds between launches, as a player might leave

// The player: names the layout, launches B ten seconds into the game and C ten seconds later,
// each once the start stretch is clear, never steers, and after the first crash (or the cap)
// abandons the run.
class LaunchingPlayer final : public zimbrook::Display {
  public:
    explicit LaunchingPlayer(zimbrook::VirtualClock& clock) : clock_(clock) {}

    void present(const zimbrook::Screen&) override {}
    std::optional<std::uint8_t> pollByte() override {
        if (script_.empty() && game) {
            lastStep = over ? lastStep : clock_.now;
            // Steps that are refused need not move the clock on, so the steps are capped too.
            if (!over && (lastStep - start >= capSeconds || ++polls > capSeconds / 0.2)) {
                over = true;
            } else if (!over && game->play.trainsInPlay < 3 && lastStep - lastLaunch >= launchGap &&
                       startClear()) {
                lastLaunch = lastStep;
                type(game->play.trainsInPlay == 1 ? "2" : "3");
            }
            // Again until it is taken: the poll after a knock-off drops the key it reads.
            if (over) type("\x1b");
        }
        return script_.next();
    }
    // During play only the crash waits for a key: the game has ended there. Once over, every
    // wait is the abandon question, answered Y.
    std::uint8_t waitByte() override {
        if (const auto b = script_.next()) return *b;
        if (!game) return '\r';  // a report before play: end the run rather than wait
        if (!over) {
            over = true;
            crashed = true;
            // The crashing mover is still the current one, its next cell the crash cell.
            const zimbrook::TrainState& m = game->movers[game->play.currentMover];
            atParkedTrain = parkedTrainAt(m.nextRow, m.nextCol);
        }
        return 'Y';
    }
    void type(std::string_view keys) { script_.type(keys); }

    Game* game = nullptr;
    double start = 0, lastStep = 0, lastLaunch = 0;
    bool over = false, crashed = false, atParkedTrain = false;

  private:
    // No locomotive or car of a running train on row 1 within reach of a new train.
    bool startClear() const {
        for (int t = 1; t <= game->play.trainsInPlay; ++t) {
            const zimbrook::TrainState& m = game->movers[t];
            if (m.headRow == 1 && m.headCol <= 12) return false;
            for (int k = 0; k < game->roster.carCount(t); ++k) {
                const zimbrook::CarCell& car = game->movers.slot(zimbrook::firstSlot(t) + k);
                if (car.row == 1 && car.col <= 12) return false;
            }
        }
        return true;
    }

    bool parkedTrainAt(int row, int col) const {
        for (int t = 1; t <= game->play.trainsInPlay; ++t) {
            const zimbrook::TrainState& m = game->movers[t];
            if (m.heading != zimbrook::Heading::parked) continue;
            if (m.headRow == row && m.headCol == col) return true;
            for (int k = 0; k < game->roster.carCount(t); ++k) {
                const zimbrook::CarCell& car = game->movers.slot(zimbrook::firstSlot(t) + k);
                if (car.row == row && car.col == col) return true;
            }
        }
        return false;
    }

    zimbrook::VirtualClock& clock_;
    zimbrook::KeyScript script_;
    long polls = 0;
};

// Counts the turn-about call of a reverser (900 Hz then 500 Hz, three ticks each) and keeps
// nothing, so an hour of play costs no memory.
class ReverserCounter final : public zimbrook::Speaker {
  public:
    void sound(std::span<const zimbrook::Note> notes, zimbrook::ToneKind) override {
        const zimbrook::Note call[] = {{900, 3}, {500, 3}};
        if (std::equal(notes.begin(), notes.end(), std::begin(call), std::end(call))) ++reversals;
    }
    int reversals = 0;
};

struct GameResult {
    double seconds;
    bool crashed, atParkedTrain;
    int reversals;
};

// One game in a fresh play directory holding the shipped data set; the seed sets the time of
// day the game starts at, which is what the game's own random draws are seeded from.
GameResult playOneGame(const std::string& layout, int seed) {
    zimbrook::testing::TempDir dir;
    for (const auto& entry : fs::directory_iterator(fs::path(ZIMBROOK_SOURCE_DIR) / "data"))
        fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    zimbrook::VirtualClock clock;
    clock.now = 30000.0 + 97.3 * seed;
    LaunchingPlayer player(clock);
    ReverserCounter speaker;
    zimbrook::Xoshiro random;
    zimbrook::Console console{player, speaker, clock, random};
    zimbrook::Files files{dir.path()};
    Game game{console, files};
    zimbrook::startUp(game);
    player.type(layout + "\r");
    player.game = &game;
    player.start = player.lastLaunch = clock.now;
    zimbrook::startPlay(game);
    return {player.crashed ? player.lastStep - player.start : capSeconds, player.crashed,
            player.atParkedTrain, speaker.reversals};
}

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

void BM_GameLength(benchmark::State& state, const std::string& layout) {
    if (!fs::exists(fs::path(ZIMBROOK_SOURCE_DIR) / "data" / (layout + ".TRK"))) {
        state.SkipWithError("the layout is not in data/");
        return;
    }
    const int games = static_cast<int>(state.range(0));
    std::vector<double> seconds;
    int atParked = 0, capped = 0, reversing = false;
    for (auto _ : state) {
        seconds.clear();
        atParked = capped = reversing = false;
        for (int seed = 1; seed <= games; ++seed) {
            const GameResult r = playOneGame(layout, seed);
            seconds.push_back(r.seconds);
            atParked += r.atParkedTrain;
            capped += !r.crashed;
            reversing += r.reversals > 0;
        }
    }
    state.counters["median_s"] = quantile(seconds, 0.5);
    state.counters["p25_s"] = quantile(seconds, 0.25);
    state.counters["p75_s"] = quantile(seconds, 0.75);
    state.counters["parked_crash_%"] = 100.0 * atParked / games;
    state.counters["over_1h_%"] = 100.0 * capped / games;
    state.counters["reversed_%"] = 100.0 * reversing / games;
}

}  // namespace

BENCHMARK_CAPTURE(BM_GameLength, KORVA, std::string("KORVA"))->Arg(201)->Iterations(1);
BENCHMARK_CAPTURE(BM_GameLength, STARTER, std::string("STARTER"))->Arg(201)->Iterations(1);
BENCHMARK_CAPTURE(BM_GameLength, MEADOWS, std::string("MEADOWS"))->Arg(201)->Iterations(1);
BENCHMARK_CAPTURE(BM_GameLength, YARD, std::string("YARD"))->Arg(201)->Iterations(1);

BENCHMARK_MAIN();
