// The best score of each layout: the file read whole, in part or not at all, a game's score
// merged in with a best another game wrote, and the crash line that tells it.
#include "play/best_scores.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "layouts/key_line_fixture.h"
#include "play/play_fixture.h"

namespace zimbrook {
namespace {

using testing::PlayGame;
using testing::TestGame;

// Each case compares the whole result, so an entry too many fails just as a missing one does.
TEST(BestScores, TheFileGivesWhatReadsAsABestAndNothingElse) {
    struct Case {
        const char* what;
        // Nothing here means that the file is never written, as against a file that is there and
        // holds no lines.
        std::optional<std::string> file;
        BestScores bests;
    };
    // The damaged case holds one fault a line: no number, a minus sign, a dot in the name, a
    // letter after the digits, a name of eleven letters, a zero score, ten digits, a leading
    // space. Leading zeros are no fault, so YARD 0012 reads as 12. The binary case gives its
    // length of 14 because a plain C string would end at the zero byte, after one character.
    const Case cases[] = {
        {"missing", std::nullopt, {}},
        {"empty", "", {}},
        {"as written", "KORVA 399\r\nLOOP 12\r\n", {{"KORVA", 399}, {"LOOP", 12}}},
        {"without line ends, in lower case", "korva 399", {{"KORVA", 399}}},
        {"damaged lines left out",
         "KORVA 399\r\nJUNK\r\nLOOP -5\r\nA.B 3\r\nMEADOWS 12x\r\nTOOLONGNAME 4\r\n"
         "YARD 0012\r\nZERO 0\r\nHUGE 1234567890\r\n STARTER 8\r\n",
         {{"KORVA", 399}, {"YARD", 12}}},
        {"a name twice keeps the higher", "KORVA 3\r\nKORVA 40\r\nKORVA 7\r\n", {{"KORVA", 40}}},
        {"binary", std::string("\xff\x00\x1a KORVA 9\r\n\x80", 14), {}},
    };
    for (const Case& c : cases) {
        // A new game for each case gives it a play directory without the file of the case before.
        TestGame t;
        if (c.file) t.dir.write(bestScoreFileName, *c.file);
        EXPECT_EQ(readBestScores(t.files), c.bests) << c.what;
    }
    TestGame t;
    // A directory of that name exists but cannot be read as a file; the answer must be no bests,
    // not an exception.
    std::filesystem::create_directory(t.dir.path() / bestScoreFileName);
    EXPECT_EQ(readBestScores(t.files), BestScores{}) << "a directory in its place";
}

// A score has to beat the higher of the best in memory and the best in the file. With 450 known
// and 500 stored, 480 sets nothing and 500 is told; with 450 known and no file, the same 480 is a
// new best.
TEST(BestScores, AGameSetsABestOnlyByBeatingTheOneKnownOrStored) {
    struct Case {
        const char* what;
        std::optional<std::string> fileBefore;
        BestScores knownBefore;
        std::string layout;
        // The score is rounded before it is compared: against a stored 399, a score of 399.5
        // counts as 400 and wins, while 399.0 only equals it.
        float score;
        // Nothing is expected where there is no best to tell, as when the first score is 0 or
        // below.
        std::optional<BestScoreNote> note;
        std::optional<std::string> fileAfter;  // nothing: no file
    };
    // The 3e12 case ends at 999999999, the largest number of nine digits; ten digits would be
    // dropped when the file is next read. The case with two layouts also fixes the order written:
    // KORVA comes before LOOP although the file had LOOP first.
    const Case cases[] = {
        {"no best yet, nothing scored",
         std::nullopt,
         {},
         "KORVA",
         0.0f,
         std::nullopt,
         std::nullopt},
        {"below zero", std::nullopt, {}, "KORVA", -40.0f, std::nullopt, std::nullopt},
        {"a first best",
         std::nullopt,
         {},
         "KORVA",
         399.4f,
         BestScoreNote{"KORVA", 399, true},
         "KORVA 399\r\n"},
        {"below the best",
         "KORVA 399\r\n",
         {},
         "KORVA",
         250.0f,
         BestScoreNote{"KORVA", 399, false},
         "KORVA 399\r\n"},
        {"equal is no new best",
         "KORVA 399\r\n",
         {},
         "KORVA",
         399.0f,
         BestScoreNote{"KORVA", 399, false},
         "KORVA 399\r\n"},
        {"rounded as shown",
         "KORVA 399\r\n",
         {},
         "KORVA",
         399.5f,
         BestScoreNote{"KORVA", 400, true},
         "KORVA 400\r\n"},
        {"another game's best meanwhile",
         "KORVA 500\r\n",
         {{"KORVA", 450}},
         "KORVA",
         480.0f,
         BestScoreNote{"KORVA", 500, false},
         "KORVA 500\r\n"},
        {"a best known only here",
         std::nullopt,
         {{"KORVA", 450}},
         "KORVA",
         480.0f,
         BestScoreNote{"KORVA", 480, true},
         "KORVA 480\r\n"},
        {"other layouts kept, the name in upper case",
         "LOOP 7\r\nKORVA 3\r\n",
         {},
         "korva",
         5.0f,
         BestScoreNote{"KORVA", 5, true},
         "KORVA 5\r\nLOOP 7\r\n"},
        {"a damaged file replaced",
         std::string("\xff\xfe junk\r\nKORVA x\r\n"),
         {},
         "KORVA",
         10.0f,
         BestScoreNote{"KORVA", 10, true},
         "KORVA 10\r\n"},
        {"too large for nine digits",
         std::nullopt,
         {},
         "KORVA",
         3e12f,
         BestScoreNote{"KORVA", 999999999, true},
         "KORVA 999999999\r\n"},
    };
    for (const Case& c : cases) {
        TestGame t;
        if (c.fileBefore) t.dir.write(bestScoreFileName, *c.fileBefore);
        // A copy, because recordScore updates the bests it is given and the cases are const.
        BestScores known = c.knownBefore;
        const std::optional<BestScoreNote> note = recordScore(t.files, known, c.layout, c.score);
        // This must be an ASSERT: the lines below dereference c.note whenever note has a value.
        ASSERT_EQ(note.has_value(), c.note.has_value()) << c.what;
        if (note) {
            EXPECT_EQ(note->layoutName, c.note->layoutName) << c.what;
            EXPECT_EQ(note->best, c.note->best) << c.what;
            EXPECT_EQ(note->justSet, c.note->justSet) << c.what;
            // The run's own bests must follow, under the upper-case name of the note. A missing
            // entry would read as 0 and fail, since the expected bests are all above 0.
            EXPECT_EQ(known[note->layoutName], note->best) << c.what;
        }
        // Checked apart from the contents, so that a game without a best is seen to create no
        // file.
        EXPECT_EQ(t.dir.exists(bestScoreFileName), c.fileAfter.has_value()) << c.what;
        if (c.fileAfter) {
            EXPECT_EQ(t.dir.read(bestScoreFileName), *c.fileAfter) << c.what;
        }
    }
}

// Where the file cannot be written the game goes on, and the run still knows its best: a
// lower score after it is no new best.
TEST(BestScores, AnUnwritablePlaceKeepsTheBestForTheRun) {
    // The two obstacles differ: in one the name is taken by something that is no file, in the
    // other the directory takes no new entries.
    for (const bool directoryInTheWay : {true, false}) {
        SCOPED_TRACE(directoryInTheWay ? "a directory named like the file" : "read-only");
        TestGame t;
        if (directoryInTheWay) {
            std::filesystem::create_directory(t.dir.path() / bestScoreFileName);
        } else {
            ::chmod(t.dir.path().c_str(), 0500);
            if (::access(t.dir.path().c_str(), W_OK) == 0) {
                ::chmod(t.dir.path().c_str(), 0700);
                // Only the read-only round is given up here; the round with the directory in the
                // way comes first and has already run.
                continue;  // as root every directory is writable
            }
        }
        // Both calls share this object. As nothing reaches the disk, it is the only place from
        // which the second call can learn of the 300.
        BestScores known;
        const auto first = recordScore(t.files, known, "KORVA", 300.0f);
        // Made before the mode is put back, so this call meets the same obstacle as the first.
        const auto second = recordScore(t.files, known, "KORVA", 200.0f);
        ::chmod(t.dir.path().c_str(), 0700);
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(first->justSet);
        EXPECT_EQ(second->best, 300);
        EXPECT_FALSE(second->justSet);
        // The listing would also show a temporary file left by a failed write. At most one name is
        // expected, so the order of the directory iterator does not matter.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(t.dir.path()))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, (directoryInTheWay ? std::vector<std::string>{bestScoreFileName}
                                            : std::vector<std::string>{}))
            << "no file left behind";
    }
}

