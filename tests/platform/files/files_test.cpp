// Numbered files: names, lookups, text and record modes, error numbers, atomic saves, listing.
#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/name_cases.h"
#include "platform/game_error.h"
#include "support/test_game.h"

namespace zimbrook {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestGame;

// Drives Files against temporary directories and compares what the calls return with the names and
// bytes that end up on disk. The usual path is to seed a TempDir, open a file number in some mode,
// read or write through that number, close it and read the directory back. The close matters,
// because output text and changed records reach the file at that point. errorOf turns a thrown
// GameError into its number for the tables, and entries returns sorted names, so a stray or second
// file shows up as a mismatch.
std::vector<std::string> entries(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives 0 when the action finishes without an error. Exceptions of other types are not caught
// here, so they fail the test instead of passing as a number.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const GameError& e) {
        return e.number();
    }
    return 0;
}

TEST(FileNames, PlainDosNamesOnly) {
    struct Case {
        std::string name;
        bool plain;
    };
    // Up to eight characters may stand before the dot and three after it: ABCDEFGH.XYZ passes,
    // while ABCDEFGHI and A.ABCD do not. A dot may end a name but not begin it.
    const Case cases[] = {
        {"A", true},       {"KORVA.TRK", true}, {"KORVACLR", true}, {"ABCDEFGH.XYZ", true},
        {"A.", true},      {"A-B_1.$$$", true}, {"korva.rt", true}, {"", false},
        {"/TMP", false},   {"A:", false},       {"..", false},      {".TRK", false},
        {"A*", false},     {"A?.TRK", false},   {"A B", false},     {"ABCDEFGHI", false},
        {"A.ABCD", false}, {"A.B.C", false},    {"A\x01", false},   {"A\tB", false},
        {"A\x7f", false},  {"\xC4.TRK", false}, {"A|B", false},     {"..\\X", false},
        {"A\"", false},    {"<A>", false},      {"SUB/A", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPlainDosName(c.name), c.plain) << '"' << c.name << '"';
        // The refused names go on to openFile in three modes, because output and random could
        // otherwise create something under a bad name.
        if (c.plain) continue;
        TempDir dir;
        Files files(dir.path());
        for (FileMode mode : {FileMode::input, FileMode::output, FileMode::random})
            EXPECT_EQ(errorOf([&] { files.openFile(c.name, mode, 1, 4); }), err::badFileName)
                << '"' << c.name << '"';
        // The name has to be refused before the directory is touched, not after a file was made.
        EXPECT_TRUE(entries(dir).empty()) << '"' << c.name << '"';
    }
}

// The same names as the chooser, the train name screen and a layout set take them.
TEST(FileNames, TheSharedNameTable) {
    // A name with control bytes would be unreadable in the failure message, so shown spells those
    // bytes in hex.
    for (const testing::NameCase& c : testing::nameCases())
        EXPECT_EQ(isPlainDosName(c.name), c.plainFile) << testing::shown(c.name);
}

TEST(FileNames, LookupIgnoresCaseAndNewFilesAreUpperCase) {
    TempDir dir;
    dir.write("korva.trk", "row\r\n");
    Files files(dir.path());

    files.openFile("KORVA.TRK", FileMode::input, 1);
    EXPECT_EQ(files.readFileLine(1), "row");
    files.closeFile(1);

    // Replacing an existing file keeps its name rather than adding a second one.
    files.openFile("Korva.Trk", FileMode::output, 2);
    files.writeFileLine(2, "new");
    files.closeFile(2);

    files.openFile("newcar.car", FileMode::output, 3);
    files.closeFile(3);
    // A random file is created at open, before anything is written.
    files.openFile("kclr", FileMode::random, 4, 4);
    EXPECT_EQ(dir.read("KCLR"), "");
    EXPECT_TRUE(dir.exists("KCLR"));
    files.closeFile(4);

    // The sort is by byte value, which puts capitals before korva.trk. Exactly three names also
    // prove that opening Korva.Trk for output made no second file.
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"KCLR", "NEWCAR.CAR", "korva.trk"}));
    EXPECT_EQ(dir.read("korva.trk"), "new\r\n");
}

