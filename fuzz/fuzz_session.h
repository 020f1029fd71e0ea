// A fuzz run: the default data set with one file replaced by the fuzzer's bytes, then the
// real program on the headless back end: start-up, the menu, play on KORVA for a few hundred
// steps with trains launched and a ball thrown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/game_error.h"
#include "shell/shell.h"
#include "support/test_game.h"

namespace zimbrook::fuzzing {

inline void runSession(const std::string& fileName, const std::uint8_t* data, std::size_t size) {
    testing::TestGame t;
    t.copyDefaultData();
    t.dir.write(fileName, std::string_view(reinterpret_cast<const char*>(data), size));
    // Seed the chance from the input too, so switch draws vary between runs.
    for (std::size_t i = 0; i < size && i < 16; ++i) t.random.values.push_back(data[i] / 256.0);
    t.game.play.moveDelay = 0;
    // P, the layout name, then play keys: launch B and C, throw the ball, steer, speed up.
    t.display.type("PKORVA\r23 " + key(scan::up) + "F" + key(scan::f3) + key(scan::f3) + key(scan::f3) +
                   key(scan::f3) + key(scan::right) + " R");
    t.display.pollBudget = 300;
    try {
        runGame(t.game);
    } catch (const ScriptEnded&) {
        // The scripted player stopped typing: the session is over.
    }
}

}  // namespace zimbrook::fuzzing
