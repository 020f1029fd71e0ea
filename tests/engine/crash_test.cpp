// The crash explosion: the diamonds cell by cell, edge clipping, colours, and the end of game.
#include "engine/crash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "layouts/key_line_fixture.h"
#include "play/play_fixture.h"
#include "support/filming_display.h"

namespace zimbrook {
namespace {

// Each diamond can be read from its own frame, shown at the pause after it.
struct CrashRig : testing::FilmedConsole {
    Game game{console, files};

    // Plays the whole crash, from a freshly reset game to the end of game, so a test only reads
    // what was recorded. The frames keep the pictures from during the explosion; the console and
    // game show the state after the following reset.
    CrashRig(int row, int col, MonitorType monitorType = MonitorType::colour) {
        testing::setPlayColours(game);
        game.settings.monitorType = monitorType;
        testing::setConsist(game, 1, "abc");
        resetGame(game.console, game.play, game.movers, game.roster);
        setPlayStartValues(game.console, game.play);
        crashExplosion(console, game.settings, row, col);
        endGame(game);
    }
    // Frames 0-7 follow diamonds 1-8; frame 8 is the key wait after diamond 9.
    const Screen& afterDiamond(int d) const {
        // Diamonds count from 1 and frames from 0; at() throws if a frame was not recorded.
        return display.frames.at(static_cast<std::size_t>(d - 1));
    }
};

// The 0 at the front lets glyphs[d] be the glyph of diamond d.
constexpr std::uint8_t glyphs[] = {0, 219, 178, 177, 176, 254, 15, '*', '+', 248};

// Cells of one diamond as (row, first column, count) runs, read from its frame.
using CellRun = std::tuple<int, int, int>;
// Scans the screen row by row and joins neighbouring cells with the glyph into one run, so the
// result is ordered by row and then by column.
std::vector<CellRun> runsOf(const Screen& s, std::uint8_t glyph) {
    std::vector<CellRun> runs;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            if (s.at(r, c).code != glyph) continue;
            int n = 0;
            while (c + n <= 80 && s.at(r, c + n).code == glyph) ++n;
            runs.emplace_back(r, c, n);
            // The loop's own increment then also skips the cell that ended the run, which was
            // already tested. A run at 38 to 40 puts c at 41 and the search resumes at 42.
            c += n;
        }
    return runs;
}

TEST(Explosion, DiamondsOneAndTwoAroundRowTwelveColumnForty) {
    CrashRig rig(12, 40);
    ASSERT_EQ(rig.display.frames.size(), 9u);
    // The rows widen by two cells, 3, 5, 7, and narrow again, reaching two rows above and below
    // the crash.
    EXPECT_EQ(
        runsOf(rig.afterDiamond(1), 219),
        (std::vector<CellRun>{{10, 38, 3}, {11, 37, 5}, {12, 36, 7}, {13, 37, 5}, {14, 38, 3}}));
    const auto two = runsOf(rig.afterDiamond(2), 178);
    ASSERT_FALSE(two.empty());
    EXPECT_EQ(std::get<0>(two.front()), 8);
    EXPECT_EQ(std::get<0>(two.back()), 16);
    // The second diamond's middle row is one unbroken run from column 32 to 46, so it has painted
    // over the first.
    EXPECT_NE(std::find(two.begin(), two.end(), CellRun{12, 32, 15}), two.end());
}

TEST(Explosion, NearTheTopLeftCornerRowsAreClipped) {
    CrashRig rig(2, 3);
    // The top row of the shape would be row 0 and is dropped. Row 2 still has all seven cells,
    // starting at column 1.
    EXPECT_EQ(runsOf(rig.afterDiamond(1), 219),
              (std::vector<CellRun>{{1, 1, 5}, {2, 1, 7}, {3, 1, 5}, {4, 2, 3}}));
    // The explosion writes nothing outside the layout rows: row 25 holds only the key line.
    for (const Screen& frame : rig.display.frames) {
        const std::string row25 = testing::codesOfRow(frame, 25);
        // Both contents are allowed because the key line appears only in some of the frames.
        EXPECT_TRUE(row25 == std::string(80, ' ') ||
                    row25 == testing::keyLineRow(crashKeyLineText(std::nullopt)))
            << row25;
    }
}

TEST(Explosion, DiamondNineReachesFromRowOneToRowTwentyThree) {
    CrashRig rig(12, 40);
    const auto nine = runsOf(rig.afterDiamond(9), 248);
    ASSERT_FALSE(nine.empty());
    EXPECT_EQ(std::get<0>(nine.front()), 1);
    EXPECT_EQ(std::get<0>(nine.back()), 23);
    // The middle row spans columns 4 to 76.
    EXPECT_NE(std::find(nine.begin(), nine.end(), CellRun{12, 4, 73}), nine.end());
}

TEST(Explosion, RightEdgeAndBottomEdgeClipWithoutLeavingTheScreen) {
    // Crash points in or near the corners and by the right edge. However much is cut off, some of
    // each diamond must remain visible.
    for (const auto& [row, col] :
         std::vector<std::pair<int, int>>{{23, 79}, {1, 1}, {23, 1}, {1, 79}, {12, 78}}) {
        CrashRig rig(row, col);
        ASSERT_EQ(rig.display.frames.size(), 9u) << row << "," << col;
        for (int d = 1; d <= 9; ++d)
            EXPECT_FALSE(runsOf(rig.afterDiamond(d), glyphs[d]).empty())
                << row << "," << col << " diamond " << d;
    }
}

TEST(Explosion, ColoursOnColourAndMonochromeMonitors) {
    // Indexed by diamond like glyphs, with an unused 0 in front.
    const int colours[] = {0, 4, 4, 12, 5, 13, 11, 14, 15, 7};
    for (const MonitorType monitor : {MonitorType::colour, MonitorType::monochrome}) {
        CrashRig rig(12, 40, monitor);
        for (int d = 1; d <= 9; ++d) {
            // Each diamond repaints the centre, so this cell shows the newest one.
            const Cell& centre = rig.afterDiamond(d).at(12, 40);
            EXPECT_EQ(centre.code, glyphs[d]);
            // Monochrome uses 0 on 15 for all nine, and the cell stores that background as 15 & 7
            // = 7.
            EXPECT_EQ(centre.fg, monitor == MonitorType::monochrome ? 0 : colours[d])
                << "diamond " << d;
            EXPECT_EQ(centre.bg, monitor == MonitorType::monochrome ? 15 & 7 : 2)
                << "diamond " << d;
        }
    }
}

TEST(Explosion, PausesShortenAndTheScoreShowsBeforeTheKey) {
    CrashRig rig(12, 40);
    // Eight pauses, each 0.01 seconds shorter than the one before, add up to 1.24. The ninth
    // diamond is followed by the wait for a key instead.
    EXPECT_NEAR(rig.clock.paused, 0.19 + 0.18 + 0.17 + 0.16 + 0.15 + 0.14 + 0.13 + 0.12, 1e-9);
    EXPECT_EQ(rowText(rig.afterDiamond(9), 24, 40, 53), " SCORE =     0");
    // Afterwards: score blanked, the play clock restarted, the game reset.
    EXPECT_EQ(rowText(rig.console.screen(), 24, 40, 69), std::string(30, ' '));
    // The start time equals the test clock's present time, so the next game begins with no time
    // elapsed.
    EXPECT_DOUBLE_EQ(rig.game.play.playStartTime, rig.clock.monotonic);
    EXPECT_EQ(rig.game.play.trainsInPlay, 1);
    // The reset train has its head at column 4, with room for its three cars behind it.
    EXPECT_EQ(rig.game.movers[1].headCol, 4);
    // Every row pair of every diamond rumbles: 250, 3000 and 100 Hz.
    ASSERT_GE(rig.speaker.tones.size(), 3u);
    EXPECT_EQ(rig.speaker.tones.size() % 3, 0u);
    EXPECT_EQ(rig.speaker.tones[0], (RecordingSpeaker::Tone{250, 0.3, ToneKind::crash}));
    EXPECT_EQ(rig.speaker.tones[1], (RecordingSpeaker::Tone{3000, 0.2, ToneKind::crash}));
    EXPECT_EQ(rig.speaker.tones[2], (RecordingSpeaker::Tone{100, 0.4, ToneKind::crash}));
}

}  // namespace
}  // namespace zimbrook
