// Loading, saving and drawing the layout file, and the track chooser screen.
#include "layouts/layout_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "layouts/layout_fixture.h"
#include "platform/files/name_cases.h"
#include "platform/headless/headless.h"

namespace zimbrook::testing {
namespace {

// Checks how a track file becomes the 23 rows in memory, how those rows go back to disk and onto
// the screen, and how the chooser turns typed text into a layout name. The loading tests write raw
// bytes to T.TRK, load them and compare rows, so the rules for spaces, zero bytes and missing
// records show up one by one. The chooser tests type a script; ScriptEnded means that the chooser
// refused the text and was still asking when the keys ran out.
std::string codes(const char* utf8) {
    return toCp437(utf8);
}

// 23 records of 79 codes: every cell of row r holds a code that names the row.
std::string fullImage() {
    std::string image;
    // The codes run from 101 to 123, so none is a space or a zero byte and loading leaves the rows
    // as they are.
    for (int r = 1; r <= 23; ++r) image += std::string(79, char(100 + r));
    return image;
}

// Sets the layout name directly, so the loading and saving functions run on T.TRK without the
// chooser.
class LayoutFile : public ::testing::Test {
  protected:
    void SetUp() override { t.game.layout.layoutName = "T"; }
    // Whether the load made a row open ground.
    bool load(const std::string& bytes) {
        t.dir.write("T.TRK", bytes);
        return loadLayoutRows(t.files, t.game.layout);
    }
    // Rows are indexed from 1, as on the screen.
    const std::string& row(int r) const { return t.game.layout.layoutRows[r]; }
    TestGame t;
};

TEST_F(LayoutFile, LoadConventionsOfARecord) {
    const std::string track = codes("═══╗") + std::string(75, char(205));
    struct Case {
        const char* name;
        std::string record;
        std::string row;
        int changed;
    };
    // A space turns itself and the rest of its row into open ground without counting as a repair:
    // at column 40 it leaves 39 cells and opens 40. A record of zero bytes becomes open ground and
    // does count. With a space at column 2, though, the leading zero byte stays and nothing is
    // reported. A short last record is filled up with zero bytes.
    const Case cases[] = {
        {"stored as is", track, track, 0},
        {"space at column 40", track.substr(0, 39) + " " + track.substr(40),
         track.substr(0, 39) + std::string(40, char(250)), 0},
        {"space at column 1", " " + track.substr(1), openRow(), 0},
        {"space after a zero byte", std::string(1, '\0') + " " + track.substr(2),
         std::string(1, '\0') + std::string(78, char(250)), 0},
        {"first byte 0", std::string(79, '\0'), openRow(), 1},
        {"zero bytes after column 1", "=" + std::string(78, '\0'), "=" + std::string(78, '\0'), 0},
        {"short last record", "ab", "ab" + std::string(77, '\0'), 0},
    };
    for (const Case& c : cases) {
        const std::string record = c.record.size() < 79 ? c.record : c.record.substr(0, 79);
        // The record under test comes last, after 22 full ones, so a short one also ends the file.
        EXPECT_EQ(load(fullImage().substr(0, 22 * 79) + record), c.changed) << c.name;
        EXPECT_EQ(row(23), c.row) << c.name;
        EXPECT_EQ(row(1), std::string(79, char(101))) << c.name;
        EXPECT_FALSE(t.files.isOpen(1)) << c.name;
    }
}

TEST_F(LayoutFile, FilesOfAnyLengthLoad) {
    // The fixed seed makes the bytes the same in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string binary(10 * 1024 * 1024, '\0');
    for (char& b : binary) b = static_cast<char>(rng());
    struct Case {
        const char* name;
        std::string bytes;
        int changed;
    };
    const Case cases[] = {
        {"empty", "", 1},
        {"one byte", "X", 1},  // rows 2-23 are beyond the end
        {"23 records", fullImage(), 0},
        {"10 MB binary", binary, -1},
    };
    for (const Case& c : cases) {
        const bool repaired = load(c.bytes);
        for (int r = 1; r <= 23; ++r) {
            ASSERT_EQ(row(r).size(), 79u) << c.name << " row " << r;
            // Holds for random bytes too, because a space and what follows it are replaced by open
            // ground during loading.
            EXPECT_EQ(row(r).find(' '), std::string::npos) << c.name << " row " << r;
        }
        // With -1 the result is left unchecked: whether a random record starts with a zero byte is
        // not worked out here.
        if (c.changed >= 0) {
            EXPECT_EQ(repaired, c.changed) << c.name;
        }
    }
    // The single byte makes row 1 a short record filled with zero bytes, while row 2 has no bytes
    // at all and becomes open ground.
    load("X");
    EXPECT_EQ(row(1), "X" + std::string(78, '\0'));
    EXPECT_EQ(row(2), openRow());
}

TEST_F(LayoutFile, SaveWritesRecordsOneToTwentyThreeAndKeepsTheRest) {
    // Two further records and a partial one follow the layout. Saving must leave them in place, so
    // the file may be neither cut to 23 records nor rewritten from the start without them.
    const std::string tail = std::string(79, 'a') + std::string(79, 'b') + "partial";
    load(fullImage() + tail);
    t.game.layout.setCode(1, 1, 201);
    t.game.layout.layoutRows[23] = "short";  // padded with spaces, read back as open ground
    saveLayout(t.files, t.game.layout);
    EXPECT_FALSE(t.files.isOpen(1));

    const std::string bytes = t.dir.read("T.TRK");
    ASSERT_EQ(bytes.size(), fullImage().size() + tail.size());
    // Column 1 holds the code set above and the other 78 cells keep row 1's own code, so a change
    // to one cell does not disturb its row.
    EXPECT_EQ(bytes.substr(0, 79), char(201) + std::string(78, char(101)));
    EXPECT_EQ(bytes.substr(22 * 79, 79), "short" + std::string(74, ' '));
    EXPECT_EQ(bytes.substr(23 * 79), tail);

    load(bytes);
    // The padding written as spaces returns as open ground, so a short row does not read back as
    // the string that was saved.
    EXPECT_EQ(row(23), "short" + std::string(74, char(250)));
}

TEST_F(LayoutFile, SavingANewLayoutGivesTwentyThreeFullRecords) {
    // Loading a name without a file creates it empty and reports the rows as repaired. The 23
    // records appear only with the save.
    EXPECT_TRUE(loadLayoutRows(t.files, t.game.layout));
    EXPECT_TRUE(t.dir.exists("T.TRK"));
    EXPECT_EQ(t.dir.read("T.TRK"), "");
    saveLayout(t.files, t.game.layout);
    std::string expected;
    for (int r = 1; r <= 23; ++r) expected += openRow();
    EXPECT_TRUE(t.dir.read("T.TRK") == expected);
}

TEST_F(LayoutFile, DrawLayoutShowsRowsOneToTwentyThreeAndHidesTheCursor) {
    // Leaves old text on row 25, so the blank expected there proves that drawing clears beyond the
    // layout's own rows.
    t.console.locate(25, 1);
    t.console.print("old");
    setLayoutPicture(t.game.layout, {"═══╗", "···║"});
    // Marks the last cell of the layout. Column 80 beside it must stay blank, as a row ends at
    // column 79.
    t.game.layout.setCode(23, 79, 64);
    t.console.showCursor(CursorShape::block);
    drawLayout(t.console, t.game.layout);
    EXPECT_EQ(t.row(1, 1, 5), "═══╗·");
    EXPECT_EQ(t.row(2, 1, 5), "···║·");
    EXPECT_EQ(t.row(23, 78, 80), "·@ ");
    EXPECT_EQ(t.row(25, 1, 3), "   ");
    EXPECT_FALSE(t.console.screen().cursor.visible);
}

// Puts one track file in the directory, because the chooser raises a file-not-found error when
// there is none to list.
class Chooser : public ::testing::Test {
  protected:
    void SetUp() override { t.dir.write("KORVA.TRK", ""); }
    // Runs the chooser on typed text; false when it was still waiting when the keys ran out.
    bool choose(const std::string& typed, bool lastNotFound = false) {
        t.display.type(typed);
        try {
            // An empty result means the player quit. If ScriptEnded is thrown instead, chosen
            // keeps its former value.
            chosen = chooseTrackFile(t.game, lastNotFound);
            return true;
        } catch (const ScriptEnded&) {
            return false;
        }
    }
    TestGame t;
    std::optional<std::string> chosen;
};

TEST_F(Chooser, ScreenTexts) {
    t.dir.write("RING.TRK", "");
    // Must not be listed. RING directly after KORVA on row 4 shows that the .TXT file took no
    // place between them.
    t.dir.write("NOTE.TXT", "");
    EXPECT_FALSE(choose(""));
    EXPECT_EQ(t.row(1), std::string(80, ' '));
    EXPECT_EQ(t.row(2, 15, 35), "Your Track Files Are:");
    EXPECT_EQ(t.row(3), std::string(80, ' '));
    // A name is padded to 8 columns before .TRK, and six blanks separate the entries, so the
    // second one starts at column 19.
    EXPECT_EQ(t.row(4, 1, 30), "KORVA   .TRK      RING    .TRK");
    EXPECT_EQ(t.row(15, 1, 40), std::string(40, ' '));
    EXPECT_EQ(t.row(16, 10, 51), "Type The Track File To Load Or  Q  To Quit");
    EXPECT_EQ(t.row(18, 10, 18), "░░░░░░░░ ");
    const Cursor& cursor = t.console.screen().cursor;
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.shape, CursorShape::block);
    EXPECT_EQ(cursor.row, 18);
    EXPECT_EQ(cursor.col, 10);
}

TEST_F(Chooser, NamesAndChecks) {
    struct Case {
        const char* typed;
        int quit;             // -1: not accepted, the chooser asks again
        const char* message;  // row 17 afterwards
    };
    // The checks have an order: "ABCDEFGHI." is refused for its length before its period, and "A
    // B.C" for its period before its space. A first letter Q in either case quits, so Queens
    // cannot be chosen as a name. Empty input and Esc quit as well.
    const Case cases[] = {
        {"", 1, ""},
        {"\x1b", 1, ""},
        {"Queens", 1, ""},
        {"q", 1, ""},
        {"ABCDEFGH", 0, ""},
        {"korva", 0, ""},
        {"ABCDEFGHI", -1, "*** TOO LONG ***"},
        {"ABCDEFGHI.", -1, "*** TOO LONG ***"},
        {"A B.C", -1, "*** NO PERIODS ***"},
        {"A B", -1, "*** NO SPACES ***"},
        {"A/B", -1, "*** NO SLASHES ***"},
        {"A\\B", -1, "*** NO BACK SLASHES ***"},
        {"A:B", -1, "*** NO COLONS ***"},
        {"A*B", 0, ""},  // the file services report what else a name cannot be
    };
    for (const Case& c : cases) {
        TestGame g;
        g.dir.write("KORVA.TRK", "");
        g.display.type(std::string(c.typed) + "\r");
        bool returned = true;
        std::optional<std::string> chosen;
        try {
            chosen = chooseTrackFile(g.game);
        } catch (const ScriptEnded&) {
            returned = false;
        }
        EXPECT_EQ(returned, c.quit >= 0) << c.typed;
        // The typed text is stored as the layout name even when it is refused or means quitting,
        // so the name alone does not tell whether a layout was chosen.
        EXPECT_EQ(g.game.layout.layoutName, c.typed) << c.typed;
        if (c.quit >= 0) {
            EXPECT_EQ(chosen.has_value(), c.quit == 0) << c.typed;
            EXPECT_EQ(chosen.value_or(""), c.quit == 0 ? c.typed : "") << c.typed;
        }
        const std::string message = c.message;
        // Reads one column more than the message has, to show that nothing follows it. An empty
        // message thus checks that column 10 is blank.
        EXPECT_EQ(g.row(17, 10, 9 + static_cast<int>(message.size()) + 1), message + " ")
            << c.typed;
        if (!returned) {
            EXPECT_EQ(g.row(18, 10, 17), "░░░░░░░░") << "field drawn again";
        }
    }
}

// The chooser's verdict on every name of the table shared with the other places names go.
TEST(ChooserNames, TheSharedNameTable) {
    for (const NameCase& c : nameCases()) {
        SCOPED_TRACE(shown(c.name));
        TestGame g;
        g.dir.write("KORVA.TRK", "");
        g.display.type(c.name + "\r");
        std::optional<std::string> chosen;
        bool returned = true;
        try {
            chosen = chooseTrackFile(g.game);
        } catch (const ScriptEnded&) {
            returned = false;
        }
        // The table knows three verdicts. Refused keeps the chooser waiting, taken returns a name,
        // and the remaining one returns without a name.
        EXPECT_EQ(returned, c.chooser != Typed::refused);
        EXPECT_EQ(chosen.has_value(), c.chooser == Typed::taken);
        if (chosen) {
            EXPECT_EQ(*chosen, asTyped(c.name));
        }
        const std::string message = c.chooserMessage;
        EXPECT_EQ(g.row(17, 10, 9 + static_cast<int>(message.size()) + 1), message + " ");
    }
}

TEST_F(Chooser, MessagesStayAndShorterOnesOverwriteOnlyTheirColumns) {
    EXPECT_TRUE(choose("A B.C\rA:B\rGOOD\r"));
    // The period message fills columns 10 to 27 and the colon message columns 10 to 26, so the
    // last star of the first remains at column 27 and makes four stars.
    EXPECT_EQ(t.row(17, 10, 27), "*** NO COLONS ****");
    EXPECT_EQ(t.game.layout.layoutName, "GOOD");
    EXPECT_EQ(chosen, "GOOD");
}

TEST_F(Chooser, NotFoundNoticeShowsUntilANameIsTyped) {
    EXPECT_FALSE(choose("", true));
    EXPECT_EQ(t.row(15, 10, 30), " THAT FILE NOT FOUND ");
    const Cell& cell = t.console.cellAt(15, 10);
    EXPECT_EQ(cell.fg, t.game.settings.highlightForeground);
    EXPECT_EQ(cell.bg, t.game.settings.highlightBackground & 7);
    // The row below is back in the track colour, so the highlight ends with the notice.
    EXPECT_EQ(t.console.cellAt(16, 10).fg, t.game.settings.trackColour);

    TestGame g;
    g.dir.write("KORVA.TRK", "");
    // The name is refused for its period and the chooser keeps asking, yet the notice is gone:
    // typing a name removes it, not choosing one.
    g.display.type("X.Y\r");
    EXPECT_THROW(chooseTrackFile(g.game, true), ScriptEnded);
    EXPECT_EQ(g.row(15, 10, 34), std::string(25, ' '));
}

TEST_F(Chooser, NoTrackFilesIsAFileNotFoundError) {
    // A new game has its own directory without the KORVA.TRK from SetUp. The .SW1 file alone does
    // not count as a track file.
    TestGame g;
    g.dir.write("KORVA.SW1", "");
    try {
        chooseTrackFile(g.game);
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_EQ(e.number(), err::fileNotFound);
    }
}

}  // namespace
}  // namespace zimbrook::testing
