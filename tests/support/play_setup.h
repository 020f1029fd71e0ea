// Consists and colours for a game about to play, shared by the play and engine tests and the
// benchmarks (which have no test framework).
#pragma once

#include <string>

#include "game.h"

namespace zimbrook::testing {

// Gives train t the cars of consist (one character each).
inline void setConsist(Game& game, int t, const std::string& consist) {
    Roster& roster = game.roster;
    const auto ti = static_cast<std::size_t>(t);
    roster.trainConsist[ti] = consist;
    roster.trainCarCount[ti] = static_cast<int>(consist.size());
    for (int k = 1; k <= maxCars; ++k)
        roster.trainCars[ti][static_cast<std::size_t>(k)] =
            k <= static_cast<int>(consist.size())
                ? consist.substr(static_cast<std::size_t>(k - 1), 1)
                : "";
}

// Colours every test can tell apart: track 15 on 1, highlight 1 on 14 (shown on 6), trains
// A 14 on 0, B 10 on 0, C 13 on 0.
inline void setPlayColours(Game& game) {
    Settings& s = game.settings;
    s.trackColour = 15;
    s.backgroundColour = 1;
    s.highlightForeground = 1;
    s.highlightBackground = 14;
    s.effectBackground = 2;
    s.monitorType = MonitorType::colour;
    const int fg[] = {0, 14, 10, 13, 15};
    for (int e = 1; e <= 4; ++e) {
        s.colourTable[1][static_cast<std::size_t>(e)] = fg[e];
        s.colourTable[2][static_cast<std::size_t>(e)] = 0;
    }
}

}  // namespace zimbrook::testing
