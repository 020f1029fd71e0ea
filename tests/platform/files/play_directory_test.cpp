// The play-directory rule and the seeding of the player's play directory.
#include "platform/files/play_directory.h"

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

// Directory iteration has no set order, so the names go into a sorted set and can be compared with
// a literal one. Subfolders count as well as files. The iterator throws when dir does not exist,
// so a caller must be sure that it does.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The size of a layout's track file: 23 records of 79 bytes.
constexpr std::uintmax_t trackBytes = 23 * 79;
// With one repeated byte for content, the cases can spoil a track file by its length alone: 1817
// bytes is right, 1816 and 1818 are not.
const std::string track(trackBytes, '\xfa');

// Writes the four files of a complete layout NAME into root's folder dir.
void writeLayout(const TempDir& root, const std::string& dir, const std::string& name) {
    root.write(dir + "/" + name + ".TRK", track);
    // Each companion file holds just its own extension as text. The layout still has to count as
    // complete, so the tests ask no particular size or content of these three.
    for (const char* ext : {".SW1", ".SW2", ".RT"}) root.write(dir + "/" + name + ext, ext);
}

// A small data set: a complete layout, a train and files the game does not ship.
struct Places {
    // The root must stay the first member: members are initialised in order of declaration, and
    // the three paths below are built from root.path().
    TempDir root;
    fs::path current = root.path() / "here";
    fs::path data = root.path() / "share";
    // The constructor leaves this folder uncreated, so a test can tell from its mere existence
    // whether choosePlayDirectory wrote anything there.
    fs::path home = root.path() / "xdg";
    Places() {
        fs::create_directories(current);
        fs::create_directories(data);
        writeLayout(root, "share", "KORVA");
        for (const char* name :
             {"KORVAA.CAR", "loop.trk", "korva_layout.txt", "KORVACLR", "README"}) {
            // Each file holds its own name, so a copy found later can be traced to the data set: a
            // colour file that reads "KORVACLR" is the shipped one.
            root.write(std::string("share/") + name, name);
        }
    }
    // The values follow the field order of PlaceInputs: current, requested (nothing asked for
    // here), dataHome, dataSet and the track size. The play directory is the folder "zimbrook"
    // inside dataHome, not dataHome itself.
    PlaceInputs inputs() const { return {current, std::nullopt, home, data, trackBytes}; }
};

// The extension counts in either case but must match whole, with a name before it: "A.sw2" passes,
// "A.TRKX" and a bare ".TRK" do not. KORVACLR is refused here although seeding can copy it, so the
// colour file needs a rule of its own there.
TEST(PlayDirectory, GameDataNamesByKind) {
    for (const char* yes : {"KORVA.TRK", "loop.trk", "A.SW1", "A.sw2", "A.RT", "KORVAB.CAR"}) {
        EXPECT_TRUE(isGameDataName(yes)) << yes;
    }
    for (const char* no : {"KORVACLR", "KORVACMP", "TRK", ".TRK", "A.TRKX", "ATRK", "x.txt"}) {
        EXPECT_FALSE(isGameDataName(no)) << no;
    }
}

TEST(PlayDirectory, OnlyACompleteLayoutInUpperCaseMakesAPlayDirectory) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // with a capture would not convert to it.
        void (*make)(const TempDir& root);
        bool complete;
    };
    const Case cases[] = {
        {"the four files", [](const TempDir& r) { writeLayout(r, "d", "KORVA"); }, true},
        {"a complete layout beside a stray track file",
         [](const TempDir& r) {
             // The one-byte RIDE.TRK is no layout, but it must not spoil the folder: the search
             // has to go on until it finds MINE.
             r.write("d/RIDE.TRK", "x");
             writeLayout(r, "d", "MINE");
         },
         true},
        {"a GPS track", [](const TempDir& r) { r.write("d/ride.trk", track); }, false},
        {"a lone track file", [](const TempDir& r) { r.write("d/RIDE.TRK", track); }, false},
        {"four files in lower case",
         [](const TempDir& r) {
             // These are written by hand because writeLayout gives its files upper-case
             // extensions. The track has the right size, so only the case of the names can be the
             // reason for refusal.
             for (const char* name : {"d/ride.trk", "d/ride.sw1", "d/ride.sw2", "d/ride.rt"})
                 r.write(name, track);
         },
         false},
        {"a name in mixed case", [](const TempDir& r) { writeLayout(r, "d", "Korva"); }, false},
        {"a name too long for the game", [](const TempDir& r) { writeLayout(r, "d", "NINECHARS"); },
         false},
        {"a track file one byte short",
         [](const TempDir& r) {
             writeLayout(r, "d", "KORVA");
             // Dropping the first byte leaves 1816 of the 1817 bytes, while the other three files
             // stay in order.
             r.write("d/KORVA.TRK", track.substr(1));
         },
         false},
        {"a track file one byte long",
         [](const TempDir& r) {
             writeLayout(r, "d", "KORVA");
             r.write("d/KORVA.TRK", track + "x");
         },
         false},
        {"an empty track file",
         [](const TempDir& r) {
             writeLayout(r, "d", "KORVA");
             r.write("d/KORVA.TRK", "");
         },
         false},
        {"no switch-exit file",
         [](const TempDir& r) {
             writeLayout(r, "d", "KORVA");
             fs::remove(r.path() / "d" / "KORVA.SW2");
         },
         false},
        {"a route file that is a folder",
         [](const TempDir& r) {
             writeLayout(r, "d", "KORVA");
             fs::remove(r.path() / "d" / "KORVA.RT");
             // The name KORVA.RT still exists, now as a folder, so a check for existence alone
             // would wrongly accept this layout.
             fs::create_directories(r.path() / "d" / "KORVA.RT");
         },
         false},
        {"the other files of another name",
         [](const TempDir& r) {
             writeLayout(r, "d", "OTHER");
             // What remains is OTHER with no track and KORVA with nothing but a track. All four
             // extensions are present in the folder, yet no single name has them all.
             fs::remove(r.path() / "d" / "OTHER.TRK");
             r.write("d/KORVA.TRK", track);
         },
         false},
    };
    for (const Case& c : cases) {
        // A new root for each case keeps one case's files from completing the layout of the next.
        const TempDir root;
        fs::create_directories(root.path() / "d");
        c.make(root);
        EXPECT_EQ(holdsCompleteLayout(root.path() / "d", trackBytes), c.complete) << c.what;
    }
}

