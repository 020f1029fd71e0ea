// The main menu's screen, its keys, and the layout-existence check.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "layouts/layout_file.h"
#include "shell/shell.h"
#include "support/test_game.h"

namespace zimbrook {
namespace {

using testing::TestGame;

// Columns count from 1, so col - 1 blanks go before the text: padded(25, "Yardmoor Main Menu")
// fills columns 25 to 42. The final resize fills the row up to 80 or cuts it there, which gives
// the same length as TestGame::row with its default columns. A col of 0 would wrap to a huge
// length.
std::string padded(int col, const std::string& text) {
    std::string row(static_cast<std::size_t>(col - 1), ' ');
    row += text;
    row.resize(80, ' ');
    return row;
}

// Runs the menu until the script ends; true when it returned by itself.
bool runMenu(TestGame& t, const std::string& keys) {
    // All keys are queued before the menu starts. When it asks for one more than the script holds,
    // ScriptEnded unwinds out of mainMenu or a screen below it, and the console keeps the last
    // screen for the test to read.
    t.display.type(keys);
    try {
        mainMenu(t.game);
        return true;
    } catch (const ScriptEnded&) {
        return false;
    }
}

// The default data with a colour file whose screen pair is fg on bg, and the monitor file when
// one is given; the game then runs from its start until the script ends.
void startWithColours(TestGame& t, int fg, int bg, const std::string& keys,
                      const char* monitorFile = nullptr) {
    // The copy comes first because it overwrites files of the same name; the colour file written
    // below would otherwise be lost.
    t.copyDefaultData();
    // Every train gets 15 on 1, so a screen pair such as 14 on 4 can't be mistaken for a train's.
    // The screen pair is the fourth and last in the file.
    const std::string train = packInt(15) + packInt(1);
    t.dir.write("KORVACLR", train + train + train + packInt(fg) + packInt(bg));
    if (monitorFile != nullptr) t.dir.write("KORVACMP", monitorFile);
    t.display.type(keys);
    // The script must run out inside the game; keys that let runGame return normally fail here.
    EXPECT_THROW(runGame(t.game), ScriptEnded);
}

void expectMenuScreen(const TestGame& t) {
    const std::string empty(80, ' ');
    // Slot 0 is a filler so that the index equals the screen row: the heading is expected[6] and
    // the quit line expected[13]. Slots 14 to 25 stay empty strings, not 80 blanks, so the loop
    // below compares those rows with empty instead.
    const std::string expected[26] = {
        "",
        empty,
        padded(1, "  Zimbrook  -  a model railway for the text screen"),
        empty,
        empty,
        empty,
        padded(25, "Yardmoor Main Menu"),
        empty,
        padded(15, "C  Color Set Up"),
        padded(15, "S  Screen Layout, Create Or Edit"),
        padded(15, "E  Edit, Create Or Select Train Cars"),
        padded(15, "P  Play Zimbrook"),
        empty,
        padded(15, "Q  Or ESC  To Quit"),
    };
    for (int r = 1; r <= 25; ++r) {
        const std::string want = r <= 13 ? expected[r] : empty;
        EXPECT_EQ(t.row(r), want) << "row " << r;
    }
    // The cursor waits on the row below the quit line, in the column where the choices start.
    const Cursor& cursor = t.console.screen().cursor;
    EXPECT_EQ(cursor.row, 14);
    EXPECT_EQ(cursor.col, 15);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.shape, CursorShape::block);
}

TEST(MainMenu, DrawsEveryTextAtItsPlaceInTheColoursOfTheColourFile) {
    TestGame t;
    startWithColours(t, 14, 4, "");
    expectMenuScreen(t);
    // Row 8, column 15 holds the C of the first choice, so this cell shows the colours of drawn
    // text.
    EXPECT_EQ(t.console.cellAt(8, 15).fg, 14);
    EXPECT_EQ(t.console.cellAt(8, 15).bg, 4);
    EXPECT_EQ(t.console.cellAt(25, 80).bg, 4)
        << "the whole screen is cleared in the normal colours";
    // TempDir::read gives "" for a missing file too, so this check is what proves the file was
    // made.
    EXPECT_TRUE(t.dir.exists("KORVACMP"));
    EXPECT_EQ(t.dir.read("KORVACMP"), "") << "created empty until the question is answered";
}

// The highlight colours follow the screen pair, and a monochrome monitor makes them black on
// white; the chooser's warning shows them. A background above 7 shows as its dim half.
TEST(MainMenu, HighlightsFollowTheScreenColoursAndTheMonitor) {
    // highlightFg equals the screen's background, except on a monochrome monitor, where it is 0.
    // shownHighlightBg is what the cell reports: a highlight background of 14 is expected as 14 -
    // 8 = 6, and white, 15, as 7.
    struct Case {
        const char* name;
        int fg, bg;
        const char* monitorFile;
        int highlightFg, shownHighlightBg;
    };
    const Case cases[] = {
        {"start colours", 15, 1, nullptr, 1, 14 - 8},
        {"yellow on red", 14, 4, nullptr, 4, 10 - 8},
        {"colour monitor", 14, 4, "3", 4, 10 - 8},
        {"monochrome monitor", 14, 4, "4", 0, 15 - 8},
    };
    for (const Case& c : cases) {
        TestGame t;
        // The p opens the chooser, and NOSUCH names no layout, which brings up the warning in the
        // highlight colours.
        startWithColours(t, c.fg, c.bg, "pNOSUCH\r", c.monitorFile);
        EXPECT_EQ(t.row(15, 10, 30), " THAT FILE NOT FOUND ") << c.name;
        // The warning starts with a blank in column 10, so column 11 is its first letter.
        EXPECT_EQ(t.console.cellAt(15, 11).fg, c.highlightFg) << c.name;
        EXPECT_EQ(t.console.cellAt(15, 11).bg, c.shownHighlightBg) << c.name;
        EXPECT_EQ(t.console.cellAt(16, 10).fg, c.fg) << c.name << ": the chooser's own text";
        EXPECT_EQ(t.console.cellAt(16, 10).bg, c.bg) << c.name;
    }
}

// The track and background pickers preview the screen pair the menu keeps beside the trains'.
TEST(MainMenu, ScreenColourPickersPreviewTheScreenPair) {
    for (const char* item : {"1", "2"}) {
        TestGame t;
        // The c opens the colour choice, y answers the monitor question, and the item digit opens
        // the picker. No further key follows, so the picker is still on the screen when the script
        // ends.
        startWithColours(t, 14, 4, std::string("cy") + item);
        EXPECT_NE(t.row(2).find("Select"), std::string::npos) << "item " << item;
        EXPECT_EQ(t.console.cellAt(2, 21).fg, 14) << "item " << item;
        EXPECT_EQ(t.console.cellAt(2, 21).bg, 4) << "item " << item;
    }
}

TEST(MainMenu, QuitKeysLeaveNoFileOpenClearTheScreenAndReturn) {
    const std::string quitKeys[] = {"q", "Q", "\x1b", zimbrook::key(scan::pageDown)};
    for (const std::string& keys : quitKeys) {
        TestGame t;
        EXPECT_TRUE(runMenu(t, keys)) << "key " << int(static_cast<unsigned char>(keys.back()));
        EXPECT_EQ(t.display.pendingKeys(), 0u);
        for (int n = 1; n <= Files::maxFiles; ++n) EXPECT_FALSE(t.files.isOpen(n)) << "file " << n;
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.row(r), std::string(80, ' ')) << "row " << r;
    }
}