TEST(FileErrors, EachNumberArises) {
    TempDir dir;
    dir.write("EMPTY.TXT", "");
    dir.write("TEXT.TXT", "a\r\n");
    fs::create_directory(dir.path() / "DIR.TRK");
    // Nothing ever opens this pipe for writing, so a blocking open for reading would stall the
    // whole test run.
    ASSERT_EQ(::mkfifo((dir.path() / "PIPE.TRK").c_str(), 0600), 0);
    Files files(dir.path());
    // This directory is never created, so the open fails on the path and not on the name.
    Files nowhere(dir.path() / "missing");

    struct Case {
        const char* what;
        std::function<void()> action;
        int error;
    };
    // In each action the last call is the one meant to fail. The calls before it must succeed, or
    // errorOf would report their number instead.
    const Case cases[] = {
        {"file number 0", [&] { files.openFile("A", FileMode::output, 0); }, err::badFileNumber},
        {"file number 6", [&] { files.openFile("A", FileMode::output, 6); }, err::badFileNumber},
        {"number not open", [&] { files.readFileLine(3); }, err::badFileNumber},
        {"record of number not open", [&] { files.getRecord(3, 1); }, err::badFileNumber},
        {"input of a missing file", [&] { files.openFile("NONE.TXT", FileMode::input, 1); },
         err::fileNotFound},
        {"line from output",
         [&] {
             files.openFile("OUT.TXT", FileMode::output, 1);
             files.readFileLine(1);
         },
         err::badFileMode},
        {"write to input",
         [&] {
             files.openFile("TEXT.TXT", FileMode::input, 1);
             files.writeFileLine(1, "x");
         },
         err::badFileMode},
        {"record from text",
         [&] {
             files.openFile("TEXT.TXT", FileMode::input, 1);
             files.getRecord(1, 1);
         },
         err::badFileMode},
        {"line from random",
         [&] {
             files.openFile("REC.DAT", FileMode::random, 1, 4);
             files.readFileLine(1);
         },
         err::badFileMode},
        {"already open",
         [&] {
             files.openFile("TEXT.TXT", FileMode::input, 1);
             // The second open names a different file, so it is the busy number that is refused
             // and not the name.
             files.openFile("OTHER.TXT", FileMode::output, 1);
         },
         err::fileAlreadyOpen},
        {"empty file",
         [&] {
             files.openFile("EMPTY.TXT", FileMode::input, 1);
             files.readFileLine(1);
         },
         err::inputPastEnd},
        {"item from empty file",
         [&] {
             files.openFile("EMPTY.TXT", FileMode::input, 1);
             files.readFileItem(1);
         },
         err::inputPastEnd},
        {"past the last line",
         [&] {
             files.openFile("TEXT.TXT", FileMode::input, 1);
             files.readFileLine(1);
             files.readFileLine(1);
         },
         err::inputPastEnd},
        {"directory as input", [&] { files.openFile("dir.trk", FileMode::input, 1); },
         err::pathFileAccessError},
        {"directory as output", [&] { files.openFile("DIR.TRK", FileMode::output, 1); },
         err::pathFileAccessError},
        {"directory as random", [&] { files.openFile("DIR.TRK", FileMode::random, 1, 4); },
         err::pathFileAccessError},
        {"pipe as input (must not hang)", [&] { files.openFile("PIPE.TRK", FileMode::input, 1); },
         err::pathFileAccessError},
        {"missing directory", [&] { nowhere.openFile("A", FileMode::output, 1); },
         err::pathNotFound},
        {"record length 0", [&] { files.openFile("R0", FileMode::random, 1, 0); },
         err::illegalFunctionCall},
        {"record length 32768", [&] { files.openFile("R1", FileMode::random, 1, 32768); },
         err::illegalFunctionCall},
        {"record 0",
         [&] {
             files.openFile("REC.DAT", FileMode::random, 1, 4);
             // Records count from 1, so 0 is refused although the file is open with a valid
             // length.
             files.getRecord(1, 0);
         },
         err::illegalFunctionCall},
        {"fields wider than the record",
         [&] {
             files.openFile("REC.DAT", FileMode::random, 1, 4);
             // The fields need 2 + 3 = 5 bytes, one more than the record length of 4.
             files.setFields(1, {2, 3});
         },
         err::illegalFunctionCall},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.action), c.error) << c.what;
        // Actions that fail after a good open leave number 1 in use, and the next open would then
        // give fileAlreadyOpen. Other cases never open it, so this also relies on closing an
        // unopened number raising no error.
        files.closeFile(1);
    }
    // A random open creates its file at once, so the record length has to be checked before that
    // happens.
    EXPECT_FALSE(dir.exists("R0"));
    EXPECT_FALSE(dir.exists("R1"));
}