// A complete layout in the current directory wins even though a data home and a data set are both
// given, and no seeding takes place.
TEST(PlayDirectory, ACurrentDirectoryWithACompleteLayoutIsPlayedInPlace) {
    Places p;
    writeLayout(p.root, "here", "MINE");
    const PlayPlace place = choosePlayDirectory(p.inputs());
    EXPECT_EQ(place.error, "");
    EXPECT_EQ(place.directory, p.current);
    EXPECT_FALSE(fs::exists(p.home)) << "the play directory is not touched";
}

TEST(PlayDirectory, ElsewhereThePlayDirectoryIsSeededAndTheCurrentOneUntouched) {
    Places p;
    // The size is that of a real track file, so this checks that a GPS track of unlucky length
    // does not turn the current directory into a play directory.
    p.root.write("here/ride.trk", track);
    // A directory called *.TRK is no layout either.
    fs::create_directories(p.current / "ODD.TRK");
    const PlayPlace place = choosePlayDirectory(p.inputs());
    EXPECT_EQ(place.error, "");
    EXPECT_EQ(place.directory, p.home / "zimbrook");
    EXPECT_EQ(namesIn(p.current), (std::set<std::string>{"ODD.TRK", "ride.trk"}));
    // Of the data set, README and korva_layout.txt stay behind. The copy of loop.trk keeps its
    // lower-case name, and KORVACLR comes along because the play directory is new.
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
        // No value means that no colour file may exist after seeding; otherwise this is its
        // expected content.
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
        // With no files listed the folder is left out altogether, so the first case also checks
        // that seeding creates it.
        if (!c.before.empty()) fs::create_directories(p.home / "zimbrook");
        for (const std::string& name : c.before) {
            // The player's colour file gets a content unlike the shipped "KORVACLR", so an
            // overwrite would show.
            p.root.write("xdg/zimbrook/" + name, name == "KORVACLR" ? "MINE" : "x");
        }
        // Seeding also brings in KORVA.TRK, so whether the directory is new has to be judged by
        // what it held before the copying. A lone one-byte MINE.TRK is enough to make it a played
        // one, a looser test than holdsCompleteLayout.
        seedPlayDirectory(p.home / "zimbrook", p.data);
        const fs::path colours = p.home / "zimbrook" / "KORVACLR";
        EXPECT_EQ(fs::exists(colours), c.colours.has_value()) << c.what;
        if (c.colours) {
            EXPECT_EQ(p.root.read("xdg/zimbrook/KORVACLR"), *c.colours) << c.what;
        }
    }
}