TEST(MainMenu, KeysThatAreNoChoiceLeaveTheMenuAsItIs) {
    const std::string ignored[] = {"x",
                                   "1",
                                   " ",
                                   "\r",
                                   "z",
                                   zimbrook::key(scan::up),
                                   zimbrook::key(scan::f10),
                                   std::string(1, '\0')};
    for (const std::string& keys : ignored) {
        TestGame t;
        EXPECT_FALSE(runMenu(t, keys + keys + keys));
        expectMenuScreen(t);
        EXPECT_TRUE(t.game.atMainMenu);
    }
}

// Each choice leaves the menu for its screen; the script ends inside that screen.
TEST(MainMenu, ChoiceKeysInEitherCaseEnterTheirScreens) {
    struct Case {
        std::string keys;
        const char* screenShows;
    };
    const char* monitor = "Is Your Computer Equiped With A Color Monitor";
    const char* chooser = "Your Track Files Are:";
    const char* cars = "Edit The Cars On Your Trains";
    const Case cases[] = {
        {"c", monitor}, {"C", monitor}, {"s", chooser},
        {"S", chooser}, {"e", cars},    {"E", cars},
        {"p", chooser}, {"P", chooser}, {zimbrook::key(scan::down), chooser},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.copyDefaultData();
        EXPECT_FALSE(runMenu(t, c.keys));
        EXPECT_NE(screenText(t.console.screen()).find(c.screenShows), std::string::npos)
            << "keys " << c.keys;
        EXPECT_NE(t.row(6), padded(25, "Yardmoor Main Menu"))
            << "keys " << c.keys << ": the menu is gone";
        // The web page writes no layout set while a screen holds the game.
        EXPECT_FALSE(t.game.atMainMenu) << "keys " << c.keys;
    }
}

