// Save sets: four files replaced together, whatever fails and wherever the process is
// killed, and the start-up clean-up of what a killed game left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/files.h"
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
    files.closeFile(1);  // the set's files went with it: nothing to commit now
    EXPECT_EQ(readAll(dir), Contents{});

    SaveSet save(files);
    files.openFile("NEW.SW1", FileMode::random, 1, 2);
    save.commit();
    EXPECT_EQ(readAll(dir), (Contents{{"NEW.SW1", ""}}));
}

TEST(SaveSet, ASaveAfterAFailedCommitFirstCompletesThePendingSet) {
    // The game goes on after a commit failed with its journal written: the next save set
    // (here one other file) must first put the rest of the pending set in place, or the set
    // would be left half new once that journal was replaced.
    for (const Step failAt : {Step::journalWritten, Step::fileReplaced}) {
        TempDir dir;
        writeAll(dir, oldSet);
        Files files(dir.path());
        files.setSaveStepHook([&](Step s) {
            if (s == failAt) throw GameError(err::diskFull);
        });
        EXPECT_THROW(saveNewSet(files), GameError);
        files.setSaveStepHook({});
        {
            SaveSet save(files);
            files.openFile("OTHER.CAR", FileMode::output, 1);
            files.writeFileLine(1, "later");
            files.closeFile(1);
            save.commit();
        }
        Contents expected = newSet;
        expected["OTHER.CAR"] = "later\r\n";
        EXPECT_EQ(readAll(dir), expected) << static_cast<int>(failAt);
        files.recover();
        EXPECT_EQ(readAll(dir), expected) << static_cast<int>(failAt);
    }
}

// A journal is written by the game only; one naming a directory, or one that is itself no
// readable file, is set aside once, tells start-up so, changes no file and blocks no later
// save. Symlinks are never followed: a temporary that is one is removed, not put in place.
TEST(StartUpCleanUp, AJournalThatCannotBeCompletedIsSetAsideOnce) {
    const std::string header = "zimbrook save set\n";
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> make;
    };
    const Case cases[] = {
        {"a temporary that is a directory",
         [&](const TempDir& d) {
             fs::create_directory(d.path() / ".zb-tmp-DIRDIRDIR0");
             d.write(".zb-tmp-AAAAAAAAAA", "new");
             d.write(".zb-journal",
                     header + ".zb-tmp-AAAAAAAAAA SET.RT\n" + ".zb-tmp-DIRDIRDIR0 SET.TRK\nend\n");
         }},
        {"a target that is a directory",
         [&](const TempDir& d) {
             fs::create_directory(d.path() / "GONE.RT");
             d.write(".zb-tmp-AAAAAAAAAA", "new");
             d.write(".zb-tmp-BBBBBBBBBB", "new");
             d.write(".zb-journal",
                     header + ".zb-tmp-AAAAAAAAAA SET.TRK\n" + ".zb-tmp-BBBBBBBBBB GONE.RT\nend\n");
         }},
        {"a temporary that is a symlink",
         [&](const TempDir& d) {
             d.write("ELSEWHERE", "not ours");
             fs::create_symlink(d.path() / "ELSEWHERE", d.path() / ".zb-tmp-LINKLINK00");
             d.write(".zb-journal", header + ".zb-tmp-LINKLINK00 SET.TRK\nend\n");
         }},
        {"a journal that is a directory",
         [&](const TempDir& d) { fs::create_directory(d.path() / ".zb-journal"); }},
        {"an earlier one set aside already",
         [&](const TempDir& d) {
             d.write(".zb-journal-aside", "earlier");
             fs::create_directory(d.path() / ".zb-journal");
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeAll(dir, oldSet);
        c.make(dir);
        Contents before = readAll(dir);
        Files files(dir.path());
        const std::optional<std::string> aside = files.recover();
        ASSERT_TRUE(aside.has_value()) << c.what;
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / ".zb-journal"))) << c.what;
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir.path() / *aside))) << c.what;
        for (const auto& [name, bytes] : oldSet)
            EXPECT_EQ(dir.read(name), bytes) << c.what << ": " << name;
        if (before.count("ELSEWHERE")) {
            EXPECT_EQ(dir.read("ELSEWHERE"), "not ours") << c.what;
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / ".zb-tmp-LINKLINK00")));
        }
        if (before.count(".zb-journal-aside")) {
            EXPECT_EQ(*aside, ".zb-journal-aside-2") << c.what;
            EXPECT_EQ(dir.read(".zb-journal-aside"), "earlier") << c.what;
        }

        saveNewSet(files);
        for (const auto& [name, bytes] : newSet)
            EXPECT_EQ(dir.read(name), bytes) << c.what << ": the later save, " << name;
        Files restarted(dir.path());
        EXPECT_EQ(restarted.recover(), std::nullopt) << c.what << ": said only once";

        // Met by a save instead of start-up, the journal is set aside just the same.
        TempDir again;
        writeAll(again, oldSet);
        c.make(again);
        Files playing(again.path());
        saveNewSet(playing);
        for (const auto& [name, bytes] : newSet)
            EXPECT_EQ(again.read(name), bytes) << c.what << ": a save meeting it, " << name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(again.path() / ".zb-journal"))) << c.what;
    }
}

TEST(StartUpCleanUp, AJournalThatIsASymlinkIsRemovedAndNeverObeyed) {
    TempDir dir;
    writeAll(dir, oldSet);
    const std::string journal = "zimbrook save set\n.zb-tmp-AAAAAAAAAA SET.TRK\nend\n";
    dir.write("ELSEWHERE", journal);
    dir.write(".zb-tmp-AAAAAAAAAA", "planted");
    fs::create_symlink(dir.path() / "ELSEWHERE", dir.path() / ".zb-journal");
    Files files(dir.path());
    EXPECT_EQ(files.recover(), std::nullopt);
    Contents expected = oldSet;
    expected["ELSEWHERE"] = journal;
    EXPECT_EQ(readAll(dir), expected);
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