TEST(FileErrors, WriteProtectedFile) {
    // Root passes the permission checks, so the refusals expected below would not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes everything";
    TempDir dir;
    dir.write("LOCKED.TRK", "keep");
    fs::permissions(dir.path() / "LOCKED.TRK", fs::perms::owner_read);
    Files files(dir.path());

    // The refusal has to come at open, although the replacement itself would not happen until
    // close.
    EXPECT_EQ(errorOf([&] { files.openFile("LOCKED.TRK", FileMode::output, 1); }),
              err::writeProtected);
    // Still readable as records; only writing is refused.
    files.openFile("LOCKED.TRK", FileMode::random, 1, 4);
    files.getRecord(1, 1);
    EXPECT_EQ(files.recordBuffer(1), "keep");
    // A random open accepts the read-only file, so the error arises at the first putRecord and
    // does not wait for closeFile.
    EXPECT_EQ(errorOf([&] { files.putRecord(1, 1); }), err::writeProtected);
    files.closeFile(1);
    EXPECT_EQ(dir.read("LOCKED.TRK"), "keep");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"LOCKED.TRK"});

    // A write-protected directory refuses new files.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(errorOf([&] { files.openFile("NEW.TXT", FileMode::output, 1); }),
              err::writeProtected);
    // Deleting a directory's entries needs write permission on it, so the rights come back before
    // dir goes out of scope.
    fs::permissions(dir.path(), fs::perms::owner_all);
}

// Asks atEnd before each read, so an empty file gives an empty list and not inputPastEnd.
std::vector<std::string> allLines(Files& files, int no) {
    std::vector<std::string> lines;
    while (!files.atEnd(no)) lines.push_back(files.readFileLine(no));
    return lines;
}

TEST(TextFiles, LinesEndWithCrLfOrLfAndAreCutAt255) {
    const std::string long300(300, 'x');
    const std::string exact255(255, 'y');
    struct Case {
        std::string contents;
        std::vector<std::string> lines;
    };
    // The rest of an overlong line is kept as the next line: 300 bytes come back as 255 and then
    // 45. A line of exactly 255 bytes followed by CR LF must not produce an extra empty line.
    const Case cases[] = {
        {"ONE\r\nTWO\r\n", {"ONE", "TWO"}},
        {"ONE\nTWO", {"ONE", "TWO"}},
        {"\r\n\r\nX", {"", "", "X"}},
        {"LAST", {"LAST"}},
        {"", {}},
        {long300 + "\r\nZ", {std::string(255, 'x'), std::string(45, 'x'), "Z"}},
        {exact255 + "\r\nZ\r\n", {exact255, "Z"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("T.TXT", c.contents);
        Files files(dir.path());
        files.openFile("T.TXT", FileMode::input, 2);
        EXPECT_EQ(allLines(files, 2), c.lines) << c.contents.substr(0, 20);
        EXPECT_EQ(errorOf([&] { files.readFileLine(2); }), err::inputPastEnd);
    }
}

TEST(TextFiles, ItemsSplitAtCommasBlanksAndLineEnds) {
    TempDir dir;
    // Blanks around a comma or a line end belong to one separator, so "-4 ,  5" holds two items.
    // The empty line adds none, and 6 follows 5 directly.
    dir.write("SW.SW2", "1,2 3\r\n  -4 ,  5\r\n\r\n6\n");
    Files files(dir.path());
    files.openFile("SW.SW2", FileMode::input, 1);
    std::vector<std::string> items;
    while (!files.atEnd(1)) items.push_back(files.readFileItem(1));
    // Once 6 is read, atEnd must be true despite the LF behind it, or the loop would ask for a
    // seventh item and throw.
    EXPECT_EQ(items, (std::vector<std::string>{"1", "2", "3", "-4", "5", "6"}));
    EXPECT_EQ(errorOf([&] { files.readFileItem(1); }), err::inputPastEnd);
}

TEST(TextFiles, BigFileReadsLineByLine) {
    TempDir dir;
    std::string contents;
    // The numbers grow from one digit to six and the contents reach 1,488,890 bytes, so line ends
    // fall at shifting offsets within a read buffer of fixed size.
    for (int i = 0; i < 200000; ++i) contents += std::to_string(i) + "\r\n";
    dir.write("BIG.TXT", contents);
    Files files(dir.path());
    files.openFile("BIG.TXT", FileMode::input, 1);
    int count = 0;
    std::string last;
    while (!files.atEnd(1)) {
        last = files.readFileLine(1);
        // ASSERT stops at the first wrong line; after one slip the lines behind it would probably
        // fail as well and flood the log.
        ASSERT_EQ(last, std::to_string(count)) << "line " << count;
        ++count;
    }
    EXPECT_EQ(count, 200000);
}

TEST(TextFiles, OutputReplacesTheFileOnlyAtClose) {
    TempDir dir;
    dir.write("KORVA.RT", "OLD\r\n");
    Files files(dir.path());
    files.openFile("KORVA.RT", FileMode::output, 1);
    files.writeFileLine(1, "NEW");
    files.writeFileLine(1, 8.0f);
    files.writeFileLine(1, -0.5f);
    EXPECT_EQ(dir.read("KORVA.RT"), "OLD\r\n");
    // Wherever the pending text is kept, a listing made while the file is open must not show it.
    EXPECT_EQ(files.matchingNames("*.*"), std::vector<std::string>{"KORVA.RT"});
    files.closeFile(1);
    // A number is written with a blank in place of a plus sign and a blank after it, and without
    // the zero before the point: 8 gives " 8 " and -0.5 gives "-.5 ".
    EXPECT_EQ(dir.read("KORVA.RT"), "NEW\r\n 8 \r\n-.5 \r\n");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"KORVA.RT"});

    // An output file left open is committed when the file services go away.
    {
        Files later(dir.path());
        later.openFile("KORVA.RT", FileMode::output, 5);
        later.writeFileLine(5, "LATER");
    }
    EXPECT_EQ(dir.read("KORVA.RT"), "LATER\r\n");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"KORVA.RT"});
}