// Back from a screen, or from the error trap, the menu waits again and says so; the error
// report's own wait is not the menu's.
TEST(MainMenu, SaysWhenItWaitsForAChoice) {
    struct Case {
        const char* what;
        std::string keys;
        bool removeRoute;
        bool atMenu;
    };
    const Case cases[] = {
        {"the editor's chooser left", "sq\r", false, true},
        {"the car editor left", "e\x1b", false, true},
        {"a missing file reported", "pKORVA\r", true, false},
        {"a missing file reported and its key pressed", "pKORVA\rx", true, true},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.copyDefaultData();
        if (c.removeRoute) std::filesystem::remove(t.dir.path() / "KORVA.RT");
        EXPECT_FALSE(runMenu(t, c.keys)) << c.what;
        EXPECT_EQ(t.row(6) == padded(25, "Yardmoor Main Menu"), c.atMenu) << c.what;
        EXPECT_EQ(t.game.atMainMenu, c.atMenu) << c.what;
    }
}

TEST(MainMenu, ColourChoiceAsksTheMonitorQuestionOnlyOnce) {
    TestGame t;
    // The literal is split because a hex escape takes every hex digit after it: "\x1bc" would be
    // read as one oversized character. The first c asks the question, Escape goes back to the
    // menu, and the second c must skip the question.
    EXPECT_FALSE(runMenu(t,
                         "c\x1b"
                         "c"));
    EXPECT_EQ(t.row(2, 15, 33), "1.  Set Track Color")
        << "the second colour choice goes straight to the colour menu";
    EXPECT_EQ(t.dir.read("KORVACMP"), "");
}

TEST(MainMenu, EscapeAtTheMonitorQuestionRedrawsTheMenu) {
    TestGame t;
    // Comparing all 25 rows afterwards also shows that nothing of the question is left on the
    // screen.
    EXPECT_FALSE(runMenu(t, "C\x1b"));
    expectMenuScreen(t);
    EXPECT_EQ(t.dir.read("KORVACMP"), "");
}

