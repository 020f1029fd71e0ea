// The colour file's repair, the derived colours, the monitor file and its question.
#include "shell/config_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <string>

#include "support/test_game.h"

namespace zimbrook {
namespace {

using testing::TestGame;

// Builds one record of the colour file, foreground first and background second. The file is four
// of these in a row: trains 1 to 3, then the screen.
std::string rec(int fg, int bg) {
    return packInt(fg) + packInt(bg);
}

struct Pair {
    int fg, bg;
};

// One colour file and the colours it must lead to. The file's bytes put the screen record last,
// while the expected values name the screen first.
struct ColourCase {
    const char* name;
    bool fileExists;
    std::string bytes;
    Pair screen;                 // expected trackColour, backgroundColour
    std::array<Pair, 3> trains;  // expected colourTable pairs of trains 1-3
};

// The screen pair is repaired first, with 15 on 1 as its fallback, and then serves as the fallback
// for the trains. With a screen of 14 on 4, train 20 on 5 changes only its bad part and becomes 14
// on 5. Train -3 on 14 would become 14 on 14, a clash, so it takes the whole pair 14 on 4. Only 0
// on 0 counts as unset: 9 on 0 stays. In the torn record the single byte 3 is the low byte of the
// foreground and the rest reads as zero, giving 3 on 0.
const ColourCase colourCases[] = {
    {"new file", false, "", {15, 1}, {{{15, 1}, {15, 1}, {15, 1}}}},
    {"empty file", true, "", {15, 1}, {{{15, 1}, {15, 1}, {15, 1}}}},
    {"screen unset",
     true,
     rec(2, 3) + rec(4, 5) + rec(6, 7) + rec(0, 0),
     {15, 1},
     {{{2, 3}, {4, 5}, {6, 7}}}},
    {"screen clash",
     true,
     rec(0, 0) + rec(0, 0) + rec(0, 0) + rec(3, 3),
     {15, 1},
     {{{15, 1}, {15, 1}, {15, 1}}}},
    {"screen fg too high",
     true,
     rec(0, 0) + rec(0, 0) + rec(0, 0) + rec(16, 2),
     {15, 2},
     {{{15, 2}, {15, 2}, {15, 2}}}},
    {"screen bg negative",
     true,
     rec(0, 0) + rec(0, 0) + rec(0, 0) + rec(7, -1),
     {7, 1},
     {{{7, 1}, {7, 1}, {7, 1}}}},
    // Records 1-3 fall back to the repaired screen pair, part by part or whole.
    {"train unset",
     true,
     rec(9, 0) + rec(0, 0) + rec(2, 4) + rec(14, 4),
     {14, 4},
     {{{9, 0}, {14, 4}, {2, 4}}}},
    {"train fg too high",
     true,
     rec(1, 2) + rec(20, 5) + rec(3, 2) + rec(14, 4),
     {14, 4},
     {{{1, 2}, {14, 5}, {3, 2}}}},
    {"train clash",
     true,
     rec(1, 2) + rec(4, 4) + rec(3, 2) + rec(14, 4),
     {14, 4},
     {{{1, 2}, {14, 4}, {3, 2}}}},
    {"train repaired into a clash",
     true,
     rec(1, 2) + rec(-3, 14) + rec(3, 2) + rec(14, 4),
     {14, 4},
     {{{1, 2}, {14, 4}, {3, 2}}}},
    {"colours 0 and 15 are in range",
     true,
     rec(15, 0) + rec(0, 15) + rec(15, 1) + rec(0, 15),
     {0, 15},
     {{{15, 0}, {0, 15}, {15, 1}}}},
    {"train bg out of range",
     true,
     rec(5, 16) + rec(5, -7) + rec(32767, -32768) + rec(14, 4),
     {14, 4},
     {{{5, 4}, {5, 4}, {14, 4}}}},
    // Records beyond the end read as zeros; a torn record keeps the bytes that are there.
    {"only record 1", true, rec(5, 2), {15, 1}, {{{5, 2}, {15, 1}, {15, 1}}}},
    {"torn record 2",
     true,
     rec(5, 2) + std::string("\x03", 1),
     {15, 1},
     {{{5, 2}, {3, 0}, {15, 1}}}},
};

class ColourFileRepair : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourFileRepair, RepairsIntoMemoryAndRewritesAllFourRecords) {
    const ColourCase& c = GetParam();
    TestGame t;
    // A missing file and an empty one are separate cases, and both must end as a full file of four
    // records.
    if (c.fileExists) t.dir.write("KORVACLR", c.bytes);
    loadColourFile(t.files, t.game.settings);
    EXPECT_FALSE(t.files.isOpen(1));

