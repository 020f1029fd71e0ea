// Colour set-up: the menu, the picker's keys and list, and the saved colour file.
#include "colours/colour_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files/files.h"
#include "platform/game_error.h"
#include "support/test_game.h"

namespace zimbrook {
namespace {

using testing::TestGame;

// A headless game with a known colour set, so every expected colour in the tests below can be
// traced back to these values. The table's fourth entry repeats the track colour on the background
// colour, and the first three are the pairs of trains A, B and C.
struct ColourGame : TestGame {
    ColourGame() {
        auto& s = game.settings;
        s.trackColour = 15;
        s.backgroundColour = 1;
        const ColourPair pairs[5] = {{0, 0}, {14, 4}, {10, 2}, {12, 0}, {15, 1}};
        // The loop starts at 1 because the table is used by entry number; pairs[0] only keeps the
        // two indexes equal.
        for (int e = 1; e <= 4; ++e) {
            s.colourTable[e] = pairs[e];
        }
    }
    const Cell& cell(int r, int c) const { return console.cellAt(r, c); }
    // Types keys, then runs the picker on the given colour of colourTable.
    int pick(const std::string& keys, int start, int entry, ColourPart part) {
        // The keys are queued before the call because the picker does not return until it reads a
        // leaving key. A script without one runs out while the picker waits and throws
        // ScriptEnded, which tests use to look at the screen as it stands.
        display.type(keys);
        // 219 is the solid block drawn as the swatch, and start is what comes back when no key
        // picks a colour.
        return colourPicker(console, game.settings, "      Select Train B Color", 219, start, entry,
                            part);
    }
};

// Runs one key per fresh game and checks the returned colour and the stored one together, so a
// pick that is returned but not stored fails.
TEST(ColourPicker, KeysToColours) {
    struct Case {
        MonitorType monitorType;
        std::string key;
        int picked;  // start is 5
    };
    using enum MonitorType;
    // Digits 1 to 9 pick colours 0 to 8 and letters A to G pick 9 to 15, so "9" gives 8 and "A"
    // gives 9. The characters ':' and '@' sit just after '9' and just before 'A', and '0' and 'H'
    // just outside the ranges; all four leave 5. A monochrome monitor takes "1" and "G" but not
    // the colours between, while an unanswered one still takes "A", "8" and "F".
    const Case cases[] = {
        {colour, "1", 0},     {colour, "9", 8},      {colour, "A", 9},     {colour, "a", 9},
        {colour, "G", 15},    {colour, "g", 15},     {colour, ":", 5},     {colour, "@", 5},
        {colour, "0", 5},     {colour, "H", 5},      {colour, " ", 5},     {colour, "\0H", 5},
        {monochrome, "1", 0}, {monochrome, "G", 15}, {monochrome, "2", 5}, {monochrome, "A", 5},
        {monochrome, "9", 5}, {unanswered, "A", 9},  {unanswered, "8", 7}, {unanswered, "F", 14},
        {unanswered, ";", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("monitor " + std::to_string(static_cast<int>(c.monitorType)) + " key " +
                     c.key);
        ColourGame t;
        t.game.settings.monitorType = c.monitorType;
        // Matches the start value, so an ignored key must leave 5 in the table as well as return
        // it.
        t.game.settings.colourTable[2].fg = 5;
        EXPECT_EQ(t.pick(c.key + "q", 5, 2, ColourPart::foreground), c.picked);
        EXPECT_EQ(t.game.settings.colourTable[2].fg, c.picked) << "every pick is stored";
        EXPECT_EQ(t.game.settings.colourTable[2].bg, 2) << "the other half is untouched";
    }
}

TEST(ColourPicker, LastPickWinsAndLeavingKeys) {
    for (const char* leave : {"q", "Q", "\x1b", "\r"}) {
        ColourGame t;
        t.game.settings.monitorType = MonitorType::colour;
        // "3" picks 2 and "B" then picks 10, so the result is 10 whichever of the four keys
        // leaves: q, Q, Escape or Enter.
        EXPECT_EQ(t.pick(std::string("3B") + leave, 5, 2, ColourPart::background), 10) << leave;
        EXPECT_EQ(t.game.settings.colourTable[2].bg, 10);
    }
}

TEST(ColourPicker, FullListOnAColourMonitor) {
    ColourGame t;
    t.game.settings.monitorType = MonitorType::colour;
    // No leaving key follows "A", so the exception leaves the screen exactly as it was redrawn
    // after the pick.
    EXPECT_THROW(t.pick("A", 10, 2, ColourPart::foreground), ScriptEnded);
    // "A" for train B: the heading previews 9 on the train's background at once.
    EXPECT_EQ(t.row(2, 15, 45), "      Select Train B Color     ");
    EXPECT_EQ(t.cell(2, 15).fg, 9);
    EXPECT_EQ(t.cell(2, 15).bg, 2);
    EXPECT_EQ(t.cell(2, 14).fg, 15) << "the heading starts at column 15";
    // The text is 38 cells wide from column 15, so the swatch fills columns 53 to 57 and 23 spaces
    // complete the row to column 80.
    EXPECT_EQ(t.row(4, 15), "This Is The Current Selected Color:   █████" + std::string(23, ' '));
    EXPECT_EQ(t.cell(4, 53).fg, 9);
    EXPECT_EQ(t.cell(4, 53).bg, 0);
    // Row 6 + n pairs colour n on the left with n + 8 on the right: row 6 shows 0 and 8, row 11
    // shows 5 and 13, row 13 shows 7 and 15.
    EXPECT_EQ(t.row(6, 15, 56), "1.  Black   ██   9.      Gray        █████");
    EXPECT_EQ(t.row(13, 15, 56), "8.  White   ██   G.      Brt. White  █████");
    EXPECT_EQ(t.row(11, 15, 56), "6.  Magenta ██   E.      Lt. Magenta █████");
    EXPECT_EQ(t.row(15, 15, 42), "Q  Or ESC  To Quit This Menu");
    EXPECT_EQ(t.row(14), std::string(80, ' '));
    EXPECT_EQ(t.row(17, 15, 27), "What Color?  ");

    struct Colours {
        int row, col, fg, bg;
    };
    // A cell keeps only the low three bits of its background, hence 15 & 7 = 7 here. The names of
    // black and blue are written in 15 with the colour behind them, the other names listed here in
    // the colour itself.
    const Colours colours[] = {
        {6, 15, 15, 1},   // key text in the normal colours
        {6, 19, 15, 0},   // "Black" name
        {6, 27, 0, 7},    // black swatch on white (15 shown as 7)
        {6, 36, 8, 7},    // "Gray" name 8 on 15
        {6, 52, 8, 0},    // gray swatch
        {7, 19, 15, 1},   // "Blue" name 15 on 1
        {7, 52, 9, 0},    // light blue swatch
        {13, 19, 7, 0},   // "White" name
        {13, 36, 15, 0},  // "Brt. White" name
    };
    for (const Colours& c : colours) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " col " + std::to_string(c.col));
        EXPECT_EQ(t.cell(c.row, c.col).fg, c.fg);
        EXPECT_EQ(t.cell(c.row, c.col).bg, c.bg);
    }
    // The 13-cell prompt occupies columns 15 to 27, so typing waits at column 28.
    const Cursor& cursor = t.console.screen().cursor;
    EXPECT_EQ(cursor.row, 17);
    EXPECT_EQ(cursor.col, 28);
    EXPECT_EQ(cursor.shape, CursorShape::line);
    EXPECT_TRUE(cursor.visible);
}

TEST(ColourPicker, ShortRowOtherwise) {
    // Both monitor types get a single row with colours 0 and 15, and the quit line moves up from
    // row 15 to row 8. For the unanswered type this limits the list only, not the keys accepted.
    for (const MonitorType type : {MonitorType::unanswered, MonitorType::monochrome}) {
        SCOPED_TRACE(static_cast<int>(type));
        ColourGame t;
        t.game.settings.monitorType = type;
        // Even an empty script shows the full screen, because the picker draws before it reads its
        // first key.
        EXPECT_THROW(t.pick("", 10, 2, ColourPart::foreground), ScriptEnded);
        EXPECT_EQ(t.row(6, 15, 56), "1.  Black   ██   G.      Brt. White  █████");
        EXPECT_EQ(t.row(7), std::string(80, ' '));
        EXPECT_EQ(t.row(8, 15, 42), "Q  Or ESC  To Quit This Menu");
        EXPECT_EQ(t.row(13), std::string(80, ' '));
    }
}

TEST(ColourPicker, TrackPickerUsesTheJunctionSwatch) {
    ColourGame t;
    t.game.settings.monitorType = MonitorType::colour;
    t.display.type("q");
    // Code 202 replaces the solid block, and it must reach both the current-colour swatch and the
    // list. Entry 4's foreground is the track colour.
    colourPicker(t.console, t.game.settings, "      Select Track Color", 202, 15, 4,
                 ColourPart::foreground);
    EXPECT_EQ(t.cell(4, 53).code, 202);
    EXPECT_EQ(t.cell(6, 27).code, 202);
}

TEST(ColourMenu, ItemsAndSwatches) {
    ColourGame t;
    // Neither key is a menu choice, so both are ignored and the menu is still waiting when the
    // script ends.
    t.display.type("x0");
    EXPECT_THROW(colourMenu(t.game), ScriptEnded);
    EXPECT_EQ(t.row(1), std::string(80, ' '));
    const char* items[] = {"1.  Set Track Color       ", "2.  Set Background Color  ",
                           "3.  Set Train A Color     ", "4.  Set A Background      ",
                           "5.  Set Train B Color     ", "6.  Set B Background      ",
                           "7.  Set Train C Color     ", "8.  Set C Background      "};
    // Swatch colours (foreground on background) per item.
    const int swatch[8][2] = {{15, 0}, {1, 0},  {14, 4}, {4, 14},
                              {10, 2}, {2, 10}, {12, 0}, {0, 12}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(items[i]);
        // Each label is padded to 26 cells, columns 15 to 40, which puts the six-cell swatch in
        // columns 41 to 46.
        EXPECT_EQ(t.row(i + 2, 15, 46), std::string(items[i]) + "██████");
        EXPECT_EQ(t.cell(i + 2, 40).fg, 15);
        EXPECT_EQ(t.cell(i + 2, 41).fg, swatch[i][0]);
        EXPECT_EQ(t.cell(i + 2, 46).bg, swatch[i][1] & 7);
    }
    EXPECT_EQ(t.row(11, 15, 49), "Q Or ESCAPE  Quit Color Menu       ");
    EXPECT_EQ(t.console.screen().cursor.row, 12);
    EXPECT_EQ(t.console.screen().cursor.col, 15);
    EXPECT_EQ(t.console.screen().cursor.shape, CursorShape::line);
}

// The bytes of one saved pair, foreground first; each integer packs to two bytes, so a pair takes
// four.
std::string record(int fg, int bg) {
    return packInt(fg) + packInt(bg);
}

TEST(ColourMenu, PicksChangeTheSettingsAndLeavingSaves) {
    struct Case {
        const char* label;
        std::string keys;
        int track, background, aFg, aBg, bFg, cBg;
    };
    // Menu and picker read from the same key queue, so a digit's meaning depends on which is open.
    // In "31q4Gqq", 3 opens train A's colour, 1 picks 0, q returns to the menu, 4 opens its
    // background, G picks 15, q returns and the last q leaves.
    const Case cases[] = {
        {"leave at once", "q", 15, 1, 14, 4, 10, 0},
        {"9 leaves like Q", "9", 15, 1, 14, 4, 10, 0},
        {"track colour", "1Cq\x1b", 11, 1, 14, 4, 10, 0},
        {"background", "2Eq\r", 15, 13, 14, 4, 10, 0},
        {"train A pair", "31q4Gqq", 15, 1, 0, 15, 10, 0},
        {"train B colour", "5aqQ", 15, 1, 14, 4, 9, 0},
        {"train C background", "82qq", 15, 1, 14, 4, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ColourGame t;
        t.game.settings.monitorType = MonitorType::colour;
        t.display.type(c.keys);
        colourMenu(t.game);
        const Settings& s = t.game.settings;
        EXPECT_EQ(s.trackColour, c.track);
        EXPECT_EQ(s.backgroundColour, c.background);
        // Entry 4 must follow the two separate settings, whichever of them was changed.
        EXPECT_EQ(s.colourTable[4].fg, c.track);
        EXPECT_EQ(s.colourTable[4].bg, c.background);
        // The file holds trains A, B and C, then track on background. No case changes train B's
        // background or train C's colour, so 2 and 12 are constant.
        EXPECT_EQ(t.dir.read("KORVACLR"), record(c.aFg, c.aBg) + record(c.bFg, 2) +
                                              record(12, c.cBg) + record(c.track, c.background));
        EXPECT_FALSE(t.files.isOpen(1));
    }
}

TEST(ColourMenu, RedrawnInTheNewTrackColour) {
    ColourGame t;
    t.game.settings.monitorType = MonitorType::colour;
    // The q leaves the picker only; the menu draws itself again and then runs out of keys.
    t.display.type("1Bq");
    EXPECT_THROW(colourMenu(t.game), ScriptEnded);
    EXPECT_EQ(t.cell(2, 15).fg, 10);
    EXPECT_EQ(t.cell(2, 41).fg, 10);
}

TEST(SaveColours, RecordsOverAnOldFileAndEqualPairsKept) {
    ColourGame t;
    // An old file longer than the 16 bytes of four records shows whether saving overwrites in
    // place or truncates.
    t.dir.write("KORVACLR", std::string(40, '\x7f'));
    auto& s = t.game.settings;
    // Values outside 0 to 15, one of them negative, must be written unchanged rather than clamped.
    s.colourTable[3] = {-2, 300};
    // Entry 4 still holds 15 on 1 here, so the last record of 1 and 1 shows that these two
    // settings decide what is saved.
    s.trackColour = 1;
    s.backgroundColour = 1;
    saveColours(t.files, t.game.settings);
    const std::string bytes = t.dir.read("KORVACLR");
    EXPECT_EQ(bytes.substr(0, 16), record(14, 4) + record(10, 2) + record(-2, 300) + record(1, 1));
    EXPECT_EQ(bytes.substr(16), std::string(24, '\x7f')) << "later bytes are left alone";
}

TEST(SaveColours, UnwritableFileGoesToTheTrapWithSettingsKept) {
    ColourGame t;
    // A directory with the file's name makes the file impossible to open for writing.
    std::filesystem::create_directory(t.dir.path() / "KORVACLR");
    t.game.settings.trackColour = 3;
    try {
        saveColours(t.files, t.game.settings);
        FAIL();
    } catch (const GameError& e) {
        EXPECT_NE(e.number(), 0);
    }
    EXPECT_EQ(t.game.settings.trackColour, 3);
}

}  // namespace
}  // namespace zimbrook