// The play choice's failures: a missing layout file brings the chooser back with its warning and
// no report; a missing route file is reported over the chooser, and the menu follows the key.
TEST(MainMenu, PlayChoiceFailures) {
    {
        TestGame t;
        // The directory holds one layout of 79 * 23 = 1817 blanks, so the warning comes from the
        // name typed and not from an empty directory.
        t.dir.write("OTHER.TRK", std::string(79 * 23, ' '));
        EXPECT_FALSE(runMenu(t,
                             "p"
                             "NOSUCH\r"));
        EXPECT_EQ(t.row(15, 10, 30), " THAT FILE NOT FOUND ");
        EXPECT_EQ(screenText(t.console.screen()).find("ERROR NUMBER"), std::string::npos);
        // Looking for a layout must not create it as a side effect.
        EXPECT_FALSE(t.dir.exists("NOSUCH.TRK"));
    }
    {
        TestGame t;
        // Only the layout file is written, so the name passes the chooser and loading fails at the
        // next file.
        t.dir.write("KORVA.TRK", std::string(79 * 23, ' '));
        t.game.play.trainsInPlay = 3;
        EXPECT_FALSE(runMenu(t,
                             "p"
                             "KORVA\r"));
        EXPECT_NE(screenText(t.console.screen()).find("A FILE NOT FOUND, START CHECKING THESE:"),
                  std::string::npos);
        EXPECT_NE(screenText(t.console.screen()).find("Your Track Files Are:"), std::string::npos)
            << "the report stands over the chooser";
    }
    {
        TestGame t;
        t.dir.write("KORVA.TRK", std::string(79 * 23, ' '));
        // Three is out of place on purpose: the 1 expected at the end can then only come from the
        // reset after the failure.
        t.game.play.trainsInPlay = 3;
        // The k answers the report's wait for a key; without it the script would end with the
        // report still showing.
        EXPECT_FALSE(runMenu(t,
                             "p"
                             "KORVA\r"
                             "k"));
        expectMenuScreen(t);
        EXPECT_EQ(t.game.play.trainsInPlay, 1);
    }
}

// The editor's abandon question keeps the score of the last game on show.
TEST(MainMenu, EditorAfterAGameShowsItsScoreAtTheAbandonQuestion) {
    for (const bool played : {false, true}) {
        TestGame t;
        // PKORVA starts a game, and Escape with Y leaves it for the menu. SKORVA then opens the
        // editor, whose Escape raises the question that is left unanswered. The std::string
        // wrapper is needed because two plain literals can't be joined with +.
        startWithColours(t, 15, 1, std::string(played ? "PKORVA\r\x1bY" : "") + "SKORVA\r\x1b");
        EXPECT_EQ(t.row(23, 29, 59), " Abandon This Session?  Y or N ");
        EXPECT_EQ(t.row(24, 40, 47), played ? " SCORE =" : std::string(8, ' ')) << played;
    }
}

TEST(LayoutExists, OnlyAReadableLayoutFileCounts) {
    struct Case {
        const char* name;
        std::string layoutName;
        bool makeFile;
        bool makeDirectory;
        bool exists;
    };
    const Case cases[] = {
        {"present", "KORVA", true, false, true},
        {"other case", "korva", true, false, true},
        {"absent", "NOSUCH", false, false, false},
        {"a directory", "KORVA", false, true, false},
        {"name with a path", "../KORVA", false, false, false},
        {"empty name", "", false, false, false},
    };
    for (const Case& c : cases) {
        TestGame t;
        if (c.makeFile) t.dir.write("KORVA.TRK", std::string(79 * 23, ' '));
        if (c.makeDirectory) std::filesystem::create_directory(t.dir.path() / "KORVA.TRK");
        t.game.layout.layoutName = c.layoutName;
        EXPECT_EQ(layoutExists(t.files, t.game.layout), c.exists) << c.name;
        EXPECT_FALSE(t.files.isOpen(1)) << c.name;
        if (!c.makeFile && !c.makeDirectory) {
            EXPECT_FALSE(t.dir.exists(c.layoutName + ".TRK"))
                << c.name << ": never creates the file";
        }
    }
}

}  // namespace
}  // namespace zimbrook
