// A game ready to play on a fixture layout: trains with cars, distinct colours, reset done.
#pragma once

#include <string>
#include <vector>

#include "engine/train_body.h"
#include "game.h"
#include "play/game_reset.h"
#include "support/test_game.h"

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

// A play start on the given layout picture: consists for A, B and C, reset, play start
// values, train A lined up; the play directory holds nothing.
struct PlayGame : TestGame {
    explicit PlayGame(const std::vector<std::string>& picture = {}, const std::string& a = "abc",
                      const std::string& b = "de", const std::string& c = "fgh") {
        setPlayColours(game);
        setConsist(game, 1, a);
        setConsist(game, 2, b);
        setConsist(game, 3, c);
        if (!picture.empty()) setLayoutPicture(game.layout, picture);
        resetGame(game.console, game.play, game.movers, game.roster);
        setPlayStartValues(game.console, game.play, game.movers);
        lineUpCars(game.movers, game.roster, 1);
    }
    TrainState& mover(int i) { return game.movers[i]; }
    PlayState& play() { return game.play; }
};

// Two trains meeting head to head on row 12, A selected and moving first.
inline void setUpHeadOn(PlayGame& t) {
    t.play().trainsInPlay = 2;
    TrainState& a = t.mover(1);
    a.headRow = 12, a.headCol = 40, a.heading = 1;
    a.headCellRow = 12, a.headCellCol = 40;
    TrainState& b = t.mover(2);
    b.launched = true;
    b.headRow = 12, b.headCol = 41, b.heading = 5;
    b.headCellRow = 12, b.headCellCol = 41;
    t.play().currentMover = 2;  // the rotation hands the first step to A
    t.play().bonusPoints = 30;
}

}  // namespace zimbrook::testing
