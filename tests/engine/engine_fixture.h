// A headless game with three short trains, for the engine and collision tests.
#pragma once

#include <string>
#include <vector>

#include "engine/motion_step.h"
#include "engine/train_body.h"
#include "layouts/cells.h"
#include "play/collision.h"
#include "play/game_reset.h"
#include "support/compass.h"
#include "support/play_setup.h"
#include "support/test_game.h"

namespace zimbrook::testing {

inline constexpr int trackFg = 15, trackBg = 1;

struct EngineGame : TestGame {
    EngineGame() {
        Settings& s = game.settings;
        s.trackColour = trackFg;
        s.backgroundColour = trackBg;
        const int fg[] = {0, 14, 10, 13};
        const int bg[] = {0, 4, 2, 5};
        for (int t = 1; t <= 3; ++t) {
            s.colourTable[t] = {fg[t], bg[t]};
        }
        setCars(1, "abc");
        setCars(2, "def");
        setCars(3, "ghi");
        resetGame(game.console, game.play, game.movers, game.roster);
    }

    // Train t's consist, one glyph per car (0 to 7 cars), as play's tests give it.
    void setCars(int t, const std::string& glyphs) { setConsist(game, t, glyphs); }

    void picture(const std::vector<std::string>& rows, int firstRow = 1, int firstCol = 1) {
        setLayoutPicture(game.layout, rows, firstRow, firstCol);
        show();
    }

    // The whole layout on the screen in the normal colours, as play draws it.
    void show() {
        game.normalColours();
        for (int r = 1; r <= layoutRowCount; ++r) {
            console.locate(r, 1);
            console.print(game.layout.layoutRows[r]);
        }
    }

    // The ball in flight at (r, c), heading h, with age steps behind it.
    TrainState& flyingBall(int r, int c, Heading h, int age) {
        TrainState& ball = game.movers[ballMover];
        ball.headRow = r;
        ball.headCol = c;
        ball.heading = h;
        ball.locoGlyph = std::string(1, char(15));
        game.play.ballInFlight = true;
        game.play.ballAge = age;
        return ball;
    }

    // Train t with its head at (r, c), heading h, its cars straight behind (placeTrainAt).
    void placeAt(int t, int r, int c, Heading h) { placeTrainAt(game, t, r, c, h); }

    // One step of mover i as the play loop makes it: look-ahead, then the step; what the
    // step ended in.
    StepResult step(int i) {
        game.play.currentMover = i;
        return stepTrain(game, lookAhead(game));
    }
    void steps(int i, int n) {
        for (int k = 0; k < n; ++k) step(i);
    }

    const Cell& cell(int r, int c) const { return console.cellAt(r, c); }
    int shown(int r, int c) const { return console.cellAt(r, c).code; }
    bool inTrainColours(int r, int c, int t) const {
        const Cell& x = cell(r, c);
        return x.fg == game.settings.trainForeground(t) && x.bg == game.settings.trainBackground(t);
    }
    bool reversed(int r, int c) const {
        const Cell& x = cell(r, c);
        return x.fg == trackBg && x.bg == (trackFg & 7);
    }
    TrainState& mover(int i) { return game.movers[i]; }
    const CarCell& car(int t, int k) const { return game.movers.slot(firstSlot(t) + k - 1); }
    std::vector<double> freqs() const {
        std::vector<double> out;
        for (const auto& tone : speaker.tones) out.push_back(tone.freq);
        return out;
    }
};

// CP437 code of a one-glyph UTF-8 string.
inline int cp(const char* glyph) {
    return static_cast<unsigned char>(toCp437(glyph)[0]);
}

}  // namespace zimbrook::testing
