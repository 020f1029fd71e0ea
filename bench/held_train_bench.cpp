// What a held train costs the others: at pace 0 in real time, the cells a second of a train
// running alone, against those of train B beside train A held at every step (heading south
// onto east-west track), and the CPU a game of held trains uses.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "game.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files/files.h"
#include "platform/headless/headless.h"
#include "platform/sound/speaker.h"
#include "play/game_reset.h"
#include "play/play_loop.h"
#include "support/play_setup.h"
#include "support/test_game.h"

namespace {

using zimbrook::Heading;

double processCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The play loop's steps on a real clock, headless: nothing is drawn, every pause is real.
struct RealTimeGame {
    zimbrook::testing::TempDir dir;
    zimbrook::HeadlessDisplay display;
    zimbrook::RecordingSpeaker speaker;
    zimbrook::SystemClock clock;
    zimbrook::Xoshiro random;
    zimbrook::Console console{display, speaker, clock, random};
    zimbrook::Files files{dir.path()};
    zimbrook::Game game{console, files};

    // Straight east-west track on rows 5, 6, 10 and 11; the runner on row 10 heading east,
    // train A (when held) on row 5 heading south.
    RealTimeGame(bool heldA, Heading runner) {
        std::string track;
        for (int col = 1; col <= 79; ++col) track += "═";
        zimbrook::testing::setLayoutPicture(game.layout, {track, track}, 5);
        zimbrook::testing::setLayoutPicture(game.layout, {track, track}, 10);
        zimbrook::testing::setConsist(game, 1, "abc");
        zimbrook::testing::setConsist(game, 2, "def");
        resetGame(console, game.play, game.movers, game.roster);
        game.play.trainsInPlay = 0;
        if (heldA) {
            zimbrook::testing::placeTrainAt(game, 1, 5, 30, Heading::south);
            zimbrook::testing::placeTrainAt(game, 2, 10, 30, runner);
        } else {
            zimbrook::testing::placeTrainAt(game, 1, 10, 30, runner);
        }
        game.play.moveDelay = 0;
        game.play.currentMover = 1;
    }

    // Steps for the given seconds; the moves a second, and the share of a core used.
    void run(double seconds, double& movesPerSecond, double& cpuShare) {
        const double from = clock.monotonicSeconds();
        const double cpuFrom = processCpuSeconds();
        const float movesFrom = game.play.moveCount;
        while (clock.monotonicSeconds() - from < seconds) zimbrook::playStep(game);
        const double span = clock.monotonicSeconds() - from;
        movesPerSecond = (game.play.moveCount - movesFrom) / span;
        cpuShare = (processCpuSeconds() - cpuFrom) / span;
    }
};

struct Case {
    const char* label;
    bool heldA;
    Heading runner;  // the heading of the train that should run
};
constexpr Case cases[] = {
    {"train A alone on straight track", false, Heading::east},
    {"train B beside train A refused at every step", true, Heading::east},
    {"trains A and B both refused at every step", true, Heading::south},
};

void BM_PaceZeroInRealTime(benchmark::State& state) {
    const Case& c = cases[state.range(0)];
    for (auto _ : state) {
        RealTimeGame g(c.heldA, c.runner);
        double moves = 0, cpu = 0;
        g.run(3.0, moves, cpu);
        state.counters["cells_per_s"] = moves;
        state.counters["cpu_percent"] = 100 * cpu;
    }
    state.SetLabel(std::string(c.label) + ", pace 0, 3 s of real time");
}
BENCHMARK(BM_PaceZeroInRealTime)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
