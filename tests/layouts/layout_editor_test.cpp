// The layout editor driven by scripted keys: every key, the abandon question and F10.
#include "layouts/layout_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "layouts/key_line_fixture.h"
#include "layouts/layout_fixture.h"
#include "platform/headless/headless.h"

namespace zimbrook::testing {
namespace {

// Plays scripted keystrokes into the layout editor and compares the drawing, the cursor, the files
// and the key line with what the keys should have done. A script starts with the layout name and
// Enter for the track chooser; the rest goes to the editor, which finishes on F10 or on Esc and Y.
// If the script runs dry first, ScriptEnded comes out of layoutEditor, and tests use that to look
// at a session still in progress. Editor tests with a table build a new TestGame per case, so
// cursor, changed mark and files do not carry over.
const std::string letters =
    "abcdefghijklmnopqrstuvwxyz!BCDEFGHIJKLMNOPQRSTU$WXYZ0123456789abcdefghijklmnopq";
const std::string open1(1, char(openGround));

// Row r of the fixture layout: rows 1, 2 and 23 hold track and marks without switches, the
// rest open ground.
std::string fixtureRow(int r) {
    // The letters run to exactly 79 columns, with ! and $ where A and V would stand. A counts as a
    // switch, as the test with three rows of it shows, so a plain alphabet would chart switches
    // here.
    if (r == 1 || r == 2) return letters;
    if (r == 23) return std::string(79, char(205));
    return openRow();
}

std::string fixtureImage() {
    // Rows follow one another without separators, so row r starts at byte (r - 1) * 79 and the
    // image is 23 * 79 = 1817 bytes long.
    std::string image;
    for (int r = 1; r <= 23; ++r) image += fixtureRow(r);
    return image;
}

// The row with column c removed and open ground appended.
std::string without(const std::string& s, int c) {
    // Column c counts from 1. The length stays 79: without(letters, 5) joins "abcd" to "fgh..."
    // and adds one open cell at column 79. With c = 79 the second substr starts at the end of the
    // string and is empty, which is still allowed.
    return s.substr(0, static_cast<std::size_t>(c - 1)) + s.substr(static_cast<std::size_t>(c)) +
           open1;
}

// Takes its own copy of the row, so calls can be nested to change several columns. Column c counts
// from 1 and must lie within the string, as the index is not checked.
std::string with(std::string s, int c, char code) {
    s[static_cast<std::size_t>(c - 1)] = code;
    return s;
}

// Supplies layout "T" with a full track file and switch files that hold no switches. The switch
// files matter when F10 finishes an unchanged layout, since they are then read instead of being
// charted.
class Editor : public ::testing::Test {
  protected:
    void SetUp() override {
        t.dir.write("T.TRK", fixtureImage());
        t.dir.write("T.SW1", gridImage({}));
        t.dir.write("T.SW2", "");
    }
    // Runs menu choice S on "T"; false when it was still editing when the keys ran out.
    bool edit(const std::string& keys, const std::string& name = "T") {
        // The name and Enter answer the chooser, and the remaining keys reach the editor in the
        // same run.
        t.display.type(name + "\r" + keys);
        try {
            layoutEditor(t.game, [this] { ++refreshes; });
            return true;
        } catch (const ScriptEnded&) {
            // ScriptEnded alone is turned into a result. A GameError passes through and fails the
            // test that did not expect it.
            return false;
        }
    }
    std::string screenRow(int r) { return readScreenRow(t.console, r); }
    TestGame t;
    int refreshes = 0;
};

// Each case starts the cursor at a given cell, types its keys without finishing, and checks the
// starting row and the final cursor. The keys leave the session open, so ScriptEnded is the
// expected end.
TEST_F(Editor, EditingKeys) {
    struct Case {
        const char* name;
        int row, col;  // cursor at the start
        std::string keys;
        std::string rowAfter;  // the cursor's starting row on screen afterwards
        int rowNow, colNow;    // cursor afterwards
    };
    // On row 1 Backspace stops at column 9, while the arrows and Del still reach columns 1 to 8.
    // At column 79 the cursor stays put after typing: from column 78, "-@x" puts 205 in column 78
    // and @ in column 79, then x overwrites the @ with X (88). In " zQ&" the space draws open
    // ground and moves on; the other three draw nothing and leave the cursor at column 2.
    const Case cases[] = {
        {"Backspace row 1 col 10", 1, 10, "\b", without(letters, 9), 1, 9},
        {"Backspace row 1 col 9", 1, 9, "\b", letters, 1, 9},
        {"Backspace row 2 col 2", 2, 2, "\b", without(letters, 1), 2, 1},
        {"Backspace row 2 col 1", 2, 1, "\b", letters, 2, 1},
        {"Del at col 79", 2, 79, key(scan::del), without(letters, 79), 2, 79},
        {"Del at col 5", 2, 5, key(scan::del) + key(scan::del), without(without(letters, 5), 5), 2,
         5},
        {"Del at row 1 col 1", 1, 1, key(scan::del), without(letters, 1), 1, 1},
        {"typing at col 79", 2, 78, "-@x", with(with(letters, 78, char(205)), 79, 88), 2, 79},
        {"lower case letters", 2, 1, "rlje", toCp437("╔╚╩╠") + letters.substr(4), 2, 5},
        {"space and ignored keys", 2, 1, " zQ&", open1 + letters.substr(1), 2, 2},
        {"Ctrl-Y on row 1", 1, 40, "\x19", openRow(), 1, 40},
        {"Enter", 2, 7, "\r\r", letters, 4, 7},
        {"Enter at row 23", 23, 7, "\r", fixtureRow(23), 23, 7},
        {"arrows", 2, 7,
         key(scan::up) + key(scan::left) + key(scan::down) + key(scan::down) + key(scan::right) +
             key(scan::right),
         letters, 3, 8},
        {"arrows stop at the top left", 1, 1, key(scan::up) + key(scan::left), letters, 1, 1},
        {"arrows stop at the bottom right", 23, 79, key(scan::down) + key(scan::right),
         fixtureRow(23), 23, 79},
        {"keys that do nothing", 2, 7,
         key(scan::f2) + key(67) + key(scan::home) + key(scan::pageUp) + key(scan::end) +
             key(scan::pageDown) + key(133),
         letters, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame g;
        g.dir.write("T.TRK", fixtureImage());
        // The editor takes its starting cell from the game state, so setting it before the run
        // replaces a series of arrow keys.
        g.game.editor.cursorRow = c.row;
        g.game.editor.cursorCol = c.col;
        g.display.type("T\r" + c.keys);
        EXPECT_THROW(layoutEditor(g.game, {}), ScriptEnded);
        // Both sides are converted to UTF-8 so that a mismatch prints as readable line pieces.
        EXPECT_EQ(fromCp437(readScreenRow(g.console, c.row)), fromCp437(c.rowAfter));
        EXPECT_EQ(g.game.editor.cursorRow, c.rowNow);
        EXPECT_EQ(g.game.editor.cursorCol, c.colNow);
        // The screen cursor is checked apart from the editor's own position, because the two are
        // stored separately and must agree whenever the editor waits for a key.
        const Cursor& cursor = g.console.screen().cursor;
        EXPECT_TRUE(cursor.visible);
        EXPECT_EQ(cursor.shape, CursorShape::block);
        EXPECT_EQ(cursor.row, c.rowNow);
        EXPECT_EQ(cursor.col, c.colNow);
    }
}

// The changed mark follows the kind of key and not its effect. Del alters the drawing but is an
// extended key and leaves the mark at 0; Enter, an ignored z and Esc are plain characters and set
// it to 1. The mark decides whether F10 charts and saves or just loads the switch files.
TEST_F(Editor, OnlyPlainKeysMarkTheLayoutChanged) {
    struct Case {
        const char* name;
        std::string keys;
        int changed;
    };
    const Case cases[] = {
        {"arrows and Del", key(scan::right) + key(scan::del) + key(scan::down), 0},
        {"F2-F9, Home, PgUp, End, PgDn, unknown",
         key(scan::f2) + key(66) + key(scan::home) + key(scan::end) + key(133), 0},
        {"Enter", "\r", 1},
        {"an ignored key", "z", 1},
        {"Esc then N", "\x1bN", 1},
    };
    for (const Case& c : cases) {
        TestGame g;
        g.dir.write("T.TRK", fixtureImage());
        g.display.type("T\r" + c.keys);
        EXPECT_THROW(layoutEditor(g.game, {}), ScriptEnded) << c.name;
        EXPECT_EQ(g.game.layout.layoutChanged, c.changed) << c.name;
    }
}

// With the changed mark unset, F10 reads the existing .SW1 and .SW2 and writes no file, so the
// column removed by Del is lost from the saved layout.
TEST_F(Editor, FinishWithoutPlainKeysLoadsTheSwitchFilesAndSavesNothing) {
    // The grid entry is row, column, switch number: switch 1 stands at row 2, column 3, as the
    // switchNumber check below confirms.
    t.dir.write("T.SW1", gridImage({{2, 3, 1}}));
    t.dir.write("T.SW2", " 7 \r\n 3 \r\n");
    t.game.editor.cursorCol = 20;
    EXPECT_TRUE(edit(key(scan::del) + key(scan::left) + key(scan::f10)));
    EXPECT_TRUE(t.dir.read("T.TRK") == fixtureImage())
        << "a deletion made with Del alone is not kept";
    EXPECT_FALSE(t.dir.exists("T.RT"));
    EXPECT_EQ(t.game.layout.switchNumber(2, 3), 1);
    EXPECT_EQ(t.game.layout.switchExit(2, 1), Heading::south);
    EXPECT_EQ(t.row(12, 33, 62), "***  PLEASE WAIT A MOMENT  ***");
    EXPECT_FALSE(t.game.layout.layoutChanged);
    EXPECT_EQ(t.game.editor.cursorCol, 19) << "kept for the next run";
}

// Without a report callback the error leaves layoutEditor, and the caller receives it as a
// GameError.
TEST_F(Editor, FinishWithoutPlainKeysReportsMissingSwitchFiles) {
    std::filesystem::remove(t.dir.path() / "T.SW2");
    t.display.type("T\r" + key(scan::f10));
    try {
        layoutEditor(t.game, {});
        // Needed because a normal return would skip the catch block and let the test pass without
        // checking anything.
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_EQ(e.number(), err::fileNotFound);
    }
}

TEST_F(Editor, FinishAfterAPlainKeyChartsAndSaves) {
    // Enter draws nothing, yet the layout is charted and saved.
    t.dir.write("T.TRK", fixtureImage().substr(0, 79) + "<" + std::string(10, ' '));
    EXPECT_TRUE(edit("\r" + key(scan::f10)));
    // The 90-byte file ends inside row 2. The space after "<" turns the rest of that row into open
    // ground, and rows 3 to 23, beyond the end of the file, load as open ground too. The save then
    // writes all 23 records in full.
    std::string expected = fixtureRow(1) + "<" + std::string(78, char(250));
    for (int r = 3; r <= 23; ++r) expected += openRow();
    EXPECT_TRUE(t.dir.read("T.TRK") == expected);
    // The "<" is the one switch found, so charting gives it number 1 at row 2, column 1, and .SW2
    // gets two lines for it.
    EXPECT_TRUE(t.dir.read("T.SW1") == gridImage({{2, 1, 1}}));
    EXPECT_EQ(t.dir.read("T.SW2"), " 8 \r\n 2 \r\n");
    EXPECT_TRUE(t.dir.exists("T.RT"));
    EXPECT_FALSE(t.game.layout.layoutChanged);
    EXPECT_EQ(t.row(12, 33, 62), "***  PLEASE WAIT A MOMENT  ***");
    EXPECT_FALSE(t.files.isOpen(1));
}

TEST_F(Editor, FinishThatFailsAnywhereLeavesAllFourFilesAsTheyWere) {
    // The four files are written in turn (.SW1, .SW2, .RT, .TRK); a failure after any of
    // them, or a file that cannot be replaced, must leave every one of them old.
    struct Case {
        const char* what;
        // Counts finished files from 1 in the order they are written, so 3 means the failure
        // strikes once .RT has been written.
        int failAtFile;       // 0: none
        const char* blocked;  // a directory in place of this file, or nullptr
        int error;
    };
    const Case cases[] = {
        {"disk full writing .SW1", 1, nullptr, err::diskFull},
        {"disk full writing .SW2", 2, nullptr, err::diskFull},
        {"disk full writing .RT", 3, nullptr, err::diskFull},
        {"disk full writing .TRK", 4, nullptr, err::diskFull},
        {".SW2 cannot be replaced", 0, "T.SW2", err::pathFileAccessError},
        {".RT cannot be replaced", 0, "T.RT", err::pathFileAccessError},
    };
    for (const Case& c : cases) {
        TestGame g;
        g.dir.write("T.TRK", fixtureImage());
        g.dir.write("T.SW1", gridImage({}));
        g.dir.write("T.SW2", "old");
        g.dir.write("T.RT", "old");
        // A directory under the file's name makes the replacement fail, while the writing before
        // it still succeeds.
        if (c.blocked != nullptr) {
            std::filesystem::remove(g.dir.path() / c.blocked);
            std::filesystem::create_directory(g.dir.path() / c.blocked);
        }
        int written = 0;
        g.files.setSaveStepHook([&](Files::SaveStep s) {
            // The && keeps other steps from raising the count. As the count is at least 1 when
            // compared, failAtFile 0 matches no step.
            if (s == Files::SaveStep::fileWritten && ++written == c.failAtFile)
                throw GameError(err::diskFull);
        });
        // The "<" is a plain key and marks the layout changed. Without it F10 would load the
        // switch files and not reach the saving under test.
        g.display.type("T\r<" + key(scan::f10));
        try {
            layoutEditor(g.game, [] {});
            ADD_FAILURE() << c.what << ": saved";
        } catch (const GameError& e) {
            EXPECT_EQ(e.number(), c.error) << c.what;
        }
        // Nothing is left for the error trap to close: every number is free again.
        for (int n = 1; n <= Files::maxFiles; ++n) EXPECT_FALSE(g.files.isOpen(n)) << c.what;
        const std::pair<const char*, std::string> before[] = {
            {"T.TRK", fixtureImage()}, {"T.SW1", gridImage({})}, {"T.SW2", "old"}, {"T.RT", "old"}};
        for (const auto& [name, bytes] : before) {
            // The blocked name is now a directory and has no bytes to compare.
            if (c.blocked != nullptr && std::string(c.blocked) == name) continue;
            EXPECT_TRUE(g.dir.read(name) == bytes) << c.what << ": " << name << " changed";
        }
        // Counts directory entries, with {} as the end iterator. The blocking directory counts as
        // one of the four, so the number is the same in both kinds of case.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(g.dir.path()), {}), 4)
            << c.what << ": temporary files left";
    }
}

// Unlike the test before, this one passes a report callback. The editor then hands the error
// number to it and carries on editing instead of letting the GameError out.
TEST_F(Editor, AFailedSaveGivesTheDrawingBackToSaveAgain) {
    // The report stands for the error trap: it writes over the screen and, while it waits
    // for its key, the player makes room. The drawing must come back whole (charting and the
    // report wrote over row 23), still changed, and F1 must still bring back the layout as
    // loaded.
    using Step = Files::SaveStep;
    struct Case {
        const char* what;
        Step failAt;
        // Which arrival at failAt throws, counted from 1. With fileReplaced and 2, one file has
        // already been replaced and the second just has been when the save breaks off.
        int occurrence;
        std::string keysAfter;
        bool savesDrawing;  // false: the layout as loaded is saved
    };
    const Case cases[] = {
        {"full writing .SW1", Step::fileWritten, 1, key(scan::f10), true},
        {"full writing .TRK", Step::fileWritten, 4, key(scan::f10), true},
        {"failed after the journal", Step::journalWritten, 1, key(scan::f10), true},
        {"failed half replaced", Step::fileReplaced, 2, key(scan::f10), true},
        {"F1 after the failure", Step::fileWritten, 2, key(scan::f1) + "k" + key(scan::f10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame g;
        g.dir.write("T.TRK", fixtureImage());
        g.dir.write("T.SW1", gridImage({}));
        g.dir.write("T.SW2", "old");
        g.dir.write("T.RT", "old");
        g.game.editor.cursorRow = 5;
        g.game.editor.cursorCol = 3;
        int seen = 0;
        g.files.setSaveStepHook([&](Step s) {
            if (s == c.failAt && ++seen == c.occurrence) throw GameError(err::diskFull);
        });
        std::vector<int> reported;
        const ReportError report = [&](int number) {
            reported.push_back(number);
            // Damages row 23 on purpose. If the editor took the drawing back from the screen after
            // the report, this text would end up in the saved layout.
            g.console.printAt(23, 29, "ERROR NUMBER  61");
            // Removing the hook lets the second F10 succeed. Left in place, it could throw again
            // only if seen came back to the same count, so the retry would depend on the case.
            g.files.setSaveStepHook({});
        };
        // From row 5, column 3, the keys -, - and ) fill columns 3 to 5 and leave the cursor at
        // column 6. Enter moves it to row 6 in the same column, where | is drawn.
        g.display.type("T\r--)\r|" + key(scan::f10) + c.keysAfter);
        layoutEditor(g.game, {}, report);
        EXPECT_EQ(reported, std::vector<int>{err::diskFull});

        std::string drawn = fixtureImage();
        if (c.savesDrawing) {
            // Byte 4 * 79 + 2 = 318 is row 5, column 3, and 5 * 79 + 5 = 400 is row 6, column 6.
            // The pieces must be converted first, since each is one byte in the file but three in
            // UTF-8.
            drawn.replace(4 * 79 + 2, 3, toCp437("══╗"));
            drawn.replace(5 * 79 + 5, 1, toCp437("║"));
        }
        EXPECT_TRUE(g.dir.read("T.TRK") == drawn) << "the layout saved";
        EXPECT_EQ(g.dir.read("T.SW2"), "") << "no switches: charted afresh";
        EXPECT_TRUE(g.dir.exists("T.RT"));
        EXPECT_NE(g.dir.read("T.RT"), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(g.dir.path()), {}), 4)
            << "temporary files or a journal left";
    }
}

TEST_F(Editor, DrawingIsWhatGetsSaved) {
    t.game.editor.cursorRow = 5;
    t.game.editor.cursorCol = 3;
    EXPECT_TRUE(edit("--)\r|" + key(scan::f10)));
    const std::string saved = t.dir.read("T.TRK");
    // The two open cells in front and the one behind show that the strokes landed at columns 3 to
    // 5 and shifted nothing.
    EXPECT_EQ(fromCp437(saved.substr(4 * 79, 6)), "··══╗·");
    EXPECT_EQ(fromCp437(saved.substr(5 * 79, 6)), "·····║");
    EXPECT_EQ(saved.substr(0, 79), letters);
}

TEST_F(Editor, F1BringsBackTheLayoutAsLoaded) {
    t.game.editor.cursorRow = 2;
    t.game.editor.cursorCol = 30;
    // Ctrl-Y has emptied row 2 before F1 is pressed, so the row can come back only from the layout
    // as loaded. The k ends the blank screen and is not drawn.
    EXPECT_FALSE(edit("XXXX\x19" + key(scan::f1) + "k"));
    EXPECT_EQ(screenRow(2), letters);
    EXPECT_EQ(t.game.editor.cursorCol, 1);
    // F1 undoes the drawing but not the changed mark, which is why F10 in the second half still
    // charts and saves.
    EXPECT_TRUE(t.game.layout.layoutChanged);

    TestGame g;
    g.dir.write("T.TRK", fixtureImage());
    g.game.editor.cursorRow = 1;
    g.game.editor.cursorCol = 30;
    // The up arrow serves as the key that ends the blank screen.
    g.display.type("T\rXXXX" + key(scan::f1) + key(scan::up) + key(scan::f10));
    layoutEditor(g.game, {});
    EXPECT_TRUE(g.dir.read("T.TRK") == fixtureImage()) << "charted and saved unchanged";
    EXPECT_TRUE(g.dir.exists("T.RT"));
    EXPECT_EQ(g.game.editor.cursorCol, 9) << "row 1 starts after the trains' stretch";
}

// The widest values included: ten steps a turn, a pause of minutes, an eight-letter layout
// with a nine-digit best.
TEST(KeyLine, EveryLegendFitsWithoutScrolling) {
    const std::string legends[] = {
        std::string(keyLineText(KeyLine::editor)),
        std::string(keyLineText(KeyLine::editorBlank)),
        playKeyLineText(0.2f, 1),
        playKeyLineText(0.0f, 10),
        playKeyLineText(9.95f, 10),
        playKeyLineText(99.95f, 10),
        playKeyLineText(12345.0f, 10),
        playKeyLineText(1e9f, 10),
        crashKeyLineText(std::nullopt),
        crashKeyLineText(BestScoreNote{"ABCDEFGH", 999999999, true}),
    };
    for (const std::string& legend : legends) {
        // The length is taken before conversion to UTF-8, where a character such as │ would count
        // as three. The limit is 79 because column 80 of the row stays blank.
        EXPECT_LE(legend.size(), 79u) << fromCp437(legend);
        EXPECT_FALSE(legend.empty());
    }
}

TEST(KeyLine, PlayLegendShowsThePaceAndTheSteps) {
    struct Case {
        float moveDelay;
        int steps;
        const char* shown;
    };
    // The pace loses decimals as it grows, to keep its width small: two below ten seconds, one at
    // 10.05, none at 150, then whole minutes. 10.05f is stored slightly above 10.05 and rounds to
    // 10.1; 12345 seconds are 205.75 minutes and show as 206m.
    const Case cases[] = {
        {0.2f, 1, "F S steps 1│F3 F4 0.20s│"},  {0.0f, 10, "F S steps 10│F3 F4 0.00s│"},
        {0.35f, 3, "F S steps 3│F3 F4 0.35s│"}, {10.05f, 2, "F S steps 2│F3 F4 10.1s│"},
        {150.0f, 2, "F S steps 2│F3 F4 150s│"}, {12345.0f, 2, "F S steps 2│F3 F4 206m│"},
    };
    for (const Case& c : cases) {
        const std::string legend = fromCp437(playKeyLineText(c.moveDelay, c.steps));
        EXPECT_NE(legend.find(c.shown), std::string::npos) << legend;
    }
}

// Whatever a screen prints next goes where it would have gone, in its own colours.
TEST(KeyLine, ShowingOrHidingLeavesThePrintPositionAndColours) {
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show ? "shown" : "hidden");
        TestGame t;
        t.console.setColours(4, 2);
        t.console.locate(5, 7);
        if (show) {
            showKeyLine(t.console, t.game.settings, KeyLine::editor);
        } else {
            hideKeyLine(t.console, t.game.settings);
        }
        // The x is printed without a new locate or setColours, so it lands at row 5, column 7 in
        // colours 4 and 2 only if both were put back.
        t.console.print("x");
        const Cell& cell = t.console.cellAt(5, 7);
        EXPECT_EQ(cell.code, 'x');
        EXPECT_EQ(cell.fg, 4);
        EXPECT_EQ(cell.bg, 2);
        // Holds after hiding as well: the emptied row 25 carries the track colour, not the 4 set
        // above.
        EXPECT_EQ(t.console.cellAt(25, 1).fg, t.game.settings.trackColour);
    }
}

TEST_F(Editor, KeyLineOnRow25LeavesTheLayoutAsDrawn) {
    t.game.settings.trackColour = 14;
    t.game.settings.backgroundColour = 4;
    t.game.editor.cursorRow = 5;
    t.game.editor.cursorCol = 7;
    EXPECT_FALSE(edit("-"));
    // Looks at the screen as last shown by the display, whereas screenRow reads the console.
    const Screen& shown = t.display.shown;
    EXPECT_EQ(codesOfRow(shown, 25), keyLineRow(KeyLine::editor));
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(shown.at(25, c).fg, 14) << c;
        EXPECT_EQ(shown.at(25, c).bg, 4) << c;
    }
    for (int r = 1; r <= 23; ++r) {
        // Row 5 differs by the one piece typed at column 7. Any other difference would mean that
        // drawing the key line had scrolled or overwritten the layout.
        EXPECT_EQ(screenRow(r), r == 5 ? with(fixtureRow(5), 7, char(205)) : fixtureRow(r)) << r;
    }
    EXPECT_EQ(codesOfRow(shown, 24), std::string(80, ' '));
    EXPECT_EQ(shown.cursor.row, 5) << "the cursor stays on the layout";
    EXPECT_EQ(shown.cursor.col, 8);
}

TEST_F(Editor, F1BlankScreenSaysWhatF1DidThenTheLayoutAndLegendReturn) {
    EXPECT_FALSE(edit("XXXX" + key(scan::f1)));  // the keys run out on the blank screen
    const Screen& blank = t.display.shown;
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(codesOfRow(blank, r), std::string(80, ' ')) << r;
    EXPECT_EQ(codesOfRow(blank, 25), keyLineRow(KeyLine::editorBlank));

    TestGame g;
    g.dir.write("T.TRK", fixtureImage());
    // The same keys plus one more: k ends the blank screen, after which the editor's legend and
    // the loaded row 1 must be back.
    g.display.type("T\rXXXX" + key(scan::f1) + "k");
    EXPECT_THROW(layoutEditor(g.game, {}), ScriptEnded);
    EXPECT_EQ(codesOfRow(g.display.shown, 25), keyLineRow(KeyLine::editor));
    EXPECT_EQ(readScreenRow(g.console, 1), fixtureRow(1));
}

TEST_F(Editor, AbandonQuestionThenNoPutsRow23Back) {
    t.game.editor.cursorRow = 23;
    t.game.editor.cursorCol = 50;
    EXPECT_FALSE(edit("\x1b"));
    EXPECT_EQ(t.row(23, 29, 59), " Abandon This Session?  Y or N ");
    const Cell& cell = t.console.cellAt(23, 29);
    EXPECT_EQ(cell.fg, t.game.settings.highlightForeground);
    // The mask keeps the low three bits, so the expected background lies between 0 and 7 whatever
    // the setting holds.
    EXPECT_EQ(cell.bg, t.game.settings.highlightBackground & 7);
    EXPECT_FALSE(t.console.screen().cursor.visible);
    EXPECT_EQ(refreshes, 1);

    TestGame g;
    g.dir.write("T.TRK", fixtureImage());
    int shown = 0;
    // Here x is no answer and leaves the question standing, and the lower case n then declines it.
    // Each wait for an answer calls the refresh callback, hence two calls.
    g.display.type("T\r\x1bxn");
    EXPECT_THROW(layoutEditor(g.game, [&] { ++shown; }), ScriptEnded);
    EXPECT_EQ(readScreenRow(g.console, 23), fixtureRow(23));
    EXPECT_EQ(g.console.cellAt(23, 29).fg, g.game.settings.trackColour);
    EXPECT_EQ(shown, 2) << "shown, then after the key that was no answer";
    EXPECT_FALSE(g.game.editor.promptRow.pending);
}

TEST_F(Editor, AbandonWithYesWritesNothing) {
    // The three @ change the drawing and set the changed mark first, so there is something to
    // discard when y confirms.
    EXPECT_TRUE(edit("@@@\x1by"));
    EXPECT_EQ(t.row(1, 15, 19), "DONE ");
    EXPECT_TRUE(t.dir.read("T.TRK") == fixtureImage());
    EXPECT_FALSE(t.dir.exists("T.RT"));
    EXPECT_EQ(t.dir.read("T.SW2"), "");
    EXPECT_FALSE(t.game.layout.layoutChanged);
}

TEST_F(Editor, ChooserQuitAndNewLayouts) {
    // Q ends the run in the chooser, before a layout is opened, so no file of that name appears.
    EXPECT_TRUE(edit("", "Q"));
    EXPECT_FALSE(t.dir.exists("Q.TRK"));

    // A new name: the empty file is created at once and stays when the editing is abandoned.
    EXPECT_TRUE(edit("\x1bY", "NEW"));
    EXPECT_EQ(t.dir.read("NEW.TRK"), "");
    // F10 alone saves here, though no plain key was typed in this run: the empty file has no rows,
    // so loading fills them with open ground, and the layout counts as changed.
    EXPECT_TRUE(edit(key(scan::f10), "NEW"));
    EXPECT_EQ(t.dir.read("NEW.TRK").size(), 23u * 79u);
    EXPECT_EQ(t.dir.read("NEW.RT"), " 0 \r\n");
}

TEST_F(Editor, TooManySwitchesKeepsEditingWithTheDrawingOnScreen) {
    std::string image;
    for (int r = 1; r <= 23; ++r) image += r <= 3 ? std::string(79, 'A') : openRow();
    t.dir.write("T.TRK", image);  // 237 switches
    t.game.editor.cursorRow = 3;
    // The z draws nothing but marks the layout changed, so F10 goes on to charting, which meets 3
    // * 79 = 237 switches. The result is a message and further editing, not an error.
    EXPECT_FALSE(edit("z" + key(scan::f10)));
    EXPECT_EQ(t.row(23, 26, 53), "*** 200 SWITCHES AT MOST ***");
    EXPECT_FALSE(t.dir.exists("T.RT"));
    EXPECT_EQ(t.dir.read("T.SW2"), "");
    EXPECT_EQ(screenRow(1), std::string(79, 'A'));

    // 25 open cells, 28 characters of message and 26 open cells make up the 79 columns, so the
    // message covers columns 26 to 53 and no others.
    EXPECT_EQ(screenRow(23),
              openRow().substr(0, 25) + "*** 200 SWITCHES AT MOST ***" + openRow().substr(0, 26));

    // The next key puts row 23 back before it acts; clearing a row brings the count to 158.
    TestGame g;
    g.dir.write("T.TRK", image);
    g.game.editor.cursorRow = 3;
    g.display.type("T\rz" + key(scan::f10) + "\x19" + key(scan::f10));
    layoutEditor(g.game, {});
    // Row 23 is saved as open ground, which shows that the message was taken off before the second
    // F10.
    EXPECT_TRUE(g.dir.read("T.TRK") == image.substr(0, 2 * 79) + std::string(21 * 79, char(250)));
    const std::string exits = g.dir.read("T.SW2");
    // Each switch has two exit lines in .SW2, so two rows of 79 switches give 316 line ends.
    EXPECT_EQ(std::count(exits.begin(), exits.end(), '\n'), 2 * 158);
}

}  // namespace
}  // namespace zimbrook::testing
