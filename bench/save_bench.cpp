// The cost of F10's save: a small layout charted and its four files replaced as one set
// (temporary files, syncs, journal), against the same four files replaced one by one.
#include <benchmark/benchmark.h>

#include "layouts/charting.h"
#include "layouts/layout_file.h"
#include "layouts/layout_fixture.h"
#include "platform/files/files.h"

namespace {

using zimbrook::testing::TestGame;

// A loop with two switches, drawn on screen as the editor leaves it for F10.
void drawFixture(TestGame& t) {
    zimbrook::testing::showPicture(t, {
                                          "╔═════<═════╗",
                                          "║           ║",
                                          "╚═════>═════╝",
                                      });
    t.game.layout.layoutName = "BENCH";
}

void save(TestGame& t, bool asOneSet) {
    zimbrook::Game& game = t.game;
    if (asOneSet) {
        zimbrook::SaveSet set(game.files);
        zimbrook::chartSwitches(game.console, game.files, game.settings, game.layout, game.editor);
        zimbrook::saveLayout(game.files, game.layout);
        set.commit();
    } else {
        zimbrook::chartSwitches(game.console, game.files, game.settings, game.layout, game.editor);
        zimbrook::saveLayout(game.files, game.layout);
    }
}

void BM_SaveFourFilesAsOneSet(benchmark::State& state) {
    TestGame t;
    drawFixture(t);
    for (auto _ : state) save(t, true);
}
BENCHMARK(BM_SaveFourFilesAsOneSet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveFourFilesOneByOne(benchmark::State& state) {
    TestGame t;
    drawFixture(t);
    for (auto _ : state) save(t, false);
}
BENCHMARK(BM_SaveFourFilesOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
