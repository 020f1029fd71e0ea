// The start-up sequence with the default data and with a default train file that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "colours/colour_file.h"
#include "platform/files/play_directory.h"
#include "shell/shell.h"
#include "support/test_game.h"

namespace zimbrook {
namespace {

using testing::TestGame;

std::string firstLine(const std::string& bytes) {
    return bytes.substr(0, bytes.find_first_of("\r\n"));
}

TEST(StartUp, DefaultDataLeavesTheGameReadyForTheMenu) {
    TestGame t;
    t.copyDefaultData();
    startUp(t.game);

    EXPECT_EQ(t.row(12, 19, 39), "***  PLEASE WAIT  ***");
    EXPECT_EQ(t.console.cellAt(12, 19).fg, 7) << "the console's initial colours";
    EXPECT_EQ(t.console.cellAt(12, 19).bg, 0);
    EXPECT_FALSE(t.console.screen().cursor.visible);
    for (int n = 1; n <= Files::maxFiles; ++n) EXPECT_FALSE(t.files.isOpen(n)) << "file " << n;
    EXPECT_EQ(t.dir.read("KORVACLR").size(), 16u);

    const Game& g = t.game;
    EXPECT_EQ(g.settings.trackColour, 15);
    EXPECT_EQ(g.settings.backgroundColour, 1);
    EXPECT_EQ(g.roster.trainCarCount[4], 0);
}

// A play directory seeded from the data set starts with the shipped colour file, which needs
// no repair: three trains in three pairs of their own, the track in the default pair.
TEST(StartUp, ANewPlayDirectoryGetsTheShippedTrainColours) {
    TestGame t;
    seedPlayDirectory(t.dir.path(), std::filesystem::path(ZIMBROOK_SOURCE_DIR) / "data");
    const std::string shipped = t.dir.read(colourFileName);
    ASSERT_EQ(shipped.size(), 16u);
    startUp(t.game);
    EXPECT_EQ(t.dir.read(colourFileName), shipped);
    const Settings& s = t.game.settings;
    EXPECT_EQ(s.trackColour, 15);
    EXPECT_EQ(s.backgroundColour, 1);
    for (int a = 1; a <= 3; ++a) {
        for (int b = a + 1; b <= 4; ++b) {
            const auto pair = [&s](int t) {
                return t == 4 ? std::pair(s.trackColour, s.backgroundColour)
                              : std::pair(s.trainForeground(t), s.trainBackground(t));
            };
            EXPECT_NE(pair(a), pair(b)) << a << " and " << b;
        }
    }
}

// The default trains as the train selection screen shows them: each slot's name, and its cars
// as the file lists them, in that train's colours from the colour file.
TEST(StartUp, LoadsTheDefaultTrainsIntoTheirSlots) {
    TestGame t;
    t.copyDefaultData();
    const auto pair = [](int fg, int bg) { return packInt(fg) + packInt(bg); };
    t.dir.write("KORVACLR", pair(14, 1) + pair(12, 0) + pair(10, 5) + pair(15, 1));
    t.display.type("ES");
    EXPECT_THROW(runGame(t.game), ScriptEnded);
    const struct {
        const char* file;
        const char* name;
        int fg, bg;
    } slots[] = {{"KORVAA.CAR", "TRAINA", 14, 1},
                 {"KORVAB.CAR", "TRAINB", 12, 0},
                 {"KORVAC.CAR", "TRAINC", 10, 5}};
    for (int s = 1; s <= 3; ++s) {
        const auto& slot = slots[s - 1];
        const std::string cars = firstLine(t.dir.read(slot.file));
        const int row = 18 + s;
        EXPECT_EQ(t.row(row, 33, 42), std::string(slot.name) + "    ") << slot.file;
        EXPECT_EQ(t.row(row, 44, 43 + static_cast<int>(cars.size())), testing::fromCp437(cars))
            << slot.file;
        EXPECT_EQ(t.row(row, 44 + static_cast<int>(cars.size()), 51),
                  std::string(8 - cars.size(), ' '))
            << slot.file << ": nothing after the last car";
        EXPECT_EQ(t.console.cellAt(row, 44).fg, slot.fg) << slot.file;
        EXPECT_EQ(t.console.cellAt(row, 44).bg, slot.bg) << slot.file;
        EXPECT_EQ(t.game.roster.trainCarCount[static_cast<std::size_t>(s)],
                  static_cast<int>(cars.size()))
            << slot.file;
    }
}

TEST(StartUp, FinishesASaveAKilledGameLeftAndRemovesItsTemporaryFiles) {
    // Killed after the journal was written and .SW1 replaced, before .RT: start-up puts the
    // new .RT in place; a temporary file no journal names is dropped.
    TestGame t;
    t.copyDefaultData();
    t.dir.write("FIX.SW1", "new");
    t.dir.write("FIX.RT", "old");
    t.dir.write(".zb-tmp-RT00000000", "new");
    t.dir.write(".zb-tmp-STRAY00000", "half written");
    t.dir.write(".zb-journal",
                "zimbrook save set\n.zb-tmp-SW10000000 FIX.SW1\n.zb-tmp-RT00000000 FIX.RT\nend\n");
    startUp(t.game);
    EXPECT_EQ(t.dir.read("FIX.SW1"), "new");
    EXPECT_EQ(t.dir.read("FIX.RT"), "new");
    for (const auto& e : std::filesystem::directory_iterator(t.dir.path()))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path().filename();
}

TEST(StartUp, SaysOnceThatAJournalWasSetAside) {
    TestGame t;
    t.copyDefaultData();
    std::filesystem::create_directory(t.dir.path() / "GONE.RT");
    t.dir.write(".zb-tmp-RT00000000", "new");
    t.dir.write(".zb-journal", "zimbrook save set\n.zb-tmp-RT00000000 GONE.RT\nend\n");
    EXPECT_THROW(startUp(t.game), ScriptEnded) << "the notice waits for a key";
    EXPECT_EQ(t.row(11, 15, 76), "IT IS SET ASIDE AS .zb-journal-aside, AND NO FILE WAS CHANGED.");
    EXPECT_TRUE(t.dir.exists(".zb-journal-aside"));
    EXPECT_FALSE(t.dir.exists(".zb-journal"));

    startUp(t.game);  // the next start: no key to wait for, so a notice would end the script
    EXPECT_EQ(t.row(12, 19, 39), "***  PLEASE WAIT  ***");
}

// A failing default train file is reported, the later loads are skipped, and play is reset.
TEST(StartUp, FailingDefaultTrainFileIsReportedAndTheRestSkipped) {
    struct Case {
        const char* name;
        const char* file;
        bool remove;
        std::string bytes;
        int error;
        int slotsLoaded;  // slots filled before the failure
    };
    const Case cases[] = {
        {"first missing", "KORVAA.CAR", true, "", 53, 0},
        {"second missing", "KORVAB.CAR", true, "", 53, 1},
        {"first empty", "KORVAA.CAR", false, "", 62, 0},
        {"third empty", "KORVAC.CAR", false, "", 62, 2},
        {"third too long", "KORVAC.CAR", false, "ABCDEFGH\r\n", 9, 2},
        {"second a directory", "KORVAB.CAR", true, "dir", 75, 1},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.copyDefaultData();
        std::filesystem::remove(t.dir.path() / c.file);
        if (!c.remove) t.dir.write(c.file, c.bytes);
        if (c.remove && c.bytes == "dir") std::filesystem::create_directory(t.dir.path() / c.file);
        t.display.type("k");
        startUp(t.game);
        EXPECT_EQ(t.display.pendingKeys(), 0u) << c.name;
        if (c.error == 53) {
            EXPECT_NE(
                screenText(t.console.screen()).find("A FILE NOT FOUND, START CHECKING THESE:"),
                std::string::npos);
        } else {
            std::string report = "ERROR NUMBER  " + std::to_string(c.error) + " ";
            report.resize(17, ' ');
            EXPECT_EQ(t.row(23, 29, 45), report) << c.name;
        }
        // The missing-file report's last line break scrolls the screen up one row.
        const int waitRow = c.error == 53 ? 11 : 12;
        EXPECT_EQ(t.row(waitRow, 19, 39), "***  PLEASE WAIT  ***")
            << c.name << ": written over the wait screen";

        const Roster& roster = t.game.roster;
        for (std::size_t s = 1; s <= 3; ++s) {
            const bool loaded = static_cast<int>(s) <= c.slotsLoaded;
            EXPECT_EQ(roster.trainName[s].empty(), !loaded) << c.name << " slot " << s;
            if (!loaded) {
                EXPECT_EQ(roster.trainCars[s][1], "") << c.name << ": slot " << s << " untouched";
            }
        }
        for (int n = 1; n <= Files::maxFiles; ++n) EXPECT_FALSE(t.files.isOpen(n)) << c.name;

        EXPECT_EQ(t.game.play.trainsInPlay, 1) << c.name << ": the trap's reset";
        EXPECT_EQ(t.game.play.currentMover, 1) << c.name;
    }
}

// The report takes its key, and the game goes on in the start colours: a train chosen later is
// drawn in the screen colours, never black on black, and the editor opens where a first visit
// starts.
TEST(StartUp, UnreadableColourFileKeepsTheColoursInMemory) {
    const auto start = [](TestGame& t, const std::string& keys) {
        t.copyDefaultData();
        std::filesystem::create_directory(t.dir.path() / "KORVACLR");
        t.display.type("k" + keys);
        EXPECT_THROW(runGame(t.game), ScriptEnded);
    };
    {
        TestGame t;
        start(t, "ESKORVAA\r");
        EXPECT_EQ(t.row(19, 44, 48), testing::fromCp437(firstLine(t.dir.read("KORVAA.CAR"))));
        EXPECT_EQ(t.console.cellAt(19, 44).fg, 15);
        EXPECT_EQ(t.console.cellAt(19, 44).bg, 1);
    }
    {
        TestGame t;
        start(t, "SKORVA\r");
        const Cursor& cursor = t.console.screen().cursor;
        EXPECT_EQ(cursor.row, 1);
        EXPECT_EQ(cursor.col, 9);
        EXPECT_EQ(t.console.cellAt(1, 9).fg, 15);
        EXPECT_EQ(t.console.cellAt(1, 9).bg, 1);
    }
}

}  // namespace
}  // namespace zimbrook