    const Settings& s = t.game.settings;
    EXPECT_EQ(s.trackColour, c.screen.fg);
    EXPECT_EQ(s.backgroundColour, c.screen.bg);
    // Collects the repaired pairs in file order, so the comparison at the end proves that the file
    // holds the same colours as memory.
    std::string expected;
    for (int n = 1; n <= 3; ++n) {
        // Trains count from 1 and the array from 0.
        const Pair& p = c.trains[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(s.trainForeground(n), p.fg) << "train " << n;
        EXPECT_EQ(s.trainBackground(n), p.bg) << "train " << n;
        expected += rec(p.fg, p.bg);
    }
    // The screen record goes last, after the three trains.
    expected += rec(c.screen.fg, c.screen.bg);
    EXPECT_EQ(t.dir.read("KORVACLR"), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourFileRepair, ::testing::ValuesIn(colourCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest does not accept spaces in the names of parameterised
                             // tests, so "train unset" becomes "train_unset". The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(ColourFile, LongerFileKeepsItsTailAndGetsFourValidRecords) {
    TestGame t;
    // Four unset records force a rewrite, and the bytes after them must come through unchanged.
    t.dir.write("KORVACLR", rec(0, 0) + rec(0, 0) + rec(0, 0) + rec(0, 0) + "tail");
    loadColourFile(t.files, t.game.settings);
    EXPECT_EQ(t.dir.read("KORVACLR"), rec(15, 1) + rec(15, 1) + rec(15, 1) + rec(15, 1) + "tail");
}

TEST(ColourFile, OnlyARepairRewritesTheFile) {
    // A rewrite replaces the file, so its inode tells whether it was written at all: a
    // sound file must stay untouched, or a read-only directory would refuse every start.
    const auto inode = [](const TestGame& t) {
        struct stat st {};
        // Gives 0 when the file cannot be examined. The file is written just before the first
        // call, so 0 is not expected there.
        return ::stat((t.dir.path() / "KORVACLR").c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const std::string sound = rec(2, 3) + rec(4, 5) + rec(6, 7) + rec(14, 4);
    // Differs from the sound file only in train 2, whose 5 on 5 must become the screen's 14 on 4.
    const std::string clash = rec(2, 3) + rec(5, 5) + rec(6, 7) + rec(14, 4);
    for (const bool needsRepair : {false, true}) {
        TestGame t;
        t.dir.write("KORVACLR", needsRepair ? clash : sound);
        // Has to be taken between writing the test file and loading it, or the comparison would
        // not show what the load did.
        const auto before = inode(t);
        loadColourFile(t.files, t.game.settings);
        // Checks both directions at once: the inode changes for the clash and stays the same for
        // the sound file.
        EXPECT_EQ(inode(t) != before, needsRepair);
        EXPECT_EQ(t.dir.read("KORVACLR"),
                  needsRepair ? rec(2, 3) + rec(14, 4) + rec(6, 7) + rec(14, 4) : sound);
    }
}

TEST(ColourFile, UnopenableFileRaisesItsError) {
    TestGame t;
    // A directory of the same name cannot be opened as a file, which makes the open fail without
    // relying on permissions.
    std::filesystem::create_directory(t.dir.path() / "KORVACLR");
    try {
        loadColourFile(t.files, t.game.settings);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "no error raised";
    } catch (const GameError& e) {
        EXPECT_EQ(e.number(), err::pathFileAccessError);
    }
}

TEST(DerivedColours, FollowTrackAndBackground) {
    struct Case {
        int track, background, highlightFg, highlightBg, effectBg;
    };
    // The highlight's foreground is the background colour. Its background fits the distance
    // between the two colours: 7 and 5 give 2, 0 and 4 give 4. The effect background fits the
    // background plus 11, less 15 once it passes 15: 1 gives 12, 4 gives 15, and 5 gives 16 and so
    // 1.
    const Case cases[] = {
        {15, 1, 1, 14, 12},  // the start colours
        {7, 5, 5, 2, 1},     // effect background wraps past 15
        {0, 4, 4, 4, 15},
        {14, 4, 4, 10, 15},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.game.settings.trackColour = c.track;
        t.game.settings.backgroundColour = c.background;
        deriveColours(t.game.settings);
        const Settings& s = t.game.settings;
        EXPECT_EQ(s.highlightForeground, c.highlightFg) << c.track << " on " << c.background;
        EXPECT_EQ(s.highlightBackground, c.highlightBg) << c.track << " on " << c.background;
        EXPECT_EQ(s.effectBackground, c.effectBg) << c.track << " on " << c.background;
    }
}

TEST(MonitorFile, StatesGiveTheMonitorType) {
    struct Case {
        const char* name;
        bool exists;
        std::string bytes;
        MonitorType monitorType;
        int highlightFg, highlightBg;
    };
    using enum MonitorType;
    // Only the first byte counts, and only "3" and "4" are answers; anything else leaves the
    // question open. 1 on 14 is the highlight derived from the start colours, which monochrome
    // replaces with 0 on 15.
    const Case cases[] = {
        {"absent", false, "", unanswered, 1, 14},
        {"empty", true, "", unanswered, 1, 14},
        {"colour", true, "3", colour, 1, 14},
        {"monochrome", true, "4", monochrome, 0, 15},
        {"other digit", true, "7", unanswered, 1, 14},
        {"letter", true, "Y", unanswered, 1, 14},
        {"zero byte", true, std::string(1, '\0'), unanswered, 1, 14},
        {"high byte", true, "\xB4", unanswered, 1, 14},
        {"longer file", true, "4garbage", monochrome, 0, 15},
    };
    for (const Case& c : cases) {
        TestGame t;
        if (c.exists) t.dir.write("KORVACMP", c.bytes);
        // Must come before the monitor file is read: run afterwards, it would put the derived
        // highlight back over the monochrome one.
        deriveColours(t.game.settings);
        readMonitorType(t.files, t.game.settings);
        const Settings& s = t.game.settings;
        EXPECT_EQ(s.monitorType, c.monitorType) << c.name;
        EXPECT_EQ(s.highlightForeground, c.highlightFg) << c.name;
        EXPECT_EQ(s.highlightBackground, c.highlightBg) << c.name;
        EXPECT_FALSE(t.files.isOpen(1)) << c.name << ": closed again";
        EXPECT_EQ(t.dir.read("KORVACMP"), c.bytes) << c.name << ": reading never changes the file";
        // Holds for the absent case too: reading leaves an empty file behind where there was none.
        EXPECT_TRUE(t.dir.exists("KORVACMP")) << c.name;
    }
}

TEST(MonitorFile, MonochromeOverridesAnyTrackColours) {
    TestGame t;
    t.dir.write("KORVACMP", "4");
    // These colours would derive a highlight foreground of 9, so the 0 checked below can only come
    // from the monochrome setting.
    t.game.settings.trackColour = 3;
    t.game.settings.backgroundColour = 9;
    deriveColours(t.game.settings);
    readMonitorType(t.files, t.game.settings);
    EXPECT_EQ(t.game.settings.highlightForeground, 0);
    EXPECT_EQ(t.game.settings.highlightBackground, 15);
}

TEST(MonitorQuestion, ShowsItsTextsWithTheThinCursor) {
    TestGame t;
    readMonitorType(t.files, t.game.settings);
    // No key has been typed, so the wait for an answer ends the script and leaves the question on
    // the screen for the checks below.
    EXPECT_THROW(askMonitorType(t.game), ScriptEnded);
    // 14 spaces, 45 characters of text and 21 spaces make up the 80 columns, so the row must hold
    // nothing else.
    EXPECT_EQ(t.row(2), std::string(14, ' ') + "Is Your Computer Equiped With A Color Monitor" +
                            std::string(21, ' '));
    EXPECT_EQ(t.row(4, 15, 44), "Y  Yes, I Have A Color Monitor");
    EXPECT_EQ(t.row(5, 15, 49), "N  No, I Don't Have A Color Monitor");
    for (int r : {1, 3, 6, 7}) EXPECT_EQ(t.row(r), std::string(80, ' ')) << "row " << r;
    const Cursor& cursor = t.console.screen().cursor;
    EXPECT_EQ(cursor.row, 7);
    EXPECT_EQ(cursor.col, 14);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.shape, CursorShape::line);
    EXPECT_EQ(t.console.cellAt(2, 15).fg, 15);
    EXPECT_EQ(t.console.cellAt(2, 15).bg, 1);
}

TEST(MonitorQuestion, AnswersAreStoredAndOtherKeysIgnored) {
    struct Case {
        const char* name;
        std::string keys;
        bool showColourMenu;
        std::string fileAfter;
        MonitorType monitorType;
    };
    using enum MonitorType;
    // Either case of Y and N answers. Escape returns false and leaves the file empty, so the
    // monitor type stays unanswered. In "x1 Q\rn" the first five keys, Enter among them, are
    // passed over and n answers.
    const Case cases[] = {
        {"yes", "y", true, "3", colour},
        {"no", "N", true, "4", monochrome},
        {"escape", "\x1b", false, "", unanswered},
        {"keys before the answer", "x1 Q\rn", true, "4", monochrome},
        {"extended key before the answer", zimbrook::key(scan::down) + "Y", true, "3", colour},
    };
    for (const Case& c : cases) {
        TestGame t;
        readMonitorType(t.files, t.game.settings);
        t.display.type(c.keys);
        EXPECT_EQ(askMonitorType(t.game), c.showColourMenu) << c.name;
        // Every key was read, so the ignored ones were taken from the queue and not left for the
        // next screen.
        EXPECT_EQ(t.display.pendingKeys(), 0u) << c.name;
        EXPECT_FALSE(t.files.isOpen(1)) << c.name;
        EXPECT_EQ(t.dir.read("KORVACMP"), c.fileAfter) << c.name;
        EXPECT_EQ(t.game.settings.monitorType, c.monitorType) << c.name;
        // Set after Escape as well, which keeps the question from coming back in the same run.
        EXPECT_TRUE(t.game.settings.monitorAsked) << c.name;
    }
}

TEST(MonitorQuestion, AskedOncePerRun) {
    TestGame t;
    readMonitorType(t.files, t.game.settings);
    t.display.type("\x1b");
    EXPECT_FALSE(askMonitorType(t.game));
    // Reading again finds the file still empty, so the type is still unanswered; only the record
    // of having asked prevents a second question.
    readMonitorType(t.files, t.game.settings);
    // No key is given: a second question would end the script.
    EXPECT_TRUE(askMonitorType(t.game));
    // The first question's text is gone and no second one was drawn.
    EXPECT_EQ(t.row(2), std::string(80, ' '));
    EXPECT_EQ(t.dir.read("KORVACMP"), "");
}

}  // namespace
}  // namespace zimbrook