// Train A passes under a bridge (5 points) and runs into the crash cell on its eighth step.
const std::vector<std::string> bridgeThenCrash = {"═══════‼═══X═══"};

// The locomotive starts in column 4, so it reaches the bridge in column 8 with its fourth step and
// the crash cell in column 12 with its eighth.
TEST(BestScores, TheCrashLineTellsTheBestAndTheFileKeepsIt) {
    struct Case {
        const char* what;
        std::optional<std::string> fileBefore;
        std::string line;
        std::string fileAfter;
    };
    // The game scores 5 each time and only the stored best differs: 9 stands, while a line that
    // cannot be read counts as no best and lets 5 become one.
    const Case cases[] = {
        {"a first game", std::nullopt, "Crash! New best on KORVA: 5. Press any key for a new game.",
         "KORVA 5\r\n"},
        {"a best from an earlier run", "KORVA 9\r\n",
         "Crash! Best on KORVA: 9. Press any key for a new game.", "KORVA 9\r\n"},
        {"a damaged file", std::string("KORVA \x01\x02\r\n", 10),
         "Crash! New best on KORVA: 5. Press any key for a new game.", "KORVA 5\r\n"},
    };
    for (const Case& c : cases) {
        PlayGame t(bridgeThenCrash);
        // Written after the game is set up, so the best told at the crash cannot come from a read
        // made during the set-up.
        if (c.fileBefore) t.dir.write(bestScoreFileName, *c.fileBefore);
        EXPECT_THROW(t.steps(8), ScriptEnded) << c.what;  // no key for the crash's wait
        EXPECT_EQ(t.row(24, 40, 53), " SCORE =     5") << c.what;
        // The line's length in bytes serves as its last column, which holds because these texts
        // are plain ASCII.
        EXPECT_EQ(t.row(25, 1, static_cast<int>(c.line.size())), c.line) << c.what;
        // The crash's wait for a key has not been passed at this point, so the best must be in the
        // file before the player answers.
        EXPECT_EQ(t.dir.read(bestScoreFileName), c.fileAfter) << c.what;
    }
}

}  // namespace
}  // namespace zimbrook
