// A game ready to play on a fixture layout: trains with cars, distinct colours, reset done.
#pragma once

#include <string>
#include <vector>

#include "engine/train_body.h"
#include "game.h"
#include "play/game_reset.h"
#include "play/play_loop.h"
#include "support/play_setup.h"
#include "support/test_game.h"

namespace zimbrook::testing {

// A play run as startPlay begins it, on the given layout picture: consists for A, B and C,
// the reset, the play start values (the start pace, the indicator and the key line shown),
// train A lined up and the play screen drawn; the play directory holds nothing. A test
// switches off only what it must.
struct PlayGame : TestGame {
    explicit PlayGame(const std::vector<std::string>& picture = {}, const std::string& a = "abc",
                      const std::string& b = "de", const std::string& c = "fgh") {
        // A draw that turns no train in L mode (a draw of 0 is one the game never takes).
        random.last = 0.5;
        setPlayColours(game);
        setConsist(game, 1, a);
        setConsist(game, 2, b);
        setConsist(game, 3, c);
        if (!picture.empty()) setLayoutPicture(game.layout, picture);
        resetGame(game.console, game.play, game.movers, game.roster);
        setPlayStartValues(game.console, game.play);
        lineUpCars(game.movers, game.roster, 1);
        drawPlayScreen(game.console, game.settings, game.layout, game.play, game.movers);
    }
    TrainState& mover(int i) { return game.movers[i]; }
    PlayState& play() { return game.play; }

    // n steps as the play loop makes them, with no key between them.
    void steps(int n) {
        for (int i = 0; i < n; ++i) playStep(game);
    }
    // Steps with no key between them up to and including the first that ends so; whether
    // one did within most steps.
    bool stepsUntil(StepEnd end, int most = 200) {
        for (int i = 1; i <= most; ++i)
            if (playStep(game) == end) return true;
        return false;
    }
    // The player types keys between two steps: the loop's key poll reads them.
    bool press(const std::string& keys) {
        display.type(keys);
        return pollPlayKeys(game);
    }
    // Where glyph (UTF-8) stands on row r, drawn in foreground fg if one is given: its first
    // column, or 0.
    int columnOf(int r, const std::string& glyph, int fg = -1) const {
        for (int c = 1; c <= 80; ++c)
            if (row(r, c, c) == glyph && (fg < 0 || console.cellAt(r, c).fg == fg)) return c;
        return 0;
    }
    // The frequencies sounded since the last call.
    std::vector<double> newTones() {
        std::vector<double> out;
        for (std::size_t i = tonesSeen; i < speaker.tones.size(); ++i)
            out.push_back(speaker.tones[i].freq);
        tonesSeen = speaker.tones.size();
        return out;
    }
    std::size_t tonesSeen = 0;
};

// A straight track across the whole of row r (79 columns), a loop for a train heading east.
inline std::vector<std::string> straightRow(int r = 1) {
    std::vector<std::string> picture(static_cast<std::size_t>(r));
    for (int c = 1; c <= 79; ++c) picture.back() += "═";
    return picture;
}

}  // namespace zimbrook::testing
