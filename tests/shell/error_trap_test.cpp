// The general trap's reports, its reset, and that it stays armed for the next error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/game_error.h"
#include "platform/keys/keys.h"
#include "shell/shell.h"
#include "support/test_game.h"

namespace zimbrook {
namespace {

using testing::TestGame;

// A screen full of '#' in 7 on 0, so a report shows what it overwrote and what it left.
void fillScreen(TestGame& t) {
    t.console.setColours(7, 0);
    for (int r = 1; r <= 25; ++r) {
        t.console.locate(r, 1);
        t.console.print(std::string(r == 25 ? 79 : 80, '#'));
    }
}

TEST(ErrorTrap, NumberedReportIsWrittenOverTheScreenFromRow23) {
    TestGame t;
    fillScreen(t);
    t.display.type("k");
    errorTrap(t.game, 62);
    EXPECT_EQ(t.display.pendingKeys(), 0u) << "one key is waited for";
    EXPECT_EQ(t.row(23), std::string(28, '#') + "ERROR NUMBER  62 " + std::string(35, '#'));
    for (int r : {1, 22, 24}) EXPECT_EQ(t.row(r), std::string(80, '#')) << "row " << r;
    EXPECT_EQ(t.console.cellAt(23, 29).fg, 15);
    EXPECT_EQ(t.console.cellAt(23, 29).bg, 1);
    EXPECT_FALSE(t.console.screen().cursor.visible);
}

// A save cut short by an error must neither land half-done nor keep its file number taken.
TEST(ErrorTrap, FileNotFoundNamesTheDefaultFiles) {
    TestGame t;
    fillScreen(t);
    t.display.type("k");
    errorTrap(t.game, 53);
    // The third line's break on the last row scrolls the screen up one row.
    EXPECT_EQ(t.row(22), std::string(28, '#') +
                             "A FILE NOT FOUND, START CHECKING THESE:" + std::string(13, '#'));
    const std::string names = "KORVA.TRK; KORVA.SW1; KORVA.SW2; KORVA.RT; KORVAA.CAR";
    EXPECT_EQ(t.row(23), std::string(14, '#') + names + std::string(66 - names.size(), '#'));
    EXPECT_EQ(t.row(24, 1, 37), std::string(14, '#') + "KORVAB.CAR; KORVAC.CAR" + "#");
    EXPECT_EQ(t.row(21), std::string(80, '#'));
    EXPECT_EQ(t.row(25), std::string(80, ' '));
    EXPECT_EQ(t.row(23).find("ERROR NUMBER"), std::string::npos);
}

TEST(ErrorTrap, ResetsThePlayState) {
    TestGame t;
    t.game.play.trainsInPlay = 3;
    t.game.play.selectedTrain = 2;
    t.game.play.currentMover = 3;
    t.game.play.score = 120;
    t.game.play.ballInFlight = true;
    t.display.type("k");
    errorTrap(t.game, 57);
    EXPECT_EQ(t.game.play.trainsInPlay, 1);
    EXPECT_EQ(t.game.play.selectedTrain, 1);
    EXPECT_EQ(t.game.play.currentMover, 1);
    EXPECT_EQ(t.game.play.score, 0);
    EXPECT_FALSE(t.game.play.ballInFlight);
    EXPECT_TRUE(t.game.movers[1].launched);
}

TEST(ErrorTrap, AnErrorWhileReportingDoesNotTrapAgain) {
    TestGame t;
    t.game.settings.trackColour = 99;  // the report's own colours are refused
    t.game.play.trainsInPlay = 3;
    t.display.type("k");
    EXPECT_NO_THROW(errorTrap(t.game, 62));
    EXPECT_EQ(t.display.pendingKeys(), 0u);
    EXPECT_EQ(t.game.play.trainsInPlay, 1);
}

// From start-up on, each error gets its report and its key, and the menu comes back: a missing
// train file, then an unreadable monitor file at every menu display and at the question's answer.
TEST(ErrorTrap, StaysArmedForErrorAfterError) {
    TestGame t;
    t.copyDefaultData();
    std::filesystem::remove(t.dir.path() / "KORVAA.CAR");
    std::filesystem::create_directory(t.dir.path() / "KORVACMP");
    // 1: missing train, 2: monitor file at the menu, c y: question answered, 3: writing the
    // answer, 4: monitor file at the redraw, q: quit.
    t.display.type(
        "1"
        "2"
        "cy"
        "3"
        "4"
        "q");
    EXPECT_NO_THROW(runGame(t.game));
    EXPECT_EQ(t.display.pendingKeys(), 0u) << "every report waited for its key";
}

TEST(ErrorTrap, ReportStandsOverTheScreenThatFailed) {
    TestGame t;
    t.copyDefaultData();
    std::filesystem::create_directory(t.dir.path() / "KORVACMP");
    t.display.type(
        "1"
        "cy");  // the script ends at the key wait of the answer's report
    EXPECT_THROW(runGame(t.game), ScriptEnded);
    EXPECT_EQ(t.row(2, 15, 59), "Is Your Computer Equiped With A Color Monitor");
    EXPECT_EQ(t.row(23, 29, 45), "ERROR NUMBER  75 ");
}

// A save that fails in the layout editor or on the train screen gets its report and its key,
// and then the same screen comes back with the unsaved work instead of the menu: the second
// try (the disk has room again) saves what was drawn or typed before the failure.
TEST(ErrorTrap, AFailedSaveReturnsIntoTheScreenWithTheUnsavedWork) {
    struct Case {
        const char* what;
        std::string keys;
        const char* file;
        std::string saved;  // what the file must start with
    };
    const std::string f10 = key(scan::f10);
    const Case cases[] = {
        {"layout editor", "sKORVA\r\x19" + f10 + "x" + f10 + "q", "KORVA.TRK",
         std::string(79, char(250))},
        {"train screen", "ecnewt\rXY\rxnewt\r\r\rqq", "NEWT.CAR", "XY\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t;
        t.copyDefaultData();
        // The first save after the menu's first key fails (start-up rewrites the colour file).
        int failures = 0;
        t.files.setSaveStepHook([&](Files::SaveStep s) {
            if (s == Files::SaveStep::fileWritten && t.display.pendingKeys() < c.keys.size() &&
                failures++ == 0)
                throw GameError(err::diskFull);
        });
        t.display.type(c.keys);
        EXPECT_NO_THROW(runGame(t.game));
        EXPECT_EQ(t.display.pendingKeys(), 0u);
        EXPECT_EQ(t.dir.read(c.file).substr(0, c.saved.size()), c.saved);
    }
}

TEST(ErrorTrap, MenuStillShownWhenTheMonitorFileCannotBeRead) {
    TestGame t;
    t.copyDefaultData();
    std::filesystem::create_directory(t.dir.path() / "KORVACMP");
    t.display.type("1");
    EXPECT_THROW(runGame(t.game), ScriptEnded);
    EXPECT_EQ(t.row(6, 25, 42), "Yardmoor Main Menu");
    EXPECT_EQ(t.row(23), std::string(80, ' '));
    EXPECT_EQ(t.console.screen().cursor.row, 14);
}

}  // namespace
}  // namespace zimbrook
