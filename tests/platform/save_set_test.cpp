// Save sets: four files replaced together, whatever fails and wherever the process is
// killed, and the start-up clean-up of what a killed game left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/game_error.h"
#include "support/test_game.h"

namespace zimbrook {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

using Contents = std::map<std::string, std::string>;
using Step = Files::SaveStep;

const Contents oldSet = {
    {"SET.TRK", "old layout"}, {"SET.SW1", "old grid"}, {"SET.SW2", "old exits"},
    {"SET.RT", "old route"},   {"OTHER.CAR", "kept"},
};
// The new versions: two text files, and two record files with their first record rewritten
// (one grows).
const Contents newSet = {
    {"SET.TRK", "new layout, longer"}, {"SET.SW1", "new grid"}, {"SET.SW2", "new exits\r\n"},
    {"SET.RT", "new route\r\n"},       {"OTHER.CAR", "kept"},
};

void writeAll(const TempDir& dir, const Contents& files) {
    for (const auto& [name, bytes] : files) dir.write(name, bytes);
}

Contents readAll(const TempDir& dir) {
    Contents files;
    for (const auto& e : fs::directory_iterator(dir.path()))
        files[e.path().filename()] = e.is_directory() ? "<dir>" : dir.read(e.path().filename());
    return files;
}

// Rewrites the four files of the set the way charting does: record files and text files,
// opened and closed in turn.
void saveNewSet(Files& files) {
    SaveSet save(files);
    files.openFile("SET.SW1", FileMode::random, 4, 3);
    files.setFields(4, {3});
    files.setField(4, 0, "new");
    files.putRecord(4, 1);
    files.openFile("SET.SW2", FileMode::output, 2);
    files.writeFileLine(2, "new exits");
    files.closeFile(4);
    files.closeFile(2);
    files.openFile("SET.RT", FileMode::output, 3);
    files.writeFileLine(3, "new route");
    files.closeFile(3);
    files.openFile("set.trk", FileMode::random, 1, 18);
    files.setFields(1, {18});
    files.setField(1, 0, "new layout, longer");
    files.putRecord(1, 1);
    files.closeFile(1);
    save.commit();
}

// Runs saveNewSet and stops it at the given occurrence of a step: by an error there, or
// by ending the process there, as a kill would (no unwinding, no clean-up).
void stopSaveAt(const TempDir& dir, Step stopAt, int occurrence, bool kill) {
    Files files(dir.path());
    int seen = 0;
    files.setSaveStepHook([&](Step s) {
        if (s != stopAt || ++seen != occurrence) return;
        if (kill) ::_exit(0);
        throw GameError(err::diskFull);
    });
    if (!kill) {
        EXPECT_THROW(saveNewSet(files), GameError);
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            saveNewSet(files);
        } catch (...) {
        }
        ::_exit(1);  // the kill point was never reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the stop was not reached";
}

TEST(SaveSet, ReplacesAllFilesTogetherAndLeavesNothingBehind) {
    TempDir dir;
    writeAll(dir, oldSet);
    Files files(dir.path());
    saveNewSet(files);
    EXPECT_EQ(readAll(dir), newSet);
}

TEST(SaveSet, StoppedAnywhereLeavesAllOldOrAllNew) {
    struct Case {
        Step step;
        int occurrence;
        bool allNew;  // which whole set start-up ends with
    };
    const Case cases[] = {
        {Step::fileWritten, 1, false},   {Step::fileWritten, 2, false},
        {Step::fileWritten, 3, false},   {Step::fileWritten, 4, false},
        {Step::journalWritten, 1, true}, {Step::fileReplaced, 1, true},
        {Step::fileReplaced, 2, true},   {Step::fileReplaced, 3, true},
        {Step::fileReplaced, 4, true},   {Step::journalRemoved, 1, true},
    };
    for (const bool kill : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(kill ? "killed" : "failed") + " at step " +
                                     std::to_string(static_cast<int>(c.step)) + " #" +
                                     std::to_string(c.occurrence);
            TempDir dir;
            writeAll(dir, oldSet);
            stopSaveAt(dir, c.step, c.occurrence, kill);
            // An error before the commit is final cleans up at once.
            if (!kill && !c.allNew) {
                EXPECT_EQ(readAll(dir), oldSet) << what;
            }

            Files restarted(dir.path());
            restarted.recover();
            EXPECT_EQ(readAll(dir), c.allNew ? newSet : oldSet) << what;
        }
    }
}

TEST(SaveSet, AFileThatCannotBeReplacedStopsTheWholeSet) {
    // A directory in place of one file of the set fails the way a locked file does, and
    // the files written before it stay unreplaced.
    for (const char* blocked : {"SET.SW1", "SET.SW2", "SET.RT", "SET.TRK"}) {
        TempDir dir;
        Contents before = oldSet;
        before.erase(blocked);
        writeAll(dir, before);
        fs::create_directory(dir.path() / blocked);
        Files files(dir.path());
        try {
            saveNewSet(files);
            ADD_FAILURE() << blocked << ": saved";
        } catch (const GameError& e) {
            EXPECT_EQ(e.number(), err::pathFileAccessError) << blocked;
        }
        before[blocked] = "<dir>";
        EXPECT_EQ(readAll(dir), before) << blocked;
        // The file numbers of the abandoned set are free again.
        EXPECT_NO_THROW(files.openFile("OTHER.CAR", FileMode::input, 4)) << blocked;
    }
}

TEST(SaveSet, AbandonedSetWritesNothingAndANewRecordFileAppearsOnlyWithTheSet) {
    TempDir dir;
    Files files(dir.path());
    {
        SaveSet save(files);
        files.openFile("NEW.SW1", FileMode::random, 1, 2);
        files.openFile("NEW.SW2", FileMode::output, 2);
        files.writeFileLine(2, "1");
        files.closeFile(2);
        EXPECT_FALSE(dir.exists("NEW.SW1"));
    }
    EXPECT_EQ(readAll(dir), Contents{});
    files.closeAll();  // the set's files went with it: nothing to commit now
    EXPECT_EQ(readAll(dir), Contents{});

    SaveSet save(files);
    files.openFile("NEW.SW1", FileMode::random, 1, 2);
    save.commit();
    EXPECT_EQ(readAll(dir), (Contents{{"NEW.SW1", ""}}));
}

TEST(StartUpCleanUp, RemovesTemporaryFilesAndIgnoresAForeignJournal) {
    struct Case {
        const char* what;
        std::string journal;
    };
    const Case cases[] = {
        {"no journal", ""},
        {"not ours", "rm -rf /\n"},
        {"cut short", "zimbrook save set\n.zb-tmp-AAAAAAAAAA SET.TRK\n"},
        {"names outside the directory", "zimbrook save set\n.zb-tmp-AAAAAAAAAA ../SET.TRK\nend\n"},
        {"renames a plain file", "zimbrook save set\nOTHER.CAR SET.TRK\nend\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeAll(dir, oldSet);
        dir.write(".zb-tmp-AAAAAAAAAA", "stray");
        dir.write(".zb-tmp-BBBBBBBBBB", "stray");
        if (!c.journal.empty()) dir.write(".zb-journal", c.journal);
        Files files(dir.path());
        files.recover();
        EXPECT_EQ(readAll(dir), oldSet) << c.what;
    }
}

}  // namespace
}  // namespace zimbrook
