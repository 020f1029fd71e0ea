// Files named by path outside the play directory: what a read refuses, and a write that
// replaces only when told to and never leaves half a file or a temporary one.
#include "platform/files/outside_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/refusal.h"
#include "support/test_game.h"

namespace zimbrook::testing {
namespace {

namespace fs = std::filesystem;

// Tries readOutsideFile and writeOutsideFile on regular files, directories, a pipe, devices and
// missing paths. A refusal arrives as an OutsideFileError whose whole text is compared, so the
// wording and the path in it are part of what these tests fix. The write tests also look at the
// directory afterwards, since a refused or finished write must leave nothing extra behind.
TEST(OutsideFiles, ReadTakesARegularFileUpToTheLimitAndRefusesTheRest) {
    TempDir dir;
    dir.write("SET", "12345");
    dir.write("EMPTY", "");
    fs::create_directory(dir.path() / "folder");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    const auto at = [&](const char* name) { return (dir.path() / name).string(); };
    struct Case {
        const char* name;
        std::size_t limit;
        std::string wanted;  // the bytes, or the end of the message
    };
    // The limit is inclusive: five bytes pass at 5 and are refused at 4, and an empty file passes
    // at 0.
    const Case cases[] = {
        {"SET", 5, "12345"},
        {"EMPTY", 0, ""},
        {"SET", 4, at("SET") + ": it is larger than 4 bytes"},
        {"folder", 100, at("folder") + ": it is a directory"},
        // A pipe would wait for a writer for ever.
        {"pipe", 100, at("pipe") + ": it is not a regular file"},
        {"missing", 100, at("missing") + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string got;
        const std::string message =
            refusal<OutsideFileError>([&] { got = readOutsideFile(at(c.name), c.limit); });
        // The text "done" means that nothing was thrown, and then wanted holds the file's bytes. A
        // read that wrongly succeeds still fails here, because its bytes do not match the message.
        if (message == "done") {
            EXPECT_EQ(got, c.wanted) << c.name;
        } else {
            EXPECT_EQ(message, "cannot read " + c.wanted) << c.name;
        }
    }
    // /dev/zero never ends: the limit must hold for a file whose size says nothing.
    EXPECT_EQ(refusal<OutsideFileError>([] { readOutsideFile("/dev/zero", 10); }),
              "cannot read /dev/zero: it is not a regular file");
}

TEST(OutsideFiles, WriteReplacesOnlyWhenToldAndLeavesNoTemporaryFile) {
    struct Case {
        const char* what;
        const char* already;  // the file at the path before, if any
        Replace replace;
        bool written;
    };
    const Case cases[] = {
        {"new file", nullptr, Replace::never, true},
        {"new file, replace allowed", nullptr, Replace::allowed, true},
        {"existing file", "old", Replace::never, false},
        {"existing empty file", "", Replace::never, false},
        {"existing file, replace allowed", "old", Replace::allowed, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path path = dir.path() / "out.zls";
        // Null means that no file is there, while "" makes an empty one, which must count as
        // existing.
        if (c.already) dir.write("out.zls", c.already);
        bool exists = false;
        try {
            writeOutsideFile(path, "new bytes", c.replace);
        } catch (const OutsideFileError& e) {
            // Comparing the kind keeps another failure, such as a write error, from passing as the
            // expected refusal.
            exists = e.kind() == OutsideFileError::Kind::exists;
            EXPECT_EQ(std::string(e.what()), path.string() + " already exists") << c.what;
        }
        EXPECT_EQ(exists, !c.written) << c.what;
        // The rows that expect no write all have a file beforehand, so already is not null when it
        // is used here.
        EXPECT_EQ(dir.read("out.zls"), c.written ? "new bytes" : c.already) << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << c.what << ": a temporary file was left";
    }
}

TEST(OutsideFiles, WriteRefusesWhatIsNotAFileItMayReplace) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    const auto at = [&](const char* name) { return (dir.path() / name).string(); };
    for (const Replace replace : {Replace::never, Replace::allowed}) {
        EXPECT_EQ(refusal<OutsideFileError>([&] { writeOutsideFile(at("folder"), "x", replace); }),
                  "cannot write " + at("folder") + ": it is a directory");
        EXPECT_EQ(
            refusal<OutsideFileError>([&] { writeOutsideFile(at("none/out.zls"), "x", replace); }),
            "cannot write " + at("none/out.zls") + ": No such file or directory");
    }
    // Replace::allowed covers regular files; a device is refused even then.
    EXPECT_EQ(
        refusal<OutsideFileError>([] { writeOutsideFile("/dev/null", "x", Replace::allowed); }),
        "cannot write /dev/null: it is not a regular file");
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
}

}  // namespace
}  // namespace zimbrook::testing
