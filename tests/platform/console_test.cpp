// The console's screen semantics: positions, zones, scrolling, colours and keys.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/game_error.h"
#include "platform/headless/headless.h"
#include "platform/number_format.h"
#include "support/test_game.h"

namespace zimbrook {
namespace {

// Each test gets a fresh set of these. The console is declared last because members are built in
// order and it is handed the four before it; being destroyed first, it does not outlive them.
struct ConsoleTest : ::testing::Test {
    HeadlessDisplay display;
    RecordingSpeaker speaker;
    VirtualClock clock;
    testing::ScriptedRandom random;
    Console console{display, speaker, clock, random};
};

TEST_F(ConsoleTest, PrintZonesGoToFourteenColumnStopsThenANewLine) {
    struct Case {
        int startCol;
        int row, col;  // position after printZone
    };
    // Stops lie at columns 1, 15, 29, 43 and 57. Column 14 moves on to 15, but column 15 is
    // already a stop and goes to 29. From 57 on, the next stop would be 71, with only ten columns
    // left for a zone of fourteen, so the position goes to the next row.
    const Case cases[] = {{1, 5, 15},  {14, 5, 15}, {15, 5, 29}, {20, 5, 29},
                          {43, 5, 57}, {56, 5, 57}, {57, 6, 1},  {80, 6, 1}};
    for (const auto& c : cases) {
        console.locate(5, c.startCol);
        console.printZone();
        EXPECT_EQ(console.row(), c.row) << "from column " << c.startCol;
        EXPECT_EQ(console.col(), c.col) << "from column " << c.startCol;
    }
}

TEST_F(ConsoleTest, WritingPastColumn80WrapsAndRow25Scrolls) {
    console.locate(3, 79);
    console.print("ab");
    EXPECT_EQ(console.charAt(3, 79), 'a');
    // Column 80 is filled and the position moves on at once, without waiting for a further
    // character.
    EXPECT_EQ(console.charAt(3, 80), 'b');
    EXPECT_EQ(console.row(), 4);
    EXPECT_EQ(console.col(), 1);

    console.locate(1, 1);
    console.print("top");
    console.locate(25, 1);
    console.print("bottom");
    // On row 25 a new line moves the screen instead of the position: "bottom" goes to row 24, row
    // 25 comes up blank, and "top" is lost off row 1.
    console.newLine();
    EXPECT_EQ(console.charAt(24, 1), 'b');
    EXPECT_EQ(console.charAt(25, 1), ' ');
    EXPECT_EQ(console.charAt(2, 79), 'a');  // every row moved up by one
    EXPECT_EQ(console.row(), 25);
}

TEST_F(ConsoleTest, CharAtGivesBackEveryCodeWritten) {
    // Control codes such as 8, 10 and 13 must be stored as glyphs, not acted on. With 80 codes to
    // a row, code 255 lands on row 4, column 16.
    for (int code = 0; code < 256; ++code) {
        console.locate(1 + code / 80, 1 + code % 80);
        console.print(static_cast<char>(code));
    }
    // Read back in a second pass, so a write that disturbed an earlier cell would show. Codes
    // above 127 must come back positive, even where char is signed.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(console.charAt(1 + code / 80, 1 + code % 80), code);
}

TEST_F(ConsoleTest, OutOfRangePositionsAndColoursRaiseError5) {
    const auto expect5 = [](auto&& f) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    };
    // Each call is just outside a limit: rows run 1 to 25 and columns 1 to 80, while foreground 32
    // and background 16 are the first too high.
    expect5([&] { console.locate(0, 1); });
    expect5([&] { console.locate(26, 1); });
    expect5([&] { console.locate(1, 81); });
    expect5([&] { console.setColours(32, 0); });
    expect5([&] { console.setColours(-1, 0); });
    expect5([&] { console.setColours(1, 16); });
    expect5([&] { (void)console.charAt(1, 0); });
}

TEST_F(ConsoleTest, ColoursApplyToLaterWritesAndAnOmittedOneStays) {
    console.setColours(14, 9);  // a background of 8-15 shows as 0-7
    // Omitting the foreground keeps 14, and omitting the background on the next call keeps 9, so
    // the write comes out as 12 on 9 - 8 = 1.
    console.setColours(std::nullopt, std::optional<int>(9));
    console.setColours(std::optional<int>(12), std::nullopt);
    console.locate(2, 2);
    console.print("x");
    EXPECT_EQ(console.cellAt(2, 2).fg, 12);
    EXPECT_EQ(console.cellAt(2, 2).bg, 1);
    console.clearScreen();
    // Clearing fills through the last cell with spaces in the current colours, not in default
    // ones, and sends the position home.
    EXPECT_EQ(console.cellAt(25, 80), (Cell{32, 12, 1}));
    EXPECT_EQ(console.row(), 1);
    EXPECT_EQ(console.col(), 1);
}

TEST_F(ConsoleTest, KeysArriveAsOneCharacterOrZeroAndScanCode) {
    display.type("a" + key(scan::up) + "\x1b");
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_EQ(console.pollKey(), key(scan::up));
    EXPECT_EQ(console.waitKey(1), "\x1b");
    EXPECT_EQ(console.pollKey(), "");
    display.type(key(scan::pageDown));
    // waitKey counts characters, not keys: asked for one, it hands over the zero and keeps the
    // scan code for the next call. pollKey gives both together.
    EXPECT_EQ(console.waitKey(1), std::string(1, '\0'));  // an extended key is two characters
    EXPECT_EQ(console.waitKey(1), "Q");
    // With the script used up, waiting throws instead of blocking, so a test that runs out of keys
    // ends.
    EXPECT_THROW(console.waitKey(1), ScriptEnded);
}

TEST_F(ConsoleTest, ReadLineEchoesTakesBackspaceAndIgnoresExtendedKeys) {
    console.locate(18, 10);
    // The backspace takes out the X and the left arrow neither moves the position nor leaves a
    // mark, so RVA follows KO directly.
    display.type("KOX\b" + key(scan::left) + "RVA\r");
    EXPECT_EQ(console.readLine(), "KORVA");
    EXPECT_EQ(rowText(console.screen(), 18, 10, 15), "KORVA ");
    display.type("\x1b\r");
    EXPECT_EQ(console.readLine(), "\x1b");  // Escape is kept, so callers can tell it apart
}

// A field near the right edge takes characters up to column 79: one at column 80 would put
// the position on the next row, and the typing would run on there.
TEST_F(ConsoleTest, ReadLineStopsAtTheRightEdge) {
    console.locate(18, 75);
    display.type("ABCDEFGH\r");
    // Columns 75 to 79 hold five characters; F, G and H are dropped, but Enter still ends the
    // line. The position stays at column 80 of the same row, so readLine itself starts no new
    // line.
    EXPECT_EQ(console.readLine(), "ABCDE");
    EXPECT_EQ(rowText(console.screen(), 18, 75, 80), "ABCDE ");
    EXPECT_EQ(rowText(console.screen(), 19, 1, 80), std::string(80, ' '));
    EXPECT_EQ(console.row(), 18);
    EXPECT_EQ(console.col(), 80);
}

TEST_F(ConsoleTest, WritesReachTheDisplayOnlyWhenTheGameWaits) {
    console.print("x");
    // Printing changes only the console's own screen. The pause presents it, and the virtual clock
    // records the 0.2 seconds.
    EXPECT_EQ(display.presents, 0);
    console.pause(0.2);
    EXPECT_EQ(display.presents, 1);
    EXPECT_EQ(display.shown.at(1, 1).code, 'x');
    EXPECT_DOUBLE_EQ(clock.paused, 0.2);
}

TEST(NumberFormat, TextMatchesTheConsoleFormat) {
    struct Case {
        float value;
        const char* text;
    };
    // A number that is not negative has a space where the minus would be, and a fraction has no
    // zero before its point. Seven digits are the most shown: 1234567 fits, while 12345678 is
    // rounded and takes an exponent. 1/1817 would need ten decimals to show its seven digits, so
    // it takes one too.
    const Case cases[] = {
        {15, " 15"},
        {-3, "-3"},
        {0.5f, " .5"},
        {0.2f, " .2"},
        {0, " 0"},
        {62, " 62"},
        {8, " 8"},
        {0.15f, " .15"},
        {1234567, " 1234567"},
        {12345678, " 1.234568E+07"},
        {0.0027518f, " .0027518"},
        {1.0f / 1817, " 5.503577E-04"},
        {-0.25f, "-.25"},
        {96, " 96"},
        {2.5f, " 2.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
    // The printed form adds a space after the number.
    EXPECT_EQ(printedNumber(62), " 62 ");
}

TEST(NumberFormat, ValueReadsEveryWrittenFormAndSurvivesGarbage) {
    struct Case {
        const char* text;
        float value;
    };
    // Reading stops at the first character that cannot belong to a number, so "7,3" gives 7 and
    // "0x10" gives 0; text with no number at its start gives 0. Nothing throws: a value too large
    // becomes the greatest float and one too small becomes 0.
    const Case cases[] = {
        {" .0027518 ", 0.0027518f},
        {"0.0027518", 0.0027518f},
        {"2.7518E-03", 0.0027518f},
        {" 5.503577E-04 ", 5.503577e-4f},
        {"-3", -3},
        {" 8 ", 8},
        {"", 0},
        {"abc", 0},
        {"1e999999", 3.4028235e38f},
        {"1.5E30", 1.5e30f},
        {"2E-30", 2e-30f},
        {"123456789E-40", 1.23456789e-32f},
        {"1E-50", 0},
        {"0x10", 0},
        {"inf", 0},
        {"7,3", 7},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(numberValue(c.text), c.value) << c.text;
    // The text keeps at most seven digits, so a value like 1/1817 is compared with float
    // tolerance, not bit for bit.
    for (float v : {0.0027518f, 1.0f / 1817, 0.75f, 1.0f, 123.25f})
        EXPECT_FLOAT_EQ(numberValue(numberText(v)), v);
}

TEST(NumberFormat, UsingFieldsRightAlignAndMarkOverflow) {
    EXPECT_EQ(formatUsing(" SCORE =######", -40), " SCORE =   -40");
    EXPECT_EQ(formatUsing(" SCORE =######", 123456), " SCORE =123456");
    // A number too wide for its field is written whole behind a percent sign, so no digit is lost
    // but the text grows past the field.
    EXPECT_EQ(formatUsing(" SCORE =######", 1234567), " SCORE =%1234567");
    EXPECT_EQ(formatUsing("##", 3.6), " 4");
    // Halves go away from zero here, unlike roundHalfEven, which takes 2.5 to 2. A negative that
    // rounds to zero loses its minus.
    EXPECT_EQ(formatUsing("###", 2.5), "  3");
    EXPECT_EQ(formatUsing("###", -2.5), " -3");
    EXPECT_EQ(formatUsing("###", -0.4), "  0");
}

TEST(NumberFormat, RoundingTakesHalvesToEven) {
    // Only exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; others, such as
    // 5.8 and -0.6, go to the nearest whole number.
    const std::pair<double, long long> cases[] = {{2.5, 2},   {3.5, 4},   {1.5, 2}, {-0.5, 0},
                                                  {-1.5, -2}, {36.5, 36}, {5.8, 6}, {-0.6, -1}};
    for (const auto& [x, n] : cases) EXPECT_EQ(roundHalfEven(x), n) << x;
}

}  // namespace
}  // namespace zimbrook