// The data set holds a complete layout, so the rule for the current directory would accept it.
// Starting there falls back to the play directory, while asking for it outright is an error.
TEST(PlayDirectory, TheDataSetIsNeverPlayedIn) {
    Places p;
    PlaceInputs in = p.inputs();
    in.current = p.data;
    PlayPlace place = choosePlayDirectory(in);
    EXPECT_EQ(place.error, "");
    EXPECT_EQ(place.directory, p.home / "zimbrook") << "started inside the data set";

    // An explicit request is refused with a message and not quietly redirected, as the current
    // directory was above.
    in.requested = p.data;
    place = choosePlayDirectory(in);
    EXPECT_EQ(place.error, p.data.string() +
                               " is the installed data set, which an install replaces; play in "
                               "a copy");

    in = p.inputs();
    // With the root as data home the play directory works out as root/zimbrook, and the data set
    // is moved to that very path. Seeding would then have the same folder as source and target.
    in.dataHome = p.root.path();
    in.dataSet = p.root.path() / "zimbrook";
    fs::rename(p.data, *in.dataSet);
    place = choosePlayDirectory(in);
    EXPECT_EQ(place.error, "the play directory " + in.dataSet->string() +
                               " is the installed data set; set XDG_DATA_HOME elsewhere or use "
                               "--dir DIR");
}

TEST(PlayDirectory, SeedingKeepsThePlayersFilesAndMakesCopiesWritable) {
    Places p;
    fs::create_directories(p.home / "zimbrook");
    p.root.write("xdg/zimbrook/KORVAA.CAR", "MINE\r\n");
    // The link points nowhere, so a check that follows links would report KORVA.RT as absent. It
    // must still count as the player's own entry and be left as it is.
    fs::create_symlink("nowhere", p.home / "zimbrook" / "KORVA.RT");
    // A plain file copy takes over the permissions of its source, so the copy of a read-only
    // installed file needs owner write added before the game can save over it.
    fs::permissions(p.data / "KORVA.TRK", fs::perms::owner_read | fs::perms::group_read);
    seedPlayDirectory(p.home / "zimbrook", p.data);
    EXPECT_EQ(p.root.read("xdg/zimbrook/KORVAA.CAR"), "MINE\r\n");
    EXPECT_TRUE(fs::is_symlink(p.home / "zimbrook" / "KORVA.RT"));
    EXPECT_EQ(p.root.read("xdg/zimbrook/KORVA.TRK"), track);
    const fs::perms perms = fs::status(p.home / "zimbrook" / "KORVA.TRK").permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
}

// The requested folder is empty and still accepted: a request needs neither a layout nor a data
// set copy, only a folder that exists.
TEST(PlayDirectory, RequestedDirectoryIsTakenAsItStands) {
    Places p;
    PlaceInputs in = p.inputs();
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
        PlaceInputs in;
        std::string error;
    };
    // The second value is the requested directory, the third the data home and the fourth the data
    // set. Each case spoils one of them and leaves the rest usable, so the message can only come
    // from that one.
    const Case cases[] = {
        {"missing --dir",
         {p.current, p.root.path() / "nope", p.home, p.data, trackBytes},
         "no such directory: " + (p.root.path() / "nope").string()},
        {"--dir names a file",
         {p.current, p.data / "README", p.home, p.data, trackBytes},
         "no such directory: " + (p.data / "README").string()},
        {"no home",
         {p.current, std::nullopt, std::nullopt, p.data, trackBytes},
         "no play directory: set HOME or XDG_DATA_HOME, or use --dir DIR"},
        {"no data set",
         {p.current, std::nullopt, p.home, std::nullopt, trackBytes},
         "the default data set is not installed; use --dir DIR"},
    };
    for (const Case& c : cases) {
        const PlayPlace place = choosePlayDirectory(c.in);
        EXPECT_EQ(place.error, c.error) << c.what;
    }
    EXPECT_TRUE(namesIn(p.current).empty());
}

// The data set is needed only for seeding. Here the play directory already has a complete layout,
// so the inputs that gave "not installed" in the test above succeed.
TEST(PlayDirectory, APreparedPlayDirectoryPlaysWithoutTheDataSet) {
    Places p;
    fs::create_directories(p.home / "zimbrook");
    writeLayout(p.root, "xdg/zimbrook", "KORVA");
    const PlayPlace place =
        choosePlayDirectory({p.current, std::nullopt, p.home, std::nullopt, trackBytes});
    EXPECT_EQ(place.error, "");
    EXPECT_EQ(place.directory, p.home / "zimbrook");
}

TEST(PlayDirectory, DataSetIsTheFirstCandidateWithACompleteLayout) {
    Places p;
    fs::create_directories(p.root.path() / "empty");
    fs::create_directories(p.root.path() / "half");
    p.root.write("half/KORVA.TRK", track);
    const fs::path absent = p.root.path() / "absent";
    const fs::path empty = p.root.path() / "empty";
    const fs::path half = p.root.path() / "half";
    // A candidate that does not exist is passed over without an error, and so is one with just a
    // track file of the right size. The order of the list decides.
    EXPECT_EQ(findDataSet({absent, empty, half, p.data}, trackBytes), p.data);
    EXPECT_EQ(findDataSet({empty, half}, trackBytes), std::nullopt);
}

}  // namespace
}  // namespace zimbrook
