// Charting from the screen into the switch and route files, and loading them back.
#include "layouts/charting.h"

#include <gtest/gtest.h>

#include <string>

#include "layouts/layout_fixture.h"
#include "platform/headless/headless.h"

namespace zimbrook::testing {
namespace {

// The layout name decides the file names, so the charting calls in these tests read and write
// T.SW1, T.SW2 and T.RT in the test's own directory.
class Charting : public ::testing::Test {
  protected:
    void SetUp() override { t.game.layout.layoutName = "T"; }
    std::string file(const char* ext) const { return t.dir.read(std::string("T") + ext); }
    TestGame t;
};

TEST_F(Charting, WritesAllThreeFilesNumberingBottomRowFirst) {
    // Two switches on row 23 (columns 5 and 70) and one on row 1 (column 3).
    showPicture(t, {"··A"});
    t.game.layout.setCode(23, 5, '<');
    t.game.layout.setCode(23, 70, 203);
    // Charting reads the screen and not the layout codes, so codes set directly must be drawn
    // first.
    drawLayout(t.console, t.game.layout);

    ASSERT_TRUE(chartSwitches(t.console, t.files, t.game.settings, t.game.layout, t.game.editor));

    // Numbers run upwards from row 23 and from left to right within a row, so the switch on row 1
    // comes last. Each entry is row, column, number.
    EXPECT_EQ(file(".SW1"), gridImage({{23, 5, 1}, {23, 70, 2}, {1, 3, 3}}));
    // wyeSplitEast 8 then 2, teeSplitNorth 5 then 1, wyeSplitSouth 4 then 2.
    EXPECT_EQ(file(".SW2"), " 8 \r\n 2 \r\n 5 \r\n 1 \r\n 4 \r\n 2 \r\n");
    // The divisor is the whole layout, 23 rows of 79 columns, and 3 / 1817 = 0.001651073.
    EXPECT_EQ(file(".RT"), " 1.651073E-03 \r\n");  // 3 track cells of 1817

    const Layout& layout = t.game.layout;
    EXPECT_EQ(layout.switchNumber(23, 5), 1);
    EXPECT_EQ(layout.switchNumber(23, 70), 2);
    EXPECT_EQ(layout.switchNumber(1, 3), 3);
    EXPECT_EQ(layout.switchNumber(1, 4), 0);
    // The in-memory tables are filled as well as the files. Each switch has two lines in the exit
    // file, so branch 1 of switch 2 is the third line, 5, and branch 2 of switch 3 is the sixth,
    // 2.
    EXPECT_EQ(layout.switchExit(1, 2), Heading::west);
    EXPECT_EQ(layout.switchExit(2, 3), Heading::southEast);
    EXPECT_FLOAT_EQ(layout.routeFactor, 3.0f / 1817.0f);
}

TEST_F(Charting, CopiesTheScreenIntoLayoutRowsBeforeTheProgressLineCoversRow23) {
    showPicture(t, {});
    t.console.locate(23, 1);
    // The box is printed on the screen alone, so it can reach layoutRows only through the copy
    // made by charting.
    t.console.print(toCp437("╚══════════════════════════════╝"));
    t.console.locate(2, 79);
    t.console.print(char(42));
    ASSERT_TRUE(chartSwitches(t.console, t.files, t.game.settings, t.game.layout, t.game.editor));
    EXPECT_EQ(fromCp437(t.game.layout.layoutRows[23].substr(0, 33)),
              "╚══════════════════════════════╝·");
    EXPECT_EQ(t.game.layout.code(2, 79), 42);
    // The progress text lies over columns 20 to 52, across part of the box. Had the rows been
    // copied after it appeared, its letters would have become layout codes.
    EXPECT_EQ(t.row(23, 20, 52), "CHARTING SWITCHES  0 % REMAINING ");
}

TEST_F(Charting, RouteFactorCountsEverythingButOpenGroundAndBridges) {
    struct Case {
        const char* picture;
        const char* route;
    };
    // One track cell gives 1 / 1817 and four give 4 / 1817. Bridges of both kinds count like open
    // ground, so a picture made of these alone gives 0.
    const Case cases[] = {
        {"", " 0 \r\n"},
        {"‼=‼=··‼", " 0 \r\n"},
        {"═", " 5.503577E-04 \r\n"},
        {"%└X@", " 2.201431E-03 \r\n"},  // marks and unknown codes count as track
    };
    // The cases share one game and one directory, so each run must also replace the files of the
    // run before.
    for (const Case& c : cases) {
        showPicture(t, {c.picture});
        ASSERT_TRUE(
            chartSwitches(t.console, t.files, t.game.settings, t.game.layout, t.game.editor))
            << c.picture;
        EXPECT_EQ(file(".RT"), c.route) << c.picture;
        EXPECT_EQ(file(".SW2"), "") << c.picture;
        EXPECT_EQ(file(".SW1"), gridImage({})) << c.picture;
    }
}

TEST_F(Charting, ChartingTwiceGivesTheSameFiles) {
    showPicture(t, {"═<══╗", "····A", "··>╩╦"});
    ASSERT_TRUE(chartSwitches(t.console, t.files, t.game.settings, t.game.layout, t.game.editor));
    const std::string sw1 = file(".SW1"), sw2 = file(".SW2"), rt = file(".RT");
    // The progress line still covers row 23 of the screen; without the redraw the second run would
    // chart its text.
    drawLayout(t.console, t.game.layout);
    ASSERT_TRUE(chartSwitches(t.console, t.files, t.game.settings, t.game.layout, t.game.editor));
    EXPECT_EQ(file(".SW1"), sw1);
    EXPECT_EQ(file(".SW2"), sw2);
    EXPECT_EQ(file(".RT"), rt);
}

TEST_F(Charting, ReplacesOldFilesAndClearsStaleGridRecords) {
    // A record is 158 bytes, 79 two-byte numbers, so the run of x stands as a 24th record behind
    // the 23 rows.
    t.dir.write("T.SW1", gridImage({{4, 4, 7}}) + std::string(158, 'x'));
    // Three old lines against the two that one switch needs: a leftover third line would show that
    // the file was not replaced.
    t.dir.write("T.SW2", " 1 \r\n 1 \r\n 1 \r\n");
    showPicture(t, {"V"});
    ASSERT_TRUE(chartSwitches(t.console, t.files, t.game.settings, t.game.layout, t.game.editor));
    // Records 1-23 are rewritten; a record beyond them is left alone.
    EXPECT_EQ(file(".SW1"), gridImage({{1, 1, 1}}) + std::string(158, 'x'));
    EXPECT_EQ(file(".SW2"), " 6 \r\n 8 \r\n");
}

TEST_F(Charting, ATwoHundredAndFirstSwitchIsRefusedWithoutWritingAnything) {
    struct Case {
        int switches;
        bool charted;
    };
    for (const Case c : {Case{200, true}, Case{201, false}}) {
        TestGame g;
        g.game.layout.layoutName = "T";
        showPicture(g, {});
        for (int k = 0; k < c.switches; ++k) {
            // Fills each row before the next: k = 78 is (1, 79) and k = 79 is (2, 1). The switch
            // that exceeds the limit, k = 200, lands on (3, 43).
            g.console.locate(1 + k / 79, 1 + k % 79);
            g.console.print(char(62));
        }
        // Taken before charting, because the refusal message overwrites part of this row.
        const std::string row23 = g.row(23);
        EXPECT_EQ(chartSwitches(g.console, g.files, g.game.settings, g.game.layout, g.game.editor),
                  c.charted)
            << c.switches;
        EXPECT_EQ(g.dir.exists("T.SW1"), c.charted);
        EXPECT_EQ(g.dir.exists("T.SW2"), c.charted);
        EXPECT_EQ(g.dir.exists("T.RT"), c.charted);
        if (c.charted) continue;
        EXPECT_EQ(g.row(23, 26, 53), "*** 200 SWITCHES AT MOST ***");
        const Cell& cell = g.console.cellAt(23, 26);
        EXPECT_EQ(cell.fg, g.game.settings.highlightForeground);
        // The cell keeps only the low three bits of a background colour, so the setting is masked
        // before the comparison.
        EXPECT_EQ(cell.bg, g.game.settings.highlightBackground & 7);
        // The editor puts row 23 back before its next key.
        EXPECT_TRUE(g.game.editor.promptRow.pending);
        EXPECT_EQ(fromCp437(g.game.editor.promptRow.backup), row23.substr(0, row23.size() - 1));
        // Row 1 of the screen is full of switches, yet the layout row is still open ground: a
        // refused charting does not copy the screen into the layout either.
        EXPECT_EQ(g.game.layout.layoutRows[1], openRow());
    }
}

class LoadSwitchFiles : public Charting {};

TEST_F(LoadSwitchFiles, ReadsWhatChartingWrote) {
    showPicture(t, {"═<══╗", "····A", "··>╩╦", "╣╠V"}, 20);
    ASSERT_TRUE(chartSwitches(t.console, t.files, t.game.settings, t.game.layout, t.game.editor));
    const Layout charted = t.game.layout;
    // Starting from an empty layout ensures that the tables compared below come from the files and
    // not from the charting run.
    t.game.layout = Layout{};
    t.game.layout.layoutName = "T";
    loadSwitchFiles(t.files, t.game.layout);
    EXPECT_EQ(t.game.layout.switchGrid, charted.switchGrid);
    EXPECT_EQ(t.game.layout.switchTable, charted.switchTable);
}

TEST_F(LoadSwitchFiles, MissingFiles) {
    // No grid file: created empty, no switches. No exit file: error 53.
    t.dir.write("T.SW2", " 7 \r\n 3 \r\n");
    // A number left from an earlier layout; loading must clear it even though there is no grid
    // file to read.
    t.game.layout.switchGrid[5][5] = 9;
    loadSwitchFiles(t.files, t.game.layout);
    EXPECT_TRUE(t.dir.exists("T.SW1"));
    EXPECT_EQ(t.game.layout.switchNumber(5, 5), 0);
    EXPECT_EQ(t.game.layout.switchExit(1, 1), Heading::north);

    // With a grid in place, only the missing exit file can cause the error.
    t.dir.write("T.SW1", gridImage({}));
    std::filesystem::remove(t.dir.path() / "T.SW2");
    try {
        loadSwitchFiles(t.files, t.game.layout);
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_EQ(e.number(), err::fileNotFound);
    }
    // Channel 2 serves the exit file and channel 4 the grid. Neither may stay open after the
    // error.
    EXPECT_FALSE(t.files.isOpen(2));
    EXPECT_FALSE(t.files.isOpen(4));
}

TEST_F(LoadSwitchFiles, GridNumbersOutsideTheTableAreRefused) {
    t.dir.write("T.SW2", "");
    // -1 and 201 lie just outside the valid range of 0 to 200; the other two are the ends of the
    // two-byte range.
    for (int bad : {-1, 201, 32767, -32768}) {
        // The valid 200 comes ahead of the bad number, so storing entries while still checking
        // them would leave it in the layout.
        t.dir.write("T.SW1", gridImage({{3, 3, 200}, {12, 40, bad}}));
        t.game.layout.switchGrid[3][3] = 0;
        try {
            loadSwitchFiles(t.files, t.game.layout);
            ADD_FAILURE() << bad;
        } catch (const GameError& e) {
            EXPECT_EQ(e.number(), err::subscriptOutOfRange) << bad;
        }
        EXPECT_EQ(t.game.layout.switchNumber(3, 3), 0) << "nothing of a corrupt grid is used";
        EXPECT_FALSE(t.files.isOpen(4));
    }
}

TEST_F(LoadSwitchFiles, ExitFileContents) {
    struct Case {
        const char* text;
        int e11, e21, e12, e22;  // switchTable [branch][n] for n = 1, 2 after loading
        int error;               // 0: loads
    };
    // Values go in file order to branch 1 and branch 2 of switch 1, then to switch 2. Commas,
    // blanks and line ends all separate them, and blank lines give no value. Unlike a corrupt
    // grid, a bad exit file keeps what was read before the error: 8 stays when 70000, too large
    // for a two-byte integer, overflows.
    const Case cases[] = {
        {" 8 \r\n 2 \r\n 5 \r\n 1 \r\n", 8, 2, 5, 1, 0},
        {"8,2\n5 1", 8, 2, 5, 1, 0},
        {" 8 \r\n 2 \r\n", 8, 2, -9, -9, 0},  // short: switch 2 keeps what it held
        {" 8 \r\n", 8, -9, -9, -9, 0},
        {"", -9, -9, -9, -9, 0},
        {"\r\n\r\n  \r\n", -9, -9, -9, -9, 0},
        {"2.5\r\n3.5\r\n 7.6 \r\n-0.4\r\n", 2, 4, 8, 0, 0},  // rounded, halves to even
        {"-6\r\n 4 \r\n-1\r\n-12\r\n", 6, 4, 1, 12, 0},      // a sign is dropped
        {"abc\r\n\x01\xff\r\n", 0, 0, -9, -9, 0},            // no number reads as 0
        {" 8 \r\n 70000 \r\n", 8, -9, -9, -9, err::overflow},
        {" 1E+30 \r\n", -9, -9, -9, -9, err::overflow},
    };
    t.dir.write("T.SW1", gridImage({}));
    for (const Case& c : cases) {
        // -9 appears in none of the texts, so an entry the loader did not touch can be told from
        // one it set to 0.
        for (auto& branch : t.game.layout.switchTable) branch.fill(Heading::fromNumber(-9));
        t.dir.write("T.SW2", c.text);
        int error = 0;
        try {
            loadSwitchFiles(t.files, t.game.layout);
        } catch (const GameError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_FALSE(t.files.isOpen(2)) << c.text;
        const auto& table = t.game.layout.switchTable;
        EXPECT_EQ(table[1][1].number(), c.e11) << c.text;
        EXPECT_EQ(table[2][1].number(), c.e21) << c.text;
        EXPECT_EQ(table[1][2].number(), c.e12) << c.text;
        EXPECT_EQ(table[2][2].number(), c.e22) << c.text;
    }
}

TEST_F(LoadSwitchFiles, StopsAfterTwoHundredSwitches) {
    std::string text;
    // 450 lines would serve 225 switches. Loading takes the first 400, the last of them being
    // branch 2 of switch 200, and leaves the other 50 unread.
    for (int k = 0; k < 450; ++k) text += " 3 \r\n";
    t.dir.write("T.SW1", gridImage({}));
    t.dir.write("T.SW2", text);
    loadSwitchFiles(t.files, t.game.layout);
    EXPECT_EQ(t.game.layout.switchExit(2, 200), Heading::south);
    EXPECT_FALSE(t.files.isOpen(2));
}

TEST(RouteFactor, ReadsTheFirstLineInEveryNumberForm) {
    struct Case {
        const char* text;
        float value;
    };
    // Only the first line counts, so 1 is kept and 0.5 ignored, and text that is not a number
    // reads as 0 without an error.
    const Case cases[] = {
        {" .0027518 \r\n", 0.0027518f}, {"0.0027518", 0.0027518f}, {"2.7518E-03\r\n", 0.0027518f},
        {" 1 \r\n 0.5 \r\n", 1.0f},     {" 0 \r\n", 0.0f},         {"junk\r\n", 0.0f},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.game.layout.layoutName = "T";
        t.dir.write("T.RT", c.text);
        readRouteFactor(t.files, t.game.layout);
        EXPECT_FLOAT_EQ(t.game.layout.routeFactor, c.value) << c.text;
        EXPECT_FALSE(t.files.isOpen(3));
    }
}

TEST(RouteFactor, MissingOrEmptyFileIsAFileError) {
    struct Case {
        bool present;
        int error;
    };
    // An absent file and an empty one fail differently: the first cannot be opened, while the
    // second opens and has no line to read. The channel must be closed in both cases.
    for (const Case c : {Case{false, err::fileNotFound}, Case{true, err::inputPastEnd}}) {
        TestGame t;
        t.game.layout.layoutName = "T";
        if (c.present) t.dir.write("T.RT", "");
        try {
            readRouteFactor(t.files, t.game.layout);
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_FALSE(t.files.isOpen(3));
    }
}

}  // namespace
}  // namespace zimbrook::testing
