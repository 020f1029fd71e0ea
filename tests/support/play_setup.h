// Consists and colours for a game about to play, shared by the play and engine tests and the
// benchmarks (which have no test framework).
#pragma once

#include <string>

#include "engine/train_state.h"
#include "game.h"
#include "layouts/cells.h"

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
        s.colourTable[e] = {fg[e], 0};
    }
}

// Puts train t on the layout with its head at (r, c), heading h, its cars straight behind, as
// if it had run there: trail codes, published head cell and the drawing; counts it in play.
inline void placeTrainAt(Game& game, int t, int r, int c, Heading h) {
    // A train across an edge: its cars continue on the other side.
    const auto wrapped = [](int v, int size) { return v < 1 ? v + size : v > size ? v - size : v; };
    TrainState& m = game.movers[t];
    m.headRow = m.nextRow = r;
    m.headCol = m.nextCol = c;
    m.heading = h;
    m.headCellRow = r;
    m.headCellCol = c;
    m.launched = true;
    m.nextCellCode = game.layout.code(r, c);
    m.trailCodes[1] = m.nextCellCode;
    m.locoGlyph.assign(1, static_cast<char>(locoGlyphCode(h)));
    const int cars = game.roster.carCount(t);
    for (int k = 1; k <= cars; ++k) {
        CarCell& car = game.movers.slot(firstSlot(t) + k - 1);
        car = {wrapped(r - k * rowChange(h), layoutRowCount),
               wrapped(c - k * colChange(h), layoutColCount), h};
        m.trailCodes[k + 1] = game.layout.code(car.row, car.col);
    }
    if (t <= 3) {
        game.trainColours(t);
        game.console.locate(r, c);
        game.console.print(m.locoGlyph);
        for (int k = 1; k <= cars; ++k) {
            const CarCell& car = game.movers.slot(firstSlot(t) + k - 1);
            game.console.locate(car.row, car.col);
            game.console.print(game.roster.trainCars[t][k]);
        }
        game.normalColours();
    }
    if (game.play.trainsInPlay < t && t <= 3) game.play.trainsInPlay = t;
}

}  // namespace zimbrook::testing
