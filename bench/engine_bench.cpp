// Play steps per second headless with no pause: three trains and the ball, each step by
// playStep as the play loop makes it, on the KORVA layout and on a fixture loop.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "engine/engine_fixture.h"
#include "engine/motion_step.h"
#include "engine/train_body.h"
#include "layouts/charting.h"
#include "layouts/layout_file.h"
#include "platform/files/files.h"
#include "platform/game_error.h"
#include "play/controls.h"
#include "play/game_reset.h"
#include "play/play_loop.h"

namespace {

using zimbrook::Game;
using zimbrook::testing::EngineGame;

// Throws the ball from the selected train's head as the throw key does, or from a fixed cell
// (row > 0) over open ground. The landing blasts track, so every throw restores the layout.
void throwBall(Game& game, const decltype(zimbrook::Layout::layoutRows)& rows, int row, int col) {
    game.layout.layoutRows = rows;
    zimbrook::TrainState& ball = game.movers[zimbrook::ballMover];
    const zimbrook::TrainState& from = game.movers[game.play.selectedTrain];
    ball.headRow = row > 0 ? row : from.headRow;
    ball.headCol = row > 0 ? col : from.headCol;
    ball.heading = row > 0 || !from.heading.isCompass() ? zimbrook::Heading{zimbrook::Heading::east}
                                                        : from.heading;
    ball.locoGlyph.assign(1, char(15));
    ball.stepsPerCycle = 2;  // what the throw key gives a train at one step a turn
    game.play.ballInFlight = true;
    game.play.ballAge = 0;
}

// One step as the play loop makes it (playStep). A crash's end of game takes the waiting key
// "Z" (no play key); the benchmark then starts again (not counted as a step), and so it does
// after a step that raises a numbered error, which the error trap would end at the menu. Such
// an error is a fault, so it is counted apart from the crashes. Both end as crashed.
zimbrook::StepEnd stepMover(EngineGame& g, const decltype(zimbrook::Layout::layoutRows)& rows,
                            const std::function<void()>& restart, std::int64_t& errors) {
    Game& game = g.game;
    if (g.display.pendingKeys() == 0) g.display.type("Z");
    zimbrook::StepEnd end = zimbrook::StepEnd::crashed;
    try {
        end = zimbrook::playStep(game);
    } catch (const zimbrook::GameError&) {
        ++errors;
    }
    if (end != zimbrook::StepEnd::crashed) return end;
    zimbrook::resetGame(game.console, game.play, game.movers, game.roster);
    game.layout.layoutRows = rows;
    game.play.moveDelay = 0;
    restart();
    return end;
}

// The start of the longest run of open ground along a row: a ball thrown east from there flies
// a while before it lands, instead of running into the thrower's own cars.
std::pair<int, int> longestOpenRun(const Game& game) {
    int bestRow = 1, bestCol = 1, bestLength = 0;
    for (int r = 1; r <= zimbrook::layoutRowCount; ++r) {
        int length = 0;
        for (int c = zimbrook::layoutColCount; c >= 1; --c) {
            length = game.layout.code(r, c) == 250 ? length + 1 : 0;
            if (length > bestLength) bestRow = r, bestCol = c, bestLength = length;
        }
    }
    return {bestRow, bestCol};
}

void runSteps(benchmark::State& state, EngineGame& g, bool staggeredLaunch, int ballRow,
              int ballCol, const std::function<void()>& restart) {
    Game& game = g.game;
    const auto rows = game.layout.layoutRows;
    std::int64_t steps = 0, moves = 0, restarts = 0, errors = 0, trainSteps = 0;
    int relaunchIn = 0;  // steps until the struck train's relaunch
    zimbrook::Xoshiro chance;
    for (auto _ : state) {
        // The scripted source repeats its last value when empty, which would steer every
        // draw alike; keep it fed with real chance.
        if (g.random.values.size() < 64)
            for (int k = 0; k < 1024; ++k) g.random.values.push_back(chance.random());
        // Trains B and C come in by their launch keys, and a struck train is relaunched after
        // one more step, as the key poll does it.
        if (relaunchIn > 0 && --relaunchIn == 0) {
            game.play.relaunchPending = false;
            zimbrook::applyPlayKey(game, std::to_string(game.play.relaunchTrain));
        } else if (staggeredLaunch && game.play.trainsInPlay < 3 &&
                   game.play.moveCount > 30 * game.play.trainsInPlay) {
            zimbrook::applyPlayKey(game, std::to_string(game.play.trainsInPlay + 1));
        }
        if (!game.play.ballInFlight) throwBall(game, rows, ballRow, ballCol);
        const float before = game.play.moveCount;
        const zimbrook::StepEnd end = stepMover(g, rows, restart, errors);
        if (end == zimbrook::StepEnd::crashed) {
            ++restarts;
            continue;
        }
        if (end == zimbrook::StepEnd::knockedOff) relaunchIn = 2;
        ++steps;
        trainSteps += game.play.trainsInPlay;
        if (game.play.moveCount != before) ++moves;
        // The recording of tones would otherwise grow for as long as the benchmark runs.
        if (g.speaker.tones.size() > 4096) g.speaker.tones.clear();
    }
    // Steps that moved a mover on (refused steps are cheaper and would flatter the figure).
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["restarts"] = static_cast<double>(restarts);
    state.counters["errors"] = static_cast<double>(errors);
    state.counters["mean_trains"] =
        steps > 0 ? static_cast<double>(trainSteps) / static_cast<double>(steps) : 0;
}

void BM_EngineStepsKorva(benchmark::State& state) {
    EngineGame g;
    const std::filesystem::path data =
        std::filesystem::path(ZIMBROOK_SOURCE_DIR) / "data" / "KORVA.TRK";
    if (!std::filesystem::exists(data)) {
        state.SkipWithError("data/KORVA.TRK is not there");
        return;
    }
    g.copyDefaultData();
    g.setCars(1, "abcdefg");
    g.setCars(2, "hij");
    g.setCars(3, "klmno");
    g.game.layout.layoutName = "KORVA";
    zimbrook::loadLayoutRows(g.game.files, g.game.layout);
    zimbrook::loadSwitchFiles(g.game.files, g.game.layout);
    zimbrook::resetGame(g.game.console, g.game.play, g.game.movers, g.game.roster);
    zimbrook::setPlayStartValues(g.game.console, g.game.play);
    g.game.play.moveDelay = 0;
    g.game.play.randomSteering = true;
    g.show();
    zimbrook::lineUpCars(g.game.movers, g.game.roster, 1);
    zimbrook::placeTrain(g.game, g.game.movers, g.game.roster, 1);
    const auto [ballRow, ballCol] = longestOpenRun(g.game);
    runSteps(state, g, true, ballRow, ballCol, [&g] {
        zimbrook::lineUpCars(g.game.movers, g.game.roster, 1);
        zimbrook::placeTrain(g.game, g.game.movers, g.game.roster, 1);
    });
}
BENCHMARK(BM_EngineStepsKorva);

// A loop round the layout with corners and bridges; the trains chase each other round it
// and the ball flies over the open ground inside.
void BM_EngineStepsLoop(benchmark::State& state) {
    EngineGame g;
    zimbrook::Layout& layout = g.game.layout;
    for (int c = 3; c <= 77; ++c) {
        layout.setCode(2, c, c % 10 == 0 ? 19 : 205);
        layout.setCode(22, c, c % 10 == 5 ? 19 : 205);
    }
    for (int r = 3; r <= 21; ++r) {
        layout.setCode(r, 2, r % 7 == 0 ? 61 : 186);
        layout.setCode(r, 78, r % 7 == 3 ? 61 : 186);
    }
    layout.setCode(2, 2, 201);
    layout.setCode(2, 78, 187);
    layout.setCode(22, 78, 188);
    layout.setCode(22, 2, 200);
    const auto start = [&g] {
        g.show();
        g.game.play.moveDelay = 0;  // the fixture keeps play's pace; this figure has none
        g.placeAt(1, 2, 12, zimbrook::Heading::east);
        g.placeAt(2, 2, 74, zimbrook::Heading::east);
        g.placeAt(3, 22, 40, zimbrook::Heading::west);
        g.game.play.trainsInPlay = 3;
    };
    start();
    runSteps(state, g, false, 12, 10, start);
}
BENCHMARK(BM_EngineStepsLoop);

}  // namespace

BENCHMARK_MAIN();
