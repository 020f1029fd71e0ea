// The car editor screens: name and cars checks, writing train files, selecting into slots.
#include "roster/car_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "platform/ascii.h"
#include "platform/files/name_cases.h"
#include "platform/game_error.h"
#include "roster/train_files.h"
#include "support/test_game.h"

namespace zimbrook {
namespace {

using testing::TestGame;

// A play directory with one train file (the screens list "*.CAR") and a loaded roster.
struct EditorGame : TestGame {
    // The train file is there because the screen raises an error on a directory with none, as a
    // later test shows. Setting up the slots here gives each test known values to compare against.
    EditorGame() {
        dir.write("DEPOT.CAR", "OLD\r\n");
        // Slots count from 1, and so do the cars within a slot. For t = 2 the first car is "2" and
        // the name is "TRAINB".
        for (std::size_t t = 1; t <= 3; ++t) {
            game.roster.trainCars[t][1] = std::string(1, static_cast<char>('0' + t));
            game.roster.trainName[t] = std::string("TRAIN") + static_cast<char>('A' + t - 1);
        }
        // This must follow the loop: the tests compare trainConsist, which is rebuilt here from
        // the cars just set, so that slot 1 reads "1".
        rebuildConsists(game.roster);
    }
    // Runs a screen until it returns (true) or waits for a key the script lacks (false).
    template <class Screen>
    bool run(Screen screen, const std::string& keys) {
        // The keys are queued before the screen starts. A second run on the same fixture starts
        // the screen afresh but keeps the files, the roster and the rest of the game state, which
        // several tests rely on.
        display.type(keys);
        try {
            // The choice is made at compile time, so the branch that does not fit the screen's
            // signature is not compiled. A default argument is lost when a function is passed as a
            // pointer, which is why trainEditScreen, callable with the game alone, still receives
            // the report here.
            if constexpr (std::is_invocable_v<Screen&, Game&>)
                screen(game);
            else
                screen(game, report);
        } catch (const ScriptEnded&) {
            // A GameError is not caught here, so a failure that leaves the screen reaches the
            // test.
            return false;
        }
        return true;
    }
    ReportError report;  // the trap a save failure goes to; none: the error leaves the screen
    // Compares one cell with the configured highlight colours, not fixed numbers. The background
    // setting is cut to its low three bits before the comparison, so a setting of 9 matches a cell
    // background of 1.
    bool highlighted(int r, int c) const {
        const Cell& cell = console.cellAt(r, c);
        return cell.fg == game.settings.highlightForeground &&
               cell.bg == (game.settings.highlightBackground & 7);
    }
};

// An empty script stops the screen at its first wait for a key, so what is checked is the first
// drawing.
TEST(TrainEditScreen, DrawsItsTextsAndTheNameField) {
    EditorGame t;
    EXPECT_FALSE(t.run(trainEditScreen, ""));
    EXPECT_EQ(t.row(5, 25, 40), "Your Trains Are:");
    EXPECT_EQ(t.row(7, 1, 12), "DEPOT   .CAR");
    EXPECT_EQ(t.row(14, 5, 31), "Press  Q  To Quit When Done");
    // Without an end column the row is read to column 80: 53 characters of text and 23 blanks fill
    // columns 5 to 80.
    EXPECT_EQ(t.row(15, 5),
              "Type The Name (Without '.CAR') Of An Old OR New Train" + std::string(23, ' '));
    // The name field is eight cells wide and the cars field seven. Later tests use that width to
    // tell which of the two is being asked for.
    EXPECT_EQ(t.row(17, 5, 17), "░░░░░░░░     ");
    const Cursor& cursor = t.console.screen().cursor;
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.shape, CursorShape::block);
    EXPECT_EQ(cursor.row, 17);
    EXPECT_EQ(cursor.col, 5);
}

TEST(TrainEditScreen, NameChecks) {
    struct Case {
        std::string typed;
        bool refused;
    };
    // Position matters for a period or a space: either passes as the first character but is
    // refused further on. Length is tested on both sides of the limit, with eight letters accepted
    // and nine refused.
    const Case cases[] = {
        {"ABCDEFGHI", true}, {"A.B", true},  {"A B", true},       {"AB.", true}, {"/X", true},
        {"..\\X", true},     {"A:", true},   {"A*", true},        {"A?", true},  {"A\x1b", true},
        {".AB", false},      {" AB", false}, {"ABCDEFGH", false}, {"x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name \"" + c.typed + "\"");
        EditorGame t;
        // False is expected either way, since a refused name is asked for again and an accepted
        // one leads to the cars prompt. Rows 15 and 16 tell the two apart.
        EXPECT_FALSE(t.run(trainEditScreen, c.typed + "\r"));
        if (c.refused) {
            EXPECT_EQ(t.row(16, 35, 50), " NOT ACCEPTABLE ");
            EXPECT_TRUE(t.highlighted(16, 35));
            EXPECT_TRUE(t.highlighted(16, 50));
            EXPECT_EQ(t.row(17, 5, 17), "░░░░░░░░     ") << "the name is asked again";
        } else {
            EXPECT_EQ(t.row(16, 35, 50), std::string(16, ' '));
            EXPECT_EQ(t.row(15, 5, 38), "You May Create A New Train Called ");
        }
        // Nothing is created until cars are typed.
        EXPECT_EQ(t.files.matchingNames("*.*").size(), 1u);
    }
}

// The train name screen's verdict on every name of the table shared with the other places
// names go.
TEST(TrainEditScreen, TheSharedNameTable) {
    using testing::Typed;
    // One verdict per name settles three things: whether the screen returns, whether the refusal
    // text shows, and whether a new train is offered.
    for (const testing::NameCase& c : testing::nameCases()) {
        SCOPED_TRACE(testing::shown(c.name));
        EditorGame t;
        EXPECT_EQ(t.run(trainEditScreen, c.name + "\r"), c.trainName == Typed::quits);
        EXPECT_EQ(t.row(16, 35, 50),
                  c.trainName == Typed::refused ? " NOT ACCEPTABLE " : std::string(16, ' '));
        if (c.trainName == Typed::taken) {
            EXPECT_EQ(t.row(15, 5, 38), "You May Create A New Train Called ");
        }
        EXPECT_EQ(t.files.matchingNames("*.*").size(), 1u) << "nothing written before the cars";
    }
}

TEST(TrainEditScreen, RefusedPathNameWritesNothingAnywhere) {
    EditorGame t;
    // The directory has to exist, or a missing SUB/X.CAR would prove nothing: the write could have
    // failed for want of a directory.
    std::filesystem::create_directory(t.dir.path() / "SUB");
    // A refusal asks again, so a single script can try all three names in turn.
    EXPECT_FALSE(t.run(trainEditScreen, "SUB/X\r../Y\rA:B\r"));
    EXPECT_FALSE(std::filesystem::exists(t.dir.path() / "SUB" / "X.CAR"));
    EXPECT_FALSE(std::filesystem::exists(t.dir.path().parent_path() / "Y.CAR"));
    EXPECT_EQ(t.files.matchingNames("*.*").size(), 1u);
}

TEST(TrainEditScreen, NewNameOfferedInCapitalsAndWritten) {
    EditorGame t;
    // The result is false because a successful write goes back to the name prompt instead of
    // leaving the screen.
    EXPECT_FALSE(t.run(trainEditScreen, "abc\rXY\r"));
    EXPECT_EQ(t.dir.read("ABC.CAR"), "XY\r\n");
    // After the write the screen starts over with a fresh list.
    EXPECT_EQ(t.row(7, 1, 12), "ABC     .CAR");
    EXPECT_EQ(t.row(15, 5, 59), "Type The Name (Without '.CAR') Of An Old OR New Train  ");
    // Writing a file never changes the roster.
    EXPECT_EQ(t.game.roster.trainConsist[1], "1");
}

TEST(TrainEditScreen, NewTrainShowsItsNameOnRowFifteen) {
    EditorGame t;
    EXPECT_FALSE(t.run(trainEditScreen, "fresh\r"));
    // The name prompt that stood here is 53 characters long and this text 39, so the first 14
    // blanks prove its tail was wiped. The other 23 reach column 80.
    EXPECT_EQ(t.row(15, 5), "You May Create A New Train Called FRESH" + std::string(14 + 23, ' '));
    EXPECT_EQ(t.row(17, 5, 16), "░░░░░░░     ");
}

// Seven cars are the most a train may have. An empty entry for a new train writes no file and does
// not leave the screen, unlike an empty name.
TEST(TrainEditScreen, CarsChecks) {
    struct Case {
        const char* label;
        std::string keys;
        std::string file;  // NEW.CAR afterwards ("" absent)
        bool tooLong;
    };
    const Case cases[] = {
        {"seven accepted", "NEW\rABCDEFG\r", "ABCDEFG\r\n", false},
        {"eight too long", "NEW\rABCDEFGH\r", "", true},
        {"too long then good", "NEW\rABCDEFGHIJ\rAB\r", "AB\r\n", false},
        {"empty creates nothing", "NEW\r\r", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EditorGame t;
        EXPECT_FALSE(t.run(trainEditScreen, c.keys));
        EXPECT_EQ(t.dir.read("NEW.CAR"), c.file);
        if (c.tooLong) {
            EXPECT_EQ(t.row(16, 5, 34), "Current Train:  ABCDEFGH      ");
            EXPECT_EQ(t.row(16, 35, 44), " TOO LONG ");
            EXPECT_TRUE(t.highlighted(16, 35));
            EXPECT_EQ(t.row(17, 5, 16), "░░░░░░░     ") << "the cars are asked again";
        } else {
            // The third case reaches this after a refusal, so it also shows that an accepted entry
            // clears the earlier message.
            EXPECT_EQ(t.row(16, 35, 44), std::string(10, ' '));
        }
    }
}

TEST(TrainEditScreen, EditingAnExistingTrain) {
    struct Case {
        const char* label;
        std::string cars;
        std::string file;
    };
    const Case cases[] = {
        {"empty entry rewrites the old cars", "", "OLD\r\n"},
        {"new cars replace the old", "PQRS", "PQRS\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EditorGame t;
        // Two lines with bare line feeds show that the first line alone is taken as the cars, and
        // that saving rewrites the file as one line ending in CR LF.
        t.dir.write("DEPOT.CAR", "OLD\nSECOND\n");
        // This run stops at the cars prompt so that the old cars can be checked on screen. Nothing
        // has been saved yet, so the next run types the name again and finishes the edit.
        EXPECT_FALSE(t.run(trainEditScreen, "depot\r"));
        EXPECT_EQ(t.row(15, 5, 57), "You May Edit This Train - Press ENTER When Done      ");
        EXPECT_EQ(t.row(16, 5, 22), "Current Train: OLD");
        EXPECT_FALSE(t.run(trainEditScreen, "depot\r" + c.cars + "\r"));
        EXPECT_EQ(t.dir.read("DEPOT.CAR"), c.file);
    }
}

TEST(TrainEditScreen, ATrainThatFailedToSaveIsOfferedAgain) {
    // The first write fails (a full disk); the report returns to the screen, which says so
    // under its prompts, keeps the train when the screen is left, and offers its cars again
    // when its name is typed, Enter saving them.
    struct Case {
        const char* label;
        std::string name;
        // A new train is shown with two spaces after the colon, an existing one with one.
        std::string shown;  // row 16 once the name is typed again
        std::string retyped;
        std::string file;
    };
    const Case cases[] = {
        {"new train, Enter", "newt", "Current Train:  XY", "", "XY\r\n"},
        {"existing train, Enter", "depot", "Current Train: XY", "", "XY\r\n"},
        {"existing train, other cars", "Depot", "Current Train: XY", "ZZ", "ZZ\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EditorGame t;
        const std::string file = upperAscii(c.name) + ".CAR";
        // Empty for the new train, which has no file yet, and "OLD\r\n" for DEPOT. A failed save
        // must leave either as it was.
        const std::string before = t.dir.read(file);
        // The hook throws whenever a save step calls it, so saving keeps failing until the report
        // below removes it.
        t.files.setSaveStepHook([](Files::SaveStep) { throw GameError(err::diskFull); });
        std::vector<int> reported;
        // Returning normally lets the screen carry on after the failure. Removing the hook here
        // means one error is recorded and later saves can succeed.
        t.report = [&](int number) {
            reported.push_back(number);
            t.files.setSaveStepHook({});
        };
        // The keys give the name, then the cars whose save fails, then an empty name that leaves
        // the screen, hence true.
        EXPECT_TRUE(t.run(trainEditScreen, c.name + "\rXY\r\r"));
        EXPECT_EQ(reported, std::vector<int>{err::diskFull});
        EXPECT_EQ(t.dir.read(file), before);

        // Typing another train's name shows that the notice outlasts both leaving the screen and
        // moving on to the cars prompt.
        EXPECT_FALSE(t.run(trainEditScreen, "x\r"));
        const std::string notice =
            " " + upperAscii(c.name) + " IS NOT SAVED: TYPE ITS NAME TO SAVE IT AGAIN ";
        // The end column is inclusive and the text starts at column 5, so it ends at 4 plus its
        // length.
        EXPECT_EQ(t.row(19, 5, 4 + static_cast<int>(notice.size())), notice);
        EXPECT_TRUE(t.highlighted(19, 5));
        EXPECT_FALSE(t.run(trainEditScreen, c.name + "\r"));
        EXPECT_EQ(t.row(16, 5, 4 + static_cast<int>(c.shown.size())), c.shown);
        EXPECT_FALSE(t.run(trainEditScreen, c.name + "\r" + c.retyped + "\r"));
        EXPECT_EQ(t.dir.read(file), c.file);
        EXPECT_EQ(t.row(19, 5, 20), std::string(16, ' ')) << "saved: no longer said";
    }
}

TEST(TrainEditScreen, LeavesOnEmptyNameOrQ) {
    // The last script has a name refused first, showing that q still leaves from the repeated
    // prompt.
    for (const char* keys : {"\r", "q\r", "Q\r", "ABCDEFGHIJ\rq\r"}) {
        SCOPED_TRACE(keys);
        EditorGame t;
        EXPECT_TRUE(t.run(trainEditScreen, keys));
    }
}

TEST(TrainEditScreen, LeadingPeriodPassesButTheWriteIsRefused) {
    EditorGame t;
    // The name passes the prompt, so cars must be typed too before the write is tried and fails.
    // The screen is called without a report, which lets the error out to this test.
    t.display.type(".ab\rXY\r");
    try {
        trainEditScreen(t.game);
        FAIL() << "the write should fail";
    } catch (const GameError& e) {
        EXPECT_EQ(e.number(), err::badFileName);
    }
    EXPECT_EQ(t.files.matchingNames("*.*").size(), 1u);
}

TEST(TrainEditScreen, NoTrainFileAtAllGoesToTheTrap) {
    // A plain TestGame has no DEPOT.CAR. No keys are typed either, so the error has to come before
    // the first prompt.
    TestGame t;
    try {
        trainEditScreen(t.game);
        FAIL();
    } catch (const GameError& e) {
        EXPECT_EQ(e.number(), err::fileNotFound);
    }
}

// Selection: FAST.CAR holds "12", LONG.CAR an over-long line; slots hold "1", "2", "3".
struct SelectCase {
    const char* label;
    std::string keys;
    // True when q ended the screen, false when it was still asking for a name.
    bool returns;
    std::string slot1, slot2;  // consists afterwards
    std::string name1;
    std::string message;  // row 16 from column 15
    // The slot number less one after a name was not found: a miss on slot 2 gives 1. It is back at
    // 0 once the remaining slots have been filled.
    int resume;
};

// Slots are asked for in the order 1, 2, 3 and then 1 again, so filling all three does not end the
// screen. A name that is not found repeats its own slot and leaves the earlier ones loaded.
TEST(TrainSelectScreen, Outcomes) {
    const std::string none(40, ' ');
    const SelectCase cases[] = {
        {"found into slot 1", "fast\r", false, "12", "2", "FAST", none, 0},
        {"q keeps what was loaded", "fast\rq\r", true, "12", "2", "FAST", none, 0},
        {"Q on slot 1", "Q\r", true, "1", "2", "TRAINA", none, 0},
        {"empty entry keeps the slot", "\rfast\r", false, "1", "12", "TRAINA", none, 0},
        {"not found on slot 2 keeps slot 1", "fast\rnone\r", false, "12", "2", "FAST",
         "*** THAT TRAIN NOT FOUND ON THE DISK ***", 1},
        {"path name is not found", "../fast\r", false, "1", "2", "TRAINA",
         "*** THAT TRAIN NOT FOUND ON THE DISK ***", 0},
        {"all three, then slot 1 again", "fast\rfast\rfast\r", false, "12", "12", "FAST", none, 0},
        {"the rest after a not found, then slot 1 again", "fast\rnone\rfast\rfast\r", false, "12",
         "12", "FAST", none, 0},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.label);
        EditorGame t;
        t.dir.write("FAST.CAR", "12\r\n");
        EXPECT_EQ(t.run(trainSelectScreen, c.keys), c.returns);
        const Roster& r = t.game.roster;
        EXPECT_EQ(r.trainConsist[1], c.slot1);
        EXPECT_EQ(r.trainConsist[2], c.slot2);
        EXPECT_EQ(r.trainName[1], c.name1);
        // Columns 15 to 54 are 40 cells, the exact length of the not found message, so this also
        // catches remains of older text.
        EXPECT_EQ(t.row(16, 15, 54), c.message + std::string(40 - c.message.size(), ' '));
        if (!c.message.empty() && c.message != none) {
            EXPECT_TRUE(t.highlighted(16, 15));
        }
        EXPECT_EQ(t.game.carEditor.selectResumeSlot, c.resume);
    }
}

TEST(TrainSelectScreen, NotFoundAsksTheSameSlotAgainWithItsLabelHighlighted) {
    EditorGame t;
    // The empty entry keeps slot 1 and moves on, so the name that fails belongs to slot 2, whose
    // label is on row 20.
    EXPECT_FALSE(t.run(trainSelectScreen, "\rnone\r"));
    EXPECT_EQ(t.row(15, 15),
              "Type The Name (Without '.CAR') Of Train No.  2" + std::string(20, ' '));
    EXPECT_TRUE(t.highlighted(20, 15));
    EXPECT_FALSE(t.highlighted(19, 15));
    EXPECT_EQ(t.row(17, 15, 22), "░░░░░░░░");
}

TEST(TrainSelectScreen, EmptyEntryForAnEmptySlotMustBeNamed) {
    EditorGame t;
    // The name alone is cleared and the slot keeps its car "1", so it is the missing name that
    // makes an empty entry unacceptable.
    t.game.roster.trainName[1].clear();
    EXPECT_FALSE(t.run(trainSelectScreen, "\r"));
    EXPECT_EQ(t.row(16, 15, 43), "*** MUST ENTER VALID NAME ***");
    EXPECT_TRUE(t.highlighted(16, 15));
    EXPECT_EQ(t.game.carEditor.selectResumeSlot, 0);
}

TEST(TrainSelectScreen, SlotRowsShowNamesAndCarsInTrainColours) {
    EditorGame t;
    t.dir.write("FAST.CAR", "12\r\n");
    t.game.settings.colourTable[1] = {14, 4};
    EXPECT_FALSE(t.run(trainSelectScreen, "fast\r"));
    // The label takes columns 15 to 32, the name starts at 33 and the cars at 44, which is the
    // cell whose colours are checked below.
    EXPECT_EQ(t.row(19, 15, 52),
              "First Train Is:   FAST" + std::string(7, ' ') + "12" + std::string(7, ' '));
    EXPECT_EQ(t.row(20, 15, 38), "Second Train Is:  TRAINB");
    EXPECT_EQ(t.row(21, 15, 38), "Third Train Is:   TRAINC");
    EXPECT_FALSE(t.highlighted(19, 15)) << "an answered slot goes back to normal colours";
    EXPECT_TRUE(t.highlighted(20, 15)) << "the slot being asked is highlighted";
    EXPECT_EQ(t.console.cellAt(19, 44).fg, 14);
    EXPECT_EQ(t.console.cellAt(19, 44).bg, 4);
}

TEST(TrainSelectScreen, OverLongTrainGoesToTheTrapWithTheSlotKept) {
    EditorGame t;
    // Eight cars are one too many. The error has to come before the slot is changed, so that
    // neither its cars nor its name is half replaced.
    t.dir.write("LONG.CAR", "ABCDEFGH\r\n");
    t.display.type("long\r");
    try {
        trainSelectScreen(t.game);
        FAIL();
    } catch (const GameError& e) {
        EXPECT_EQ(e.number(), err::subscriptOutOfRange);
    }
    EXPECT_EQ(t.game.roster.trainConsist[1], "1");
    EXPECT_EQ(t.game.roster.trainName[1], "TRAINA");
}

TEST(CarEditorMenu, TextsKeysAndDispatch) {
    EditorGame t;
    // A key the menu does not know is passed over, and the menu goes on waiting.
    EXPECT_FALSE(t.run(carEditorMenu, "x"));
    EXPECT_EQ(t.row(5, 25, 52), "Edit The Cars On Your Trains");
    EXPECT_EQ(t.row(7, 15, 61), "C  Create A New Train Or Edit An Existing Train");
    EXPECT_EQ(t.row(8, 15, 60), "S  Select Which Train Is First, Second & Third");
    EXPECT_EQ(t.row(9, 15, 34), "Q  Or  ESC   To Quit");
    const Cursor& cursor = t.console.screen().cursor;
    EXPECT_EQ(cursor.row, 14);
    EXPECT_EQ(cursor.col, 12);
    EXPECT_EQ(cursor.shape, CursorShape::block);
    EXPECT_TRUE(cursor.visible);

    // In the last script z is ignored, c opens the edit screen and Enter leaves it, s opens the
    // selection and q with Enter leaves that, and the final q quits the menu. Menu keys act at
    // once, while the screens' names need Enter.
    for (const char* keys : {"q", "Q", "\x1b", "\r",
                             "zc\rs"
                             "q\rq"}) {
        SCOPED_TRACE(keys);
        EditorGame g;
        EXPECT_TRUE(g.run(carEditorMenu, keys));
        EXPECT_EQ(g.row(5), std::string(80, ' ')) << "left with a cleared screen";
    }

    EditorGame created;
    // After AB is saved the edit screen asks for a name again, so a further Enter is needed to get
    // back to the menu before q can quit it.
    EXPECT_TRUE(created.run(carEditorMenu, "cnew\rAB\r\rq"));
    EXPECT_EQ(created.dir.read("NEW.CAR"), "AB\r\n");
}

}  // namespace
}  // namespace zimbrook
