// A layout's four files as one set: the round trip, and sets that must be refused whole.
#include "layouts/layout_set.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files/dos_names.h"
#include "platform/files/files.h"
#include "platform/files/name_cases.h"
#include "support/refusal.h"
#include "support/test_game.h"

namespace zimbrook::testing {
namespace {

// A layout as the editor leaves it: rows naming themselves, two switch numbers, CRLF text.
void writeLayout(const TempDir& dir, const std::string& name) {
    // Row 1 is 79 bytes of code 101 and row 23 is 79 bytes of 123, so a shifted or swapped row
    // would show in a byte comparison.
    std::string track;
    for (int r = 1; r <= 23; ++r) track += std::string(79, char(100 + r));
    std::string grid(23 * 158, '\0');
    // Low bytes of the first and the last field: row 1, column 1 at offset 0, and row 23, column
    // 79 at 22 * 158 + 156 = 3632 of 3634 bytes. A grid cut short or moved at either end would
    // lose one of them.
    grid[0] = 1;
    grid[158 * 22 + 156] = 2;
    dir.write(name + ".TRK", track);
    dir.write(name + ".SW1", grid);
    dir.write(name + ".SW2", " 1 \r\n 5 \r\n 3 \r\n 7 \r\n");
    dir.write(name + ".RT", " .5503577 \r\n");
}

// One part of a set: extension, space, decimal byte count, CRLF, then the bytes with nothing after
// them, so section("RT", " 1 \r\n") gives "RT 5\r\n 1 \r\n". The count is taken from the bytes
// given, so a track made short still agrees with its own header and has to be refused for its
// size.
std::string section(const std::string& ext, const std::string& bytes) {
    return ext + " " + std::to_string(bytes.size()) + "\r\n" + bytes;
}

// Builds a set by hand, without packLayoutSet, so the cases can hold contents the packer would not
// produce. The parts must stay in this order, TRK, SW1, SW2, RT. The defaults, an empty exits part
// and a five-byte route, are accepted as they stand.
std::string setOf(const std::string& name, const std::string& track, const std::string& grid,
                  const std::string& exits = "", const std::string& route = " 1 \r\n") {
    return "ZIMBROOK LAYOUT SET 1\r\n" + name + "\r\n" + section("TRK", track) +
           section("SW1", grid) + section("SW2", exits) + section("RT", route);
}

TEST(LayoutSet, RoundTripKeepsEveryFileByteForByte) {
    TempDir from;
    TempDir to;
    writeLayout(from, "YARD");
    Files source(from.path());
    Files target(to.path());
    // The lower-case name has to find files written as YARD.*, on a file system that tells case
    // apart too.
    const std::string set = packLayoutSet(source, "yard");
    // Named as its files are, whatever case the set wrote.
    EXPECT_EQ(unpackLayoutSet(target, set), "YARD");
    for (const char* ext : {".TRK", ".SW1", ".SW2", ".RT"}) {
        EXPECT_EQ(to.read(std::string("YARD") + ext), from.read(std::string("YARD") + ext)) << ext;
    }
    EXPECT_EQ(completeLayouts(target), std::vector<std::string>{"YARD"});
}

TEST(LayoutSet, ReplacesALayoutOfTheSameNameAndLeavesOthers) {
    TempDir from;
    TempDir to;
    writeLayout(from, "YARD");
    // The old track is 1817 bytes like the new one, so only its contents show whether it was
    // replaced. The old route is shorter than the new, and the old layout has no switch files at
    // all, so unpacking must cope with an incomplete one.
    to.write("YARD.TRK", std::string(23 * 79, 'x'));
    to.write("YARD.RT", " 9 \r\n");
    to.write("OTHER.TRK", "keep");
    Files source(from.path());
    Files target(to.path());
    unpackLayoutSet(target, packLayoutSet(source, "YARD"));
    EXPECT_EQ(to.read("YARD.TRK"), from.read("YARD.TRK"));
    EXPECT_EQ(to.read("YARD.RT"), from.read("YARD.RT"));
    EXPECT_EQ(to.read("OTHER.TRK"), "keep");
}

TEST(LayoutSet, PackingAnUnchartedLayoutSaysWhatIsMissing) {
    TempDir dir;
    writeLayout(dir, "YARD");
    // The other three files stay, so the error has to name the one that is gone.
    std::filesystem::remove(dir.path() / "YARD.SW2");
    Files files(dir.path());
    try {
        packLayoutSet(files, "YARD");
        FAIL() << "packed without the exits file";
    } catch (const LayoutSetError& e) {
        EXPECT_NE(std::string(e.what()).find("YARD.SW2 is missing"), std::string::npos) << e.what();
    }
    // A failed pack must leave the directory as it was: opening the absent file must not create
    // it, or the layout could come to look complete.
    EXPECT_FALSE(dir.exists("YARD.SW2"));
    EXPECT_TRUE(completeLayouts(files).empty());
}

TEST(LayoutSet, RefusesBadSetsAndWritesNothing) {
    const std::string track(23 * 79, char(205));
    const std::string grid(23 * 158, '\0');
    const std::string good = setOf("YARD", track, grid);
    const std::string notASet = "This is not a layout set.";
    const std::string noName = "The layout set has no usable layout name.";
    const std::string damaged = "The layout set is damaged.";
    struct Case {
        const char* what;
        std::string set;
        // A reference, bound to the named strings above. The one reason written in place lives as
        // long as the array because aggregate initialisation extends its temporary; in a
        // std::vector it would dangle.
        const std::string& reason;
    };
    // Each set has a fault, grouped by the reason expected. LONGNAMES is nine characters, one over
    // a DOS base name. Cutting three bytes leaves two of the five the route header promises. The
    // oversized set also has trailing bytes, so the size must be judged before the contents to
    // give its own message.
    const Case cases[] = {
        {"empty", "", notASet},
        {"another file", "PNG\r\n", notASet},
        {"header only", "ZIMBROOK LAYOUT SET 1\r\nYARD", notASet},
        {"path in the name", setOf("../YARD", track, grid), noName},
        {"name too long", setOf("LONGNAMES", track, grid), noName},
        {"name with extension", setOf("YARD.TRK", track, grid), noName},
        {"empty name", setOf("", track, grid), noName},
        {"short track", setOf("YARD", track.substr(1), grid), damaged},
        {"short grid", setOf("YARD", track, grid.substr(2)), damaged},
        {"binary exits", setOf("YARD", track, grid, std::string("\0\1", 2)), damaged},
        {"truncated", good.substr(0, good.size() - 3), damaged},
        {"trailing bytes", good + "x", damaged},
        {"larger than any set", good + std::string(maxLayoutSetBytes, 'x'),
         "The layout set is too large."},
        {"length beyond the end", "ZIMBROOK LAYOUT SET 1\r\nYARD\r\nTRK 99999999999\r\n", damaged},
        {"length not a number", "ZIMBROOK LAYOUT SET 1\r\nYARD\r\nTRK -5\r\n", damaged},
        {"parts out of order",
         "ZIMBROOK LAYOUT SET 1\r\nYARD\r\n" + section("SW1", grid) + section("TRK", track) +
             section("SW2", "") + section("RT", ""),
         damaged},
    };
    // Checking and unpacking must refuse with the same words. The directory must stay empty even
    // where the fault follows a good part, as with the short grid after a full track, so nothing
    // may be written before the whole set has passed.
    for (const Case& c : cases) {
        TempDir dir;
        Files files(dir.path());
        EXPECT_EQ(refusal<LayoutSetError>([&] { checkLayoutSet(files, c.set); }), c.reason)
            << c.what;
        EXPECT_EQ(refusal<LayoutSetError>([&] { unpackLayoutSet(files, c.set); }), c.reason)
            << c.what;
        EXPECT_TRUE(files.matchingNames("*.*").empty()) << c.what;
    }
    // The unaltered set is accepted, which shows that the cases above fail for their own change
    // and not for a mistake in setOf.
    TempDir dir;
    Files files(dir.path());
    EXPECT_EQ(unpackLayoutSet(files, good), "YARD");
}

// The page asks before a load replaces anything: the check names the layout in upper case as
// its files will be, writes nothing, and sees a layout of that name by any one of its files.
TEST(LayoutSet, CheckingNamesTheLayoutAndSeesWhatItWouldReplace) {
    const std::string set =
        setOf("Yard", std::string(23 * 79, char(205)), std::string(23 * 158, '\0'));
    struct Case {
        const char* already;  // the one file in the play directory, if any
        bool replaces;
    };
    // YARDS and YAR catch a match on part of the name, YARD.BAK a match on any extension, and
    // yard.sw1 a comparison that minds case.
    const Case cases[] = {
        {nullptr, false},  {"YARD.TRK", true},   {"yard.sw1", true}, {"YARD.SW2", true},
        {"YARD.RT", true}, {"YARDS.TRK", false}, {"YAR.TRK", false}, {"YARD.BAK", false},
    };
    for (const Case& c : cases) {
        // Only labels failures; a null pointer cannot go into a std::string.
        const std::string already = c.already ? c.already : "none";
        TempDir dir;
        if (c.already) dir.write(c.already, "mine");
        Files files(dir.path());
        const LayoutSetCheck check = checkLayoutSet(files, set);
        EXPECT_EQ(check.layoutName, "YARD") << already;
        EXPECT_EQ(check.replaces, c.replaces) << already;
        EXPECT_EQ(files.matchingNames("*.*").size(), c.already ? 1u : 0u) << already;
        if (c.already) {
            EXPECT_EQ(dir.read(c.already), "mine") << already;
        }
    }
}

// Which names of the table shared with the screens a set may carry for its layout.
TEST(LayoutSet, TheSharedNameTable) {
    // Track and grid have their full sizes, so a refusal can come only from the name.
    const std::string track(23 * 79, char(250));
    const std::string grid(23 * 158, '\0');
    for (const NameCase& c : nameCases()) {
        SCOPED_TRACE(shown(c.name));
        TempDir to;
        Files target(to.path());
        // Stays true unless unpacking throws, in which case the comparison of the returned name is
        // skipped. Other kinds of exception are not caught and fail the test.
        bool taken = true;
        try {
            EXPECT_EQ(unpackLayoutSet(target, setOf(c.name, track, grid)), upperCase(c.name));
        } catch (const LayoutSetError& e) {
            EXPECT_STREQ(e.what(), "The layout set has no usable layout name.");
            taken = false;
        }
        EXPECT_EQ(taken, c.setName);
        // All four files or none: a refused name must not leave part of a layout behind.
        EXPECT_EQ(target.matchingNames("*.*").size(), taken ? 4u : 0u);
    }
}

}  // namespace
}  // namespace zimbrook::testing
