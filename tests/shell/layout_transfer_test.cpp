// Export and import on the command line: the round trip of every shipped layout, the
// questions before anything is replaced, and sets and names refused with nothing changed.
#include "shell/layout_transfer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "layouts/layout_set.h"
#include "platform/files/files.h"
#include "platform/files/outside_files.h"
#include "support/refusal.h"
#include "support/test_game.h"

namespace zimbrook::testing {
namespace {

namespace fs = std::filesystem;

// Runs exportLayout and importLayout on real files in temporary directories, using the shipped
// layouts as material. A Player gives a fixed answer to questions and records them, so a test can
// check both the wording and that nothing was asked needlessly. The refusal helper turns the
// outcome of a call into text, "done" when it went through and the message otherwise. Snapshots
// from contents, taken before and after, show whether a directory was left alone.
const fs::path dataDir = fs::path(ZIMBROOK_SOURCE_DIR) / "data";
// The extensions of the four files that make up one layout; copying and the comparison after an
// import both go through this list.
constexpr const char* parts[] = {".TRK", ".SW1", ".SW2", ".RT"};

// Without options copy_file throws when the source is missing or the target exists, so a test must
// copy a layout before it writes files of the same names.
void copyLayout(const std::string& name, const TempDir& to) {
    for (const char* ext : parts) fs::copy_file(dataDir / (name + ext), to.path() / (name + ext));
}

// Every file of a directory with its bytes, to show that nothing changed.
std::map<std::string, std::string> contents(const TempDir& dir) {
    // The map sorts by name, so the order in which the directory is listed does not matter.
    // Comparing two maps also reveals a file that was added or removed.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        files[entry.path().filename().string()] = dir.read(entry.path().filename().string());
    return files;
}

// Answers every question with answer and keeps what was asked.
struct Player {
    // The default answer is no, so an unexpected question would also stop the export or import.
    explicit Player(bool yes = false) : answer(yes) {}
    bool answer;
    std::vector<std::string> asked;
    // The returned function points back at this Player, which must outlive it. Questions from
    // successive calls add up in asked.
    AskYesNo ask() {
        return [this](const std::string& q) {
            asked.push_back(q);
            return answer;
        };
    }
};

TEST(LayoutTransfer, EveryShippedLayoutComesBackByteForByte) {
    for (const char* name : {"KORVA", "STARTER", "MEADOWS", "YARD"}) {
        // The set goes to a third directory so that from and to hold nothing but layout files and
        // can be compared whole.
        TempDir from, out, to;
        copyLayout(name, from);
        Files source(from.path());
        Files target(to.path());
        Player player;
        const fs::path file = out.path() / "carried.zls";
        const std::string exported = exportLayout(source, name, file, player.ask());
        EXPECT_EQ(exported, "Exported the layout " + std::string(name) + " from " +
                                from.path().string() + " to " + file.string() + " (" +
                                std::to_string(fs::file_size(file)) + " bytes).");
        EXPECT_EQ(importLayout(target, file, player.ask()),
                  "Imported the layout " + std::string(name) + " from " + file.string() + " into " +
                      to.path().string() + ".");
        EXPECT_EQ(contents(to), contents(from)) << name;
        // The set file is new and the target directory empty, so neither call has anything to ask
        // about.
        EXPECT_TRUE(player.asked.empty()) << name;
    }
}

TEST(LayoutTransfer, ExportTakesTheStoredNameAndItsDefaultFile) {
    TempDir from, out;
    copyLayout("YARD", from);
    Files source(from.path());
    Player player;
    // A name typed in another case still writes the layout as the play directory spells it;
    // a directory as FILE gets NAME.zls inside it.
    exportLayout(source, "yard", out.path(), player.ask());
    const std::string set = out.read("YARD.zls");
    // The stored name YARD appears although "yard" was passed. The number is the length of the
    // track part, 79 * 23 = 1817 bytes.
    EXPECT_TRUE(set.starts_with("ZIMBROOK LAYOUT SET 1\r\nYARD\r\nTRK 1817\r\n"))
        << set.substr(0, 40);
    const fs::path here = fs::current_path();
    // Without a FILE argument the set lands in the current directory, so the test moves there for
    // this one call.
    fs::current_path(out.path());
    // The first export left this file behind. If it stayed, the next export would ask, and this
    // Player says no.
    fs::remove("YARD.zls");
    exportLayout(source, "YARD", std::nullopt, player.ask());
    // The current directory belongs to the whole process, so it is restored before out goes away
    // and before other tests run.
    fs::current_path(here);
    EXPECT_EQ(out.read("YARD.zls"), set);
}

TEST(LayoutTransfer, ExportAsksBeforeItReplacesAFile) {
    for (const bool yes : {false, true}) {
        TempDir from, out;
        copyLayout("YARD", from);
        out.write("YARD.zls", "my notes");
        Files source(from.path());
        Player player(yes);
        const fs::path file = out.path() / "YARD.zls";
        const std::string result =
            refusal([&] { exportLayout(source, "YARD", file, player.ask()); });
        // Comparing the whole list proves there was exactly one question, whichever answer
        // follows.
        EXPECT_EQ(player.asked,
                  std::vector<std::string>{file.string() + " already exists. Replace it?"});
        if (yes) {
            EXPECT_EQ(result, "done");
            EXPECT_TRUE(out.read("YARD.zls").starts_with("ZIMBROOK LAYOUT SET 1\r\n"));
        } else {
            EXPECT_EQ(result, file.string() + " kept: nothing was exported");
            EXPECT_EQ(out.read("YARD.zls"), "my notes");
        }
    }
}

TEST(LayoutTransfer, ExportRefusesWhatIsNotALayoutAndWritesNothing) {
    struct Case {
        const char* name;
        const char* reason;
    };
    const std::string badName =
        " is not a layout name: 1 to 8 characters, no period, blank, slash, backslash, colon or "
        "wildcard";
    // The message opens with the name as it was typed, so for the empty name it starts directly
    // with " is not a layout name".
    const Case cases[] = {
        {"../YARD", "../YARD"},         {"a/b", "a/b"}, {"YARD.TRK", "YARD.TRK"}, {"", ""},
        {"TOOLONGNAME", "TOOLONGNAME"},
    };
    TempDir from, out;
    copyLayout("YARD", from);
    // A track file alone makes HALF a known layout, so the export gets past the check that refuses
    // NONE and stops at the first absent part.
    from.write("HALF.TRK", std::string(1817, char(250)));
    Files source(from.path());
    // Answers yes, so a refusal below cannot come from the answer.
    Player player(true);
    for (const Case& c : cases) {
        EXPECT_EQ(
            refusal([&] { exportLayout(source, c.name, out.path() / "x.zls", player.ask()); }),
            c.reason + badName);
    }
    EXPECT_EQ(refusal([&] { exportLayout(source, "NONE", out.path() / "x.zls", player.ask()); }),
              "there is no layout NONE in " + from.path().string());
    EXPECT_EQ(refusal([&] { exportLayout(source, "HALF", out.path() / "x.zls", player.ask()); }),
              "HALF.SW1 is missing: save the layout with F10 in the editor first.");
    // Holds after all the refusals together: not even a partly written set may remain.
    EXPECT_TRUE(fs::is_empty(out.path()));
    EXPECT_TRUE(player.asked.empty());
}

TEST(LayoutTransfer, ImportAsksBeforeItReplacesALayout) {
    for (const bool yes : {false, true}) {
        TempDir from, out, to;
        copyLayout("YARD", from);
        // One track file is enough for the import to see a layout YARD and ask before replacing
        // it.
        to.write("YARD.TRK", std::string(1817, 'x'));
        // A neighbour that must survive both answers.
        to.write("KORVA.TRK", "other");
        const auto before = contents(to);
        Files source(from.path());
        Files target(to.path());
        Player player(yes);
        const fs::path file = out.path() / "YARD.zls";
        // Exports to a fresh path and so asks nothing, which leaves the import's question as the
        // only one recorded.
        exportLayout(source, "YARD", file, player.ask());
        const std::string result = refusal([&] { importLayout(target, file, player.ask()); });
        EXPECT_EQ(player.asked, std::vector<std::string>{to.path().string() +
                                                         " has a layout YARD. Replace it with "
                                                         "the one in " +
                                                         file.string() + "?"});
        if (yes) {
            EXPECT_EQ(result, "done");
            for (const char* ext : parts)
                EXPECT_EQ(to.read(std::string("YARD") + ext), from.read(std::string("YARD") + ext));
            EXPECT_EQ(to.read("KORVA.TRK"), "other");
        } else {
            EXPECT_EQ(result, "YARD kept: nothing was imported");
            EXPECT_EQ(contents(to), before);
        }
    }
}

TEST(LayoutTransfer, ImportRefusesAHostileSetAndChangesNothing) {
    TempDir from, out;
    copyLayout("YARD", from);
    Files source(from.path());
    Player player(true);
    exportLayout(source, "YARD", out.path() / "good.zls", player.ask());
    const std::string good = out.read("good.zls");
    std::string renamed = good;
    // Swaps the four letters of the first YARD that ends a line, which is the name line at offset
    // 23, after the 21 characters and line end of the heading. The rest of the set stays intact,
    // so the name is the only thing wrong with it.
    const auto named = [&](const std::string& name) {
        std::string set = good;
        return set.replace(set.find("YARD\r\n"), 4, name);
    };
    const std::string damaged = ": The layout set is damaged. Nothing was imported.";
    const std::string noName = ": The layout set has no usable layout name. Nothing was imported.";
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;  // after the file's path
    };
    // One byte too few and one too many both count as damage, so the parts must fill the set
    // exactly. Ten bytes leave "ZIMBROOK L", too little of the heading to be recognised. The
    // oversized set exceeds the limit by the whole length of a good one.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 1), damaged},
        {"cut in the header", good.substr(0, 10),
         ": This is not a layout set. Nothing was imported."},
        {"empty", "", ": This is not a layout set. Nothing was imported."},
        {"parent directory in the name", named(".."), noName},
        {"path in the name", named("../EVIL"), noName},
        {"slash in the name", named("A/B"), noName},
        {"absolute path", named("/etc/x"), noName},
        {"too long a name", named("NINECHARS"), noName},
        {"extension in the name", named("YARD.TRK"), noName},
        {"oversized", good + std::string(maxLayoutSetBytes, 'x'),
         ": it is larger than " + std::to_string(maxLayoutSetBytes) + " bytes"},
        {"trailing bytes within the limit", good + "x", damaged},
    };
    for (const Case& c : cases) {
        TempDir to;
        // An existing YARD would normally raise the replace question, so the final check on asked
        // shows that a bad set is refused before the player is consulted.
        to.write("YARD.TRK", "mine");
        const auto before = contents(to);
        Files target(to.path());
        const fs::path file = out.path() / "hostile.zls";
        out.write("hostile.zls", c.bytes);
        const std::string reason = refusal([&] { importLayout(target, file, player.ask()); });
        // The size limit is reported as a failed read, with the path inside the sentence, while
        // the other messages begin with the path. Only that reason starts with ": it is".
        const std::string wanted = c.reason.starts_with(": it is")
                                       ? "cannot read " + file.string() + c.reason
                                       : file.string() + c.reason;
        EXPECT_EQ(reason, wanted) << c.what;
        EXPECT_EQ(contents(to), before) << c.what;
    }
    // Covers the first export as well as all the imports, since they share this Player.
    EXPECT_TRUE(player.asked.empty());
}

}  // namespace
}  // namespace zimbrook::testing