// A guarded file commits only when it is closed; leaving the scope without that, by an
// error or not, drops it unwritten. Either way its number is free again.
TEST(ScopedFiles, CommitOnCloseDropOtherwise) {
    struct Case {
        const char* name;
        FileMode mode;
        bool closes;
        bool fails;
        const char* after;  // the file's bytes afterwards
    };
    const Case cases[] = {
        {"text closed", FileMode::output, true, false, "NEW\r\n"},
        {"text left open", FileMode::output, false, false, "OLD\r\n"},
        {"text failing", FileMode::output, false, true, "OLD\r\n"},
        {"record closed", FileMode::random, true, false, "NEW\r\n"},
        {"record left open", FileMode::random, false, false, "OLD\r\n"},
        {"record failing", FileMode::random, false, true, "OLD\r\n"},
        {"read left open", FileMode::input, false, false, "OLD\r\n"},
        {"read failing", FileMode::input, false, true, "OLD\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("KORVA.RT", "OLD\r\n");
        Files files(dir.path());
        const int error = errorOf([&] {
            // The guard lives inside the lambda, so its destructor has run before errorOf returns,
            // on a throw as well as on a normal exit. The checks after it therefore see the final
            // state.
            ScopedFile file(files, "KORVA.RT", c.mode, 3, 4);
            EXPECT_TRUE(files.isOpen(3));
            if (c.mode == FileMode::output) files.writeFileLine(3, "NEW");
            if (c.mode == FileMode::random) {
                files.setFields(3, {4});
                // The record covers the first four bytes of "OLD\r\n". The LF is the fifth byte
                // and stays as it was, so the closed record file reads "NEW\r\n", just like the
                // text one.
                files.setField(3, 0, "NEW\r");
                files.putRecord(3, 1);
            }
            // Thrown after the writes, so that there is a pending change to drop.
            if (c.fails) throw GameError(err::deviceIoError);
            if (c.closes) file.close();
        });
        EXPECT_EQ(error, c.fails ? err::deviceIoError : 0);
        EXPECT_FALSE(files.isOpen(3));
        EXPECT_EQ(dir.read("KORVA.RT"), c.after);
        EXPECT_EQ(entries(dir), std::vector<std::string>{"KORVA.RT"});
    }
}

TEST(TextFiles, OutputKeepsThePermissionsOfTheFileItReplaces) {
    TempDir dir;
    dir.write("A.TXT", "x");
    // This is mode 0640, which differs from the 0644 that a new file gets under the common umask
    // of 022. A replacement that did not carry the permissions over would be noticed.
    fs::permissions(dir.path() / "A.TXT",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Files files(dir.path());
    files.openFile("A.TXT", FileMode::output, 1);
    files.closeFile(1);
    EXPECT_EQ(fs::status(dir.path() / "A.TXT").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(RecordFiles, PackAndUnpack) {
    struct Case {
        int value;
        std::string bytes;
    };
    // Integers take two bytes, low byte first, in two's complement: 258 is 1 * 256 + 2 and packs
    // as 02 01, and -32768 packs as 00 80.
    const Case cases[] = {
        {0, {'\0', '\0'}},         {1, {'\x01', '\0'}},      {-1, {'\xFF', '\xFF'}},
        {32767, {'\xFF', '\x7F'}}, {-32768, {'\0', '\x80'}}, {258, {'\x02', '\x01'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packInt(c.value), c.bytes) << c.value;
        EXPECT_EQ(unpackInt(c.bytes), c.value) << c.value;
    }
    // Missing bytes count as zero, so one byte 05 gives 5, and bytes after the second are ignored.
    EXPECT_EQ(unpackInt(""), 0);
    EXPECT_EQ(unpackInt("\x05"), 5);
    EXPECT_EQ(unpackInt(std::string{'\x01', '\x00', '\x7F'}), 1);
}

TEST(RecordFiles, FieldsAreCutOrPaddedWithBlanks) {
    TempDir dir;
    Files files(dir.path());
    files.openFile("F.DAT", FileMode::random, 1, 6);
    // The fields cover five of the six bytes; the last byte belongs to neither.
    files.setFields(1, {2, 3});
    files.setField(1, 0, packInt(-2));
    files.setField(1, 1, "ABCDE");
    EXPECT_EQ(files.field(1, 1), "ABC");
    files.setField(1, 1, "Z");
    EXPECT_EQ(files.field(1, 1), "Z  ");
    EXPECT_EQ(unpackInt(files.field(1, 0)), -2);
    // -2 packs as FE FF, and the byte outside the fields is still zero. The explicit length 6
    // keeps that zero, which a plain C string would lose.
    EXPECT_EQ(files.recordBuffer(1), std::string("\xFE\xFFZ  \0", 6));
    // Fields count from 0, so 2 is one past the last.
    EXPECT_EQ(errorOf([&] { files.setField(1, 2, "x"); }), err::subscriptOutOfRange);
}

TEST(RecordFiles, BeyondTheEndReadsZerosAndWritingExtends) {
    TempDir dir;
    dir.write("R.DAT", "ABCDEF");  // one whole record of 4 and half of the next
    Files files(dir.path());
    files.openFile("r.dat", FileMode::random, 1, 4);
    // Record 2 starts at byte 4, where two bytes are left; the rest of the buffer is filled with
    // zeros.
    files.getRecord(1, 2);
    EXPECT_EQ(files.recordBuffer(1), std::string("EF\0\0", 4));
    files.getRecord(1, 10);
    EXPECT_EQ(files.recordBuffer(1), std::string(4, '\0'));
    EXPECT_TRUE(files.atEnd(1));

    files.setFields(1, {4});
    files.setField(1, 0, "WXYZ");
    // Record 4 takes bytes 12 to 15, so the file grows to 16 bytes and the gap from 6 to 11
    // becomes zeros.
    files.putRecord(1, 4);
    files.getRecord(1, 1);
    EXPECT_EQ(files.recordBuffer(1), "ABCD");
    // A read through the same number must see the record just put, although it is not in the file
    // yet.
    files.getRecord(1, 4);
    EXPECT_EQ(files.recordBuffer(1), "WXYZ");
    // Nothing reaches the file before close.
    EXPECT_EQ(dir.read("R.DAT"), "ABCDEF");
    files.closeFile(1);
    EXPECT_EQ(dir.read("R.DAT"), std::string("ABCDEF\0\0\0\0\0\0WXYZ", 16));
    EXPECT_EQ(entries(dir), std::vector<std::string>{"R.DAT"});
}

TEST(RecordFiles, ChangingOneRecordOfABigFileKeepsTheRest) {
    TempDir dir;
    std::string contents;
    for (int i = 0; contents.size() < 300000; ++i) contents += static_cast<char>('a' + i % 26);
    contents += "xyz";  // not a whole number of records or of copy chunks
    dir.write("BIG.TRK", contents);
    Files files(dir.path());
    files.openFile("BIG.TRK", FileMode::random, 1, 79);
    files.setFields(1, {79});
    files.setField(1, 0, "changed");
    files.putRecord(1, 1000);
    files.closeFile(1);

    std::string expected = contents;
    // Record 1000 starts at byte 999 * 79 = 78921. The seven letters are padded with 72 blanks to
    // fill the field of 79.
    expected.replace(999 * 79, 79, "changed" + std::string(72, ' '));
    EXPECT_EQ(dir.read("BIG.TRK"), expected);

    // Reading only leaves the file alone.
    files.openFile("BIG.TRK", FileMode::random, 1, 79);
    files.getRecord(1, 1000);
    files.closeFile(1);
    EXPECT_EQ(dir.read("BIG.TRK"), expected);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"BIG.TRK"});
}

TEST(Listing, MatchingNamesIgnoreCaseAndSkipOddEntries) {
    TempDir dir;
    // LONGNAME1.TRK has nine characters before the dot and X.TRKK four after it, so neither is a
    // plain DOS name and the listing leaves both out.
    for (const char* name : {"KORVA.TRK", "b.trk", "LONGNAME1.TRK", "KORVA.SW1", "X.TRKK"})
        dir.write(name, "");
    // The name fits *.TRK, but a directory must not be listed as a file.
    fs::create_directory(dir.path() / "SUB.TRK");
    Files files(dir.path());
    // This order ignores case and puts b before K, unlike the byte order that entries uses.
    EXPECT_EQ(files.matchingNames("*.TRK"), (std::vector<std::string>{"b.trk", "KORVA.TRK"}));
    EXPECT_EQ(files.matchingNames("korva.*"), (std::vector<std::string>{"KORVA.SW1", "KORVA.TRK"}));
    // A question mark stands for one character, so the five letters of KORVA do not fit the first
    // one.
    EXPECT_EQ(files.matchingNames("?.T?K"), std::vector<std::string>{"b.trk"});
    EXPECT_EQ(files.matchingNames("K*A.SW?"), std::vector<std::string>{"KORVA.SW1"});
    EXPECT_TRUE(files.matchingNames("*.CAR").empty());
}

TEST(Listing, EntriesFourToALineThenFreeSpace) {
    TestGame t;
    for (const char* name : {"A.TRK", "BB.TRK", "CCC.TRK", "KORVA.TRK", "ZIG.TRK", "X.CAR"})
        t.dir.write(name, "");
    // Leaves the cursor in the middle of row 3, so the listing has to move to row 4 before its
    // first entry.
    t.console.locate(3, 5);
    t.console.print("Files:");
    t.files.listFiles(t.console, "*.TRK");

    // An entry is the name padded to 8 plus the extension with its dot, 12 columns, and 6 blanks
    // part it from the next. Four entries take 3 * 18 + 12 = 66 columns, and 14 blanks fill the
    // row to 80.
    EXPECT_EQ(t.row(4), "A       .TRK      BB      .TRK      CCC     .TRK      KORVA   .TRK" +
                            std::string(14, ' '));
    EXPECT_EQ(t.row(5), "ZIG     .TRK" + std::string(68, ' '));
    // " <digits> Bytes free", then blanks to the edge.
    const std::string freeLine = t.row(6);
    // The free space depends on the disk, so the line's form is checked and not its number. The
    // search starts at 1 to pass the leading blank, and an end above 1 means at least one digit.
    const auto digitsEnd = freeLine.find_first_not_of("0123456789", 1);
    EXPECT_GT(digitsEnd, 1u) << freeLine;
    EXPECT_EQ(freeLine.substr(0, 1), " ");
    EXPECT_EQ(freeLine.substr(digitsEnd, 11), " Bytes free") << freeLine;
    EXPECT_EQ(freeLine.find_first_not_of(' ', digitsEnd + 11), std::string::npos) << freeLine;
    EXPECT_EQ(t.console.row(), 7);
    EXPECT_EQ(t.console.col(), 1);

    // Nothing matching: error 53 and nothing printed.
    const std::string before = t.row(8);
    EXPECT_EQ(errorOf([&] { t.files.listFiles(t.console, "*.SW9"); }), err::fileNotFound);
    EXPECT_EQ(t.console.row(), 7);
    EXPECT_EQ(t.row(8), before);
}

}  // namespace
}  // namespace zimbrook
