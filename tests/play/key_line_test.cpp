// The key line in play: the legend on row 25, D hiding and showing it with the indicator, and
// the crash's "any key" line.
#include "layouts/key_line.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_fixture.h"
#include "layouts/key_line_fixture.h"
#include "platform/keys/keys.h"
#include "play/controls.h"
#include "play/play_fixture.h"
#include "play/play_loop.h"

namespace zimbrook {
namespace {

using testing::codesOfRow;
using testing::keyLineRow;
using testing::PlayGame;
using testing::straightRow;

TEST(PlayKeyLine, ShownInTheNormalColoursBelowAnUnchangedPlayScreen) {
    PlayGame t({"═══════"});
    t.display.pollBudget = 0;
    EXPECT_THROW(playLoop(t.game), ScriptEnded);
    const Screen& shown = t.display.shown;
    EXPECT_EQ(codesOfRow(shown, 25), testing::startingPlayKeyLineRow());
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(shown.at(25, c).fg, 15) << c;
        EXPECT_EQ(shown.at(25, c).bg, 1) << c;
    }
    EXPECT_EQ(t.row(1, 1, 8), "·cba►══·") << "train A's first step, as without the line";
    EXPECT_EQ(t.row(24, 1, 6), " A    ") << "the indicator stays on row 24";
}

TEST(PlayKeyLine, DHidesAndShowsItWithTheIndicator) {
    PlayGame t({"═══════"});
    applyPlayKey(t.game, "D");
    EXPECT_EQ(t.row(25), std::string(80, ' '));
    EXPECT_EQ(t.console.cellAt(25, 40).bg, 1) << "blanked in the normal colours";
    applyPlayKey(t.game, "D");
    EXPECT_EQ(codesOfRow(t.console.screen(), 25), testing::startingPlayKeyLineRow());

    // Hidden, a fresh play screen keeps row 25 blank.
    applyPlayKey(t.game, "D");
    t.display.pollBudget = 0;
    EXPECT_THROW(playLoop(t.game), ScriptEnded);
    EXPECT_EQ(codesOfRow(t.display.shown, 25), std::string(80, ' '));
    EXPECT_EQ(t.row(24, 1, 8), std::string(8, ' ')) << "and so is the indicator";
}

// The legend follows the keys that change what it shows, between two steps, on the screen
// the player sees; B's steps are its own, and D hides the legend from them.
TEST(PlayKeyLine, ShowsThePaceAndTheSelectedTrainsSteps) {
    PlayGame t(straightRow());
    const auto shownLegend = [&t] { return codesOfRow(t.display.shown, 25); };
    struct Case {
        std::string keys;
        float pace;
        int steps;
    };
    const Case cases[] = {
        {"F", 0.2f, 2},
        {"FF" + key(scan::f4), 0.25f, 4},
        {key(scan::f3) + key(scan::f3) + "S", 0.15f, 3},
        {"2", 0.15f, 3},   // B launched, A still selected
        {"B", 0.15f, 1},   // B runs at its own one step a turn
        {"FA", 0.15f, 3},  // and A kept its three
        {"B", 0.15f, 2},
    };
    for (const Case& c : cases) {
        t.press(c.keys);
        t.steps(1);
        EXPECT_EQ(shownLegend(), keyLineRow(playKeyLineText(c.pace, c.steps))) << c.keys;
    }
    t.press("D" + key(scan::f4) + "F");
    t.steps(1);
    EXPECT_EQ(shownLegend(), std::string(80, ' ')) << "hidden, the keys do not draw it";
    t.press("D");
    t.steps(1);
    EXPECT_EQ(shownLegend(), keyLineRow(playKeyLineText(0.2f, 3))) << "shown again as it is now";
}

TEST(PlayKeyLine, AfterACrashItSaysAnyKeyStartsANewGame) {
    // Train A's eighth step runs into the crash cell.
    const std::vector<std::string> crashAhead = {"═══════════X═══"};
    struct Case {
        const char* keys;
        std::string whileWaiting;
    };
    for (const Case& c :
         {Case{"", keyLineRow(crashKeyLineText(std::nullopt))}, Case{"D", std::string(80, ' ')}}) {
        PlayGame t(crashAhead);
        t.press(c.keys);
        EXPECT_THROW(t.steps(8), ScriptEnded);  // no key for the crash wait
        EXPECT_EQ(codesOfRow(t.display.shown, 25), c.whileWaiting) << c.keys;
        EXPECT_EQ(t.row(24, 40, 53), " SCORE =     0") << "the score as before";
    }

    PlayGame t(crashAhead);
    t.steps(7);
    t.display.type("k");
    t.display.pollBudget = 0;
    EXPECT_THROW(playLoop(t.game), ScriptEnded);
    EXPECT_EQ(codesOfRow(t.display.shown, 25), testing::startingPlayKeyLineRow())
        << "the new game's";
}

}  // namespace
}  // namespace zimbrook
