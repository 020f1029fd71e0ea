// Train files: the default load, the editor's lookup, the rebuild and the written format.
#include "roster/train_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/game_error.h"
#include "support/test_game.h"

namespace zimbrook {
namespace {

using testing::TestGame;

// Runs the callable and returns the number of the GameError it raises, or 0 when it returns
// normally. A test that expects an error therefore also fails when nothing is raised; exceptions
// of other types pass through.
int errorOf(auto&& run) {
    try {
        run();
    } catch (const GameError& e) {
        return e.number();
    }
    return 0;
}

// Puts one character of cars into each of the seven cells of slot t, counted from 1: "OLD" gives
// "O", "L", "D" and four empty cells. The empty cells matter, since a longer earlier train would
// otherwise leave its last cars behind.
void fillSlot(Roster& roster, int t, const std::string& cars) {
    for (std::size_t k = 1; k <= 7; ++k)
        roster.trainCars[static_cast<std::size_t>(t)][k] =
            k <= cars.size() ? cars.substr(k - 1, 1) : "";
    // The consist string and the car count are derived from the cells, so they are stale until
    // this call.
    rebuildConsists(roster);
}

TEST(DefaultTrains, ShippedFilesLoadThreeDifferentTrains) {
    TestGame t;
    t.copyDefaultData();
    loadDefaultTrains(t.files, t.game.roster);
    // The counts and consists checked below are derived from the car cells by this rebuild.
    rebuildConsists(t.game.roster);
    const Roster& r = t.game.roster;
    EXPECT_EQ(r.trainName[1], "TRAINA");
    EXPECT_EQ(r.trainName[2], "TRAINB");
    EXPECT_EQ(r.trainName[3], "TRAINC");
    for (int n = 1; n <= 3; ++n) {
        const auto i = static_cast<std::size_t>(n);
        EXPECT_GT(r.trainCarCount[i], 0) << n;
        EXPECT_LE(r.trainCarCount[i], 7) << n;
        EXPECT_EQ(r.trainCarCount[i], static_cast<int>(r.trainConsist[i].size()));
    }
    // All three pairs are compared because inequality does not carry over: 1 differing from 2, and
    // 2 from 3, would still allow 1 to equal 3.
    EXPECT_NE(r.trainConsist[1], r.trainConsist[2]);
    EXPECT_NE(r.trainConsist[2], r.trainConsist[3]);
    EXPECT_NE(r.trainConsist[1], r.trainConsist[3]);
    for (const char* name : {"KORVAA.CAR", "KORVAB.CAR", "KORVAC.CAR"}) {
        const std::string bytes = t.dir.read(name);
        // Stops here for a shorter file, since size() - 2 would wrap round and substr would throw.
        ASSERT_GE(bytes.size(), 2u) << name;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
        // The first line feed being the last byte proves that there is no second line.
        EXPECT_EQ(bytes.find('\n'), bytes.size() - 1) << name << " holds one line";
    }
}

TEST(DefaultTrains, FailingFileStopsTheLoadAndKeepsTheSlot) {
    struct Case {
        const char* file;
        std::optional<std::string> bytes;  // nullopt: the file is missing
        int error;
        int failingSlot;
    };
    // A missing file and an empty one raise different errors. Eight characters are one more than
    // the seven cells of a slot, and the 300 characters without a line end must fail in the same
    // way.
    const Case cases[] = {
        {"KORVAA.CAR", std::nullopt, err::fileNotFound, 1},
        {"KORVAB.CAR", std::nullopt, err::fileNotFound, 2},
        {"KORVAB.CAR", "", err::inputPastEnd, 2},
        {"KORVAC.CAR", "", err::inputPastEnd, 3},
        {"KORVAB.CAR", "12345678\r\n", err::subscriptOutOfRange, 2},
        {"KORVAC.CAR", std::string(300, 'X'), err::subscriptOutOfRange, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " error " + std::to_string(c.error));
        TestGame t;
        t.copyDefaultData();
        // Only the file under test is spoilt; the other default files stay good, so the load gets
        // as far as the failing slot.
        if (c.bytes)
            t.dir.write(c.file, *c.bytes);
        else
            std::filesystem::remove(t.dir.path() / c.file);
        Roster& r = t.game.roster;
        // Marks the slot with a train and a name that no default file holds, so that a partial
        // overwrite would show.
        fillSlot(r, c.failingSlot, "OLD");
        r.trainName[static_cast<std::size_t>(c.failingSlot)] = "KEPT";

        EXPECT_EQ(errorOf([&] { loadDefaultTrains(t.files, t.game.roster); }), c.error);
        // Deriving the consist again from the cells shows that the cells themselves kept "OLD",
        // not just the string made earlier.
        rebuildConsists(r);
        const auto f = static_cast<std::size_t>(c.failingSlot);
        EXPECT_EQ(r.trainConsist[f], "OLD");
        EXPECT_EQ(r.trainName[f], "KEPT");
        // Slots before the failing one were already loaded and keep their new names: slot 1 gives
        // 'A' + 0, "TRAINA", and slot 2 "TRAINB". When slot 1 fails the loop does not run.
        for (std::size_t s = 1; s < f; ++s)
            EXPECT_EQ(r.trainName[s], std::string("TRAIN") + char('A' + s - 1));
        EXPECT_FALSE(t.files.isOpen(1)) << "the failing file is closed";
    }
}

struct LookupCase {
    const char* label;
    std::optional<std::string> fileBytes;  // TESTCAR.CAR; nullopt: absent
    std::string typed;
    FileStatus status;
    std::string slotAfter;  // slot 2 held "ABCDEF" before
};

// A lookup's outcome, and the slot after loading what was found, as the selection does.
TEST(TrainLookup, OutcomesLoadedIntoSlotTwo) {
    // A file of zero bytes is not found, while one holding just a line end is found as a train
    // without cars and empties the slot. The refused names run with a good TESTCAR.CAR present, so
    // a missing file cannot explain their result.
    const LookupCase cases[] = {
        {"three cars", "ABC\r\n", "testcar", FileStatus::found, "ABC"},
        {"two cars replace six", "XY\r\n", "TestCar", FileStatus::found, "XY"},
        {"empty first line", "\r\n", "testcar", FileStatus::found, ""},
        {"first line without line end", "PQ", "testcar", FileStatus::found, "PQ"},
        {"only the first line counts", "DE\r\nFGHIJ\r\n", "testcar", FileStatus::found, "DE"},
        {"zero bytes is not found", "", "testcar", FileStatus::notFound, "ABCDEF"},
        {"missing file", std::nullopt, "testcar", FileStatus::notFound, "ABCDEF"},
        {"Q quits", "ABC\r\n", "q", FileStatus::quit, "ABCDEF"},
        {"path separator", "ABC\r\n", "../testcar", FileStatus::notFound, "ABCDEF"},
        {"drive colon", "ABC\r\n", "C:TESTCAR", FileStatus::notFound, "ABCDEF"},
        {"wildcard", "ABC\r\n", "TEST*", FileStatus::notFound, "ABCDEF"},
        {"nine characters", "ABC\r\n", "TESTCARXY", FileStatus::notFound, "ABCDEF"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.label);
        TestGame t;
        if (c.fileBytes) t.dir.write("TESTCAR.CAR", *c.fileBytes);
        fillSlot(t.game.roster, 2, "ABCDEF");
        const TrainLookup found = lookUpTrainFile(t.files, c.typed);
        EXPECT_EQ(found.status, c.status);
        // The lookup only returns the cars; the slot changes here, so quit and notFound must leave
        // "ABCDEF" in place.
        if (found.status == FileStatus::found) loadTrain(t.game.roster, 2, found.cars);
        const Roster& r = t.game.roster;
        EXPECT_EQ(r.trainConsist[2], c.slotAfter);
        EXPECT_EQ(r.trainCarCount[2], static_cast<int>(c.slotAfter.size()));
        // Checks all seven cells: after "XY" replaces "ABCDEF", cells 3 to 7 must be empty.
        for (std::size_t k = 1; k <= 7; ++k)
            EXPECT_EQ(r.trainCars[2][k],
                      k <= c.slotAfter.size() ? c.slotAfter.substr(k - 1, 1) : "");
        EXPECT_EQ(r.trainCarCount[4], 0);
        EXPECT_FALSE(t.files.isOpen(4));
    }
}

// An empty name gives the same result as a file with an empty first line: found, with no cars.
TEST(TrainLookup, EmptyNameLooksNothingUp) {
    TestGame t;
    const TrainLookup found = lookUpTrainFile(t.files, "");
    EXPECT_EQ(found.status, FileStatus::found);
    EXPECT_EQ(found.cars, "");
}

// Both SUB/X.CAR and X.CAR exist, so the lookup may neither follow the path nor drop the directory
// part and open X.CAR instead.
TEST(TrainLookup, NameOutsideThePlayDirectoryIsNeverOpened) {
    TestGame t;
    std::filesystem::create_directory(t.dir.path() / "SUB");
    t.dir.write("SUB/X.CAR", "AB\r\n");
    t.dir.write("X.CAR", "CD\r\n");
    EXPECT_EQ(lookUpTrainFile(t.files, "SUB/X").status, FileStatus::notFound);
}

TEST(TrainLookup, DirectoryNamedLikeATrainIsNotFound) {
    TestGame t;
    std::filesystem::create_directory(t.dir.path() / "DEPOT.CAR");
    EXPECT_EQ(lookUpTrainFile(t.files, "depot").status, FileStatus::notFound);
    EXPECT_FALSE(t.files.isOpen(4));
}

// The limit of seven cars applies when loading, not when looking up. The eighth character must
// raise the error before any cell changes, hence the check that cell 1 still holds "A".
TEST(LoadTrain, OverLongLineRaisesNineAndKeepsTheSlot) {
    TestGame t;
    t.dir.write("LONG.CAR", "12345678\r\n");
    fillSlot(t.game.roster, 2, "ABCDEF");
    // Only looked at, the line is no error.
    const TrainLookup found = lookUpTrainFile(t.files, "long");
    EXPECT_EQ(found.status, FileStatus::found);
    EXPECT_EQ(found.cars, "12345678");
    EXPECT_EQ(errorOf([&] { loadTrain(t.game.roster, 2, found.cars); }), err::subscriptOutOfRange);
    EXPECT_EQ(t.game.roster.trainConsist[2], "ABCDEF");
    EXPECT_EQ(t.game.roster.trainCars[2][1], "A");
    EXPECT_EQ(t.game.roster.trainCarCount[2], 6);
    EXPECT_FALSE(t.files.isOpen(4));
}

TEST(TrainLookup, BinaryFirstLineIsKeptByteForByte) {
    TestGame t;
    // The zero bytes follow the line end, so none of them may reach the train.
    t.dir.write("BIN.CAR", std::string("\xDB\x01\xFF\x80", 4) + "\r\n" + std::string(100000, '\0'));
    const TrainLookup found = lookUpTrainFile(t.files, "BIN");
    EXPECT_EQ(found.status, FileStatus::found);
    loadTrain(t.game.roster, 1, found.cars);
    // No rebuild is called here: loadTrain brings the consist up to date itself.
    EXPECT_EQ(t.game.roster.trainConsist[1], std::string("\xDB\x01\xFF\x80", 4));
}

TEST(RebuildConsists, BallHasNoCars) {
    // The game's own roster: clang 14's front end crashes on a local Roster variable.
    TestGame t;
    Roster& r = t.game.roster;
    // A stale count that the rebuild must reset to 0, while slot 3 is counted from its cells.
    r.trainCarCount[4] = 5;
    r.trainCars[3][1] = "Z";
    rebuildConsists(r);
    EXPECT_EQ(r.trainCarCount[4], 0);
    EXPECT_EQ(r.trainConsist[3], "Z");
    EXPECT_EQ(r.trainCarCount[3], 1);
}

// The caller gives the name without .CAR. The old file is longer than the new line, so "more"
// would survive if the file were overwritten in place without being cut. A train without cars is
// still written as a line end, which the lookup reads back as found.
TEST(WriteTrainFile, OneLineEndedByCrLfReplacingTheOldFile) {
    TestGame t;
    t.dir.write("OLD.CAR", "ABCDEFG\r\nmore\r\n");
    writeTrainFile(t.files, "OLD", "XY");
    EXPECT_EQ(t.dir.read("OLD.CAR"), "XY\r\n");
    writeTrainFile(t.files, "EMPTY", "");
    EXPECT_EQ(t.dir.read("EMPTY.CAR"), "\r\n");
    EXPECT_FALSE(t.files.isOpen(5));
    // A name with nothing before its dot is refused with an error.
    EXPECT_EQ(errorOf([&] { writeTrainFile(t.files, ".AB", "XY"); }), err::badFileName);
}

}  // namespace
}  // namespace zimbrook
