// The play-directory rule and the seeding of the player's play directory.
#include "platform/play_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/test_game.h"

namespace zimbrook {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Tests how a play directory is chosen and filled, using real directories under a temporary root.
// Apart from the file-name test, the tests build a fresh Places, arrange what the case needs, call
// the function under test, then check its result or the files on disk. The data set's files hold
// their own names as content, so a copied file can be told from one the player already had. Checks
// that nothing was touched rely on namesIn for the current directory and on home not existing.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// A small data set: two layouts' files, a train and files the game does not ship.
struct Places {
    // Must stay the first member: the paths below call root.path() in their initialisers, and
    // members are initialised in declaration order.
    TempDir root;
    fs::path current = root.path() / "here";
    fs::path data = root.path() / "share";
    // The constructor leaves this directory uncreated, so its existence later shows that something
    // wrote to it.
    fs::path home = root.path() / "xdg";
    Places() {
        fs::create_directories(current);
        fs::create_directories(data);
        for (const char* name : {"KORVA.TRK", "KORVA.SW1", "KORVA.SW2", "KORVA.RT", "KORVAA.CAR",
                                 "loop.trk", "korva_layout.txt", "KORVACLR", "README"}) {
            root.write(std::string("share/") + name, name);
        }
    }
    PlaceInputs inputs() const { return {current, std::nullopt, home, data}; }
};

TEST(PlayDirectory, GameDataNamesByKind) {
    for (const char* yes : {"KORVA.TRK", "loop.trk", "A.SW1", "A.sw2", "A.RT", "KORVAB.CAR"}) {
        EXPECT_TRUE(isGameDataName(yes)) << yes;
    }
    // The extension must match whole and follow a non-empty stem: ".TRK" has no stem, "ATRK" no
    // dot. KORVACLR is refused here although seeding can copy it, so the colour file does not come
    // under this rule.
    for (const char* no : {"KORVACLR", "KORVACMP", "TRK", ".TRK", "A.TRKX", "ATRK", "x.txt"}) {
        EXPECT_FALSE(isGameDataName(no)) << no;
    }
}

TEST(PlayDirectory, ACurrentDirectoryWithALayoutIsPlayedInPlace) {
    Places p;
    // The mixed-case extension also checks that a layout is recognised whatever its case.
    p.root.write("here/mine.Trk", "x");
    const PlayPlace place = choosePlayDirectory(p.inputs());
    EXPECT_EQ(place.error, "");
    EXPECT_EQ(place.directory, p.current);
    EXPECT_FALSE(fs::exists(p.home)) << "the play directory is not touched";
}

TEST(PlayDirectory, ElsewhereThePlayDirectoryIsSeededAndTheCurrentOneUntouched) {
    Places p;
    // A directory called *.TRK is no layout.
    fs::create_directories(p.current / "odd.TRK");
    const PlayPlace place = choosePlayDirectory(p.inputs());
    EXPECT_EQ(place.error, "");
    EXPECT_EQ(place.directory, p.home / "zimbrook");
    EXPECT_EQ(namesIn(p.current), std::set<std::string>{"odd.TRK"});
    // Comparing the whole set also proves that README and korva_layout.txt stay behind.
    EXPECT_EQ(namesIn(place.directory),
              (std::set<std::string>{"KORVA.TRK", "KORVA.SW1", "KORVA.SW2", "KORVA.RT",
                                     "KORVAA.CAR", "loop.trk", "KORVACLR"}));
}

// The shipped colours reach a play directory that has no layout yet, and only such a one: a
// player who removed their colour file gets the game's defaults, not the shipped colours back.
TEST(PlayDirectory, TheShippedColoursSeedOnlyANewPlayDirectory) {
    struct Case {
        const char* what;
        std::vector<std::string> before;  // files in the play directory before seeding
        // Expected content of KORVACLR after seeding; nullopt means the file must not exist.
        std::optional<std::string> colours;
    };
    const Case cases[] = {
        {"absent", {}, "KORVACLR"},
        {"without a layout", {"KORVAA.CAR"}, "KORVACLR"},
        {"played in, colour file removed", {"MINE.TRK"}, std::nullopt},
        {"the player's own colours", {"KORVACLR"}, "MINE"},
    };
    for (const Case& c : cases) {
        Places p;
        // In the "absent" case the directory is left missing, so seeding has to create it, parent
        // included.
        if (!c.before.empty()) fs::create_directories(p.home / "zimbrook");
        for (const std::string& name : c.before) {
            // "MINE" differs from the shipped file's content, "KORVACLR", so an overwrite would
            // show.
            p.root.write("xdg/zimbrook/" + name, name == "KORVACLR" ? "MINE" : "x");
        }
        seedPlayDirectory(p.home / "zimbrook", p.data);
        const fs::path colours = p.home / "zimbrook" / "KORVACLR";
        EXPECT_EQ(fs::exists(colours), c.colours.has_value()) << c.what;
        if (c.colours) {
            EXPECT_EQ(p.root.read("xdg/zimbrook/KORVACLR"), *c.colours) << c.what;
        }
    }
}

TEST(PlayDirectory, SeedingKeepsThePlayersFilesAndMakesCopiesWritable) {
    Places p;
    fs::create_directories(p.home / "zimbrook");
    p.root.write("xdg/zimbrook/KORVAA.CAR", "MINE\r\n");
    // The link dangles, and fs::exists follows links and reports false for it. A check made that
    // way would take the name as free, though the player has an entry there.
    fs::create_symlink("nowhere", p.home / "zimbrook" / "KORVA.RT");
    // The source is made read-only because a plain copy can carry its permissions along, leaving
    // the player a layout that cannot be saved.
    fs::permissions(p.data / "KORVA.TRK", fs::perms::owner_read | fs::perms::group_read);
    seedPlayDirectory(p.home / "zimbrook", p.data);
    EXPECT_EQ(p.root.read("xdg/zimbrook/KORVAA.CAR"), "MINE\r\n");
    EXPECT_TRUE(fs::is_symlink(p.home / "zimbrook" / "KORVA.RT"));
    EXPECT_EQ(p.root.read("xdg/zimbrook/KORVA.TRK"), "KORVA.TRK");
    const fs::perms perms = fs::status(p.home / "zimbrook" / "KORVA.TRK").permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
}

TEST(PlayDirectory, RequestedDirectoryIsTakenAsItStands) {
    Places p;
    PlaceInputs in = p.inputs();
    // This directory is empty, so without the request the choice would fall on the play directory
    // under home.
    in.requested = p.current;
    const PlayPlace place = choosePlayDirectory(in);
    EXPECT_EQ(place.error, "");
    EXPECT_EQ(place.directory, p.current);
    EXPECT_TRUE(namesIn(p.current).empty()) << "nothing is seeded into a requested directory";
    EXPECT_FALSE(fs::exists(p.home));
}

TEST(PlayDirectory, ErrorsNameWhatIsMissing) {
    Places p;
    struct Case {
        const char* what;
        // Initialised in the order current, requested, home, data set. Each case spoils one of the
        // last three and keeps the others usable, so the expected message has a single cause.
        PlaceInputs in;
        std::string error;
    };
    const Case cases[] = {
        {"missing --dir",
         {p.current, p.root.path() / "nope", p.home, p.data},
         "no such directory: " + (p.root.path() / "nope").string()},
        {"--dir names a file",
         {p.current, p.data / "README", p.home, p.data},
         "no such directory: " + (p.data / "README").string()},
        {"no home",
         {p.current, std::nullopt, std::nullopt, p.data},
         "no play directory: set HOME or XDG_DATA_HOME, or use --dir DIR"},
        {"no data set",
         {p.current, std::nullopt, p.home, std::nullopt},
         "the default data set is not installed; use --dir DIR"},
    };
    for (const Case& c : cases) {
        const PlayPlace place = choosePlayDirectory(c.in);
        EXPECT_EQ(place.error, c.error) << c.what;
    }
    EXPECT_TRUE(namesIn(p.current).empty());
}

TEST(PlayDirectory, APreparedPlayDirectoryPlaysWithoutTheDataSet) {
    Places p;
    fs::create_directories(p.home / "zimbrook");
    p.root.write("xdg/zimbrook/KORVA.TRK", "x");
    // The same inputs as the "no data set" error case, but here a layout is already in the play
    // directory, so nothing needs seeding.
    const PlayPlace place = choosePlayDirectory({p.current, std::nullopt, p.home, std::nullopt});
    EXPECT_EQ(place.error, "");
    EXPECT_EQ(place.directory, p.home / "zimbrook");
}

TEST(PlayDirectory, DataSetIsTheFirstCandidateWithALayout) {
    Places p;
    fs::create_directories(p.root.path() / "empty");
    // A missing candidate and one without a layout are both passed over without an error.
    EXPECT_EQ(findDataSet({p.root.path() / "absent", p.root.path() / "empty", p.data}), p.data);
    EXPECT_EQ(findDataSet({p.root.path() / "empty"}), std::nullopt);
}

}  // namespace
}  // namespace zimbrook
