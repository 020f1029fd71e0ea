// Bad layouts in motion: every cell code at random, switch files that do not match, trains of
// 0 to 7 cars. Play must go on without an out-of-range error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "engine_fixture.h"
#include "play/play_loop.h"

namespace zimbrook::testing {
namespace {

constexpr std::uint8_t arrows[] = {scan::up, scan::down, scan::left, scan::right};

constexpr std::uint8_t vocabulary[] = {
    250, 250, 250, 205, 205, 186, 186, 47,  92, 201, 187, 188, 200, 206, 19,  61, 60, 62,  65, 86,
    185, 204, 202, 203, 198, 181, 210, 208, 35, 42,  79,  64,  88,  37,  192, 0,  32, 255, 1,  127};

void storm(unsigned seed, int steps) {
    std::mt19937 rng(seed);
    EngineGame g;
    Game& game = g.game;
    for (int r = 1; r <= layoutRowCount; ++r)
        for (int c = 1; c <= layoutColCount; ++c) {
            game.layout.setCode(r, c, vocabulary[rng() % std::size(vocabulary)]);
            game.layout.switchGrid[c][r] = rng() % 3 == 0 ? static_cast<int>(rng() % 201) : 0;
        }
    for (int n = 0; n <= maxSwitches; ++n)
        for (int b = 1; b <= 2; ++b)
            game.layout.switchTable[b][n] =
                Heading::fromNumber(std::abs(static_cast<int>(rng() % 23) - 11));
    const char* consists[] = {"", "a", "abc", "abcdefg"};
    for (int t = 1; t <= 3; ++t) g.setCars(t, consists[rng() % 4]);
    resetGame(game.console, game.play, game.movers, game.roster);
    game.play.moveDelay = 0;
    game.play.indicatorHidden = rng() % 2 == 1;
    game.play.randomSteering = true;
    for (int k = 0; k < 4 * steps; ++k)
        g.random.values.push_back(std::uniform_real_distribution<>(0, 1)(rng));
    g.show();
    lineUpCars(game.movers, game.roster, 1);

    // The player's keys go through the key poll; "Z" is no play key and stands ready for the
    // key wait after a crash.
    for (int k = 0; k < steps; ++k) {
        if (k % 60 == 59) g.display.type(k % 120 == 59 ? "2" : "3");
        if (k % 97 == 0) g.display.type(" ");
        if (k % 13 == 0) g.display.type("R");
        if (k % 7 == 0) g.display.type(key(arrows[rng() % 4]));
        if (!pollPlayKeys(game)) break;
        g.display.type("Z");
        playStep(game);
    }
}

TEST(Storm, RandomLayoutsAndSwitchDataNeverRaiseAnError) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        try {
            storm(seed, 4000);
        } catch (const GameError& e) {
            ADD_FAILURE() << "seed " << seed << ": error " << e.number();
        }
    }
}

}  // namespace
}  // namespace zimbrook::testing
