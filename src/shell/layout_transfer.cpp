// The command line's layout transfers: a layout of the play directory out to a layout-set
// file, and a set file in, with the questions before anything is replaced.
#include "shell/layout_transfer.h"

#include <algorithm>
#include <vector>

#include "layouts/layout_set.h"
#include "platform/files/dos_names.h"
#include "platform/files/files.h"
#include "platform/files/outside_files.h"
#include "platform/game_error.h"

namespace zimbrook {

namespace fs = std::filesystem;

namespace {

// Carries out the two transfers between the play directory and a layout-set file outside it. Each
// gathers and checks its data in memory first, asks before replacing anything, and writes last, so
// a refusal or a bad set stops it before the write. Success comes back as a sentence for the
// player; most failures are reworded as a TransferError naming the path or layout, and the others
// pass through to the caller.
std::string shown(const fs::path& dir) {
    return dir.string();
}

// The play directory's own spelling of a layout's name, which the set then carries.
std::optional<std::string> storedName(const Files& play, std::string_view name) {
    // Only complete layouts are searched, so no result can also mean that some of the files are
    // missing.
    const std::vector<std::string> names = completeLayouts(play);
    const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
        return sameIgnoringCase(n, name);
    });
    if (found == names.end()) return std::nullopt;
    return *found;
}

}  // namespace

std::string exportLayout(Files& play, std::string_view layoutName,
                         const std::optional<fs::path>& file, const AskYesNo& ask) {
    // This comes before the name is built into a wildcard pattern, where a character such as *
    // would change what matches.
    if (!nameFaults(layoutName).none()) {
        throw TransferError(std::string(layoutName) +
                            " is not a layout name: 1 to 8 characters, no period, blank, "
                            "slash, backslash, colon or wildcard");
    }
    const std::string dir = shown(play.directory());
    const std::optional<std::string> name = storedName(play, layoutName);
    // Only a name with no file at all is refused here; one with some files goes on to packing.
    if (!name && play.matchingNames(std::string(layoutName) + ".*").empty()) {
        throw TransferError("there is no layout " + std::string(layoutName) + " in " + dir);
    }
    // An incomplete layout: packing names the file it lacks.
    const std::string stored = name.value_or(std::string(layoutName));
    // The whole set is built before the target is touched, so a layout that cannot be read leaves
    // no half-written file.
    std::string set;
    try {
        set = packLayoutSet(play, stored);
    } catch (const GameError& e) {
        throw TransferError("cannot read the layout " + std::string(layoutName) + " in " + dir +
                            ": " + errorWords(e.number()));
    }
    const fs::path ownName = stored + ".zls";
    std::error_code ec;
    // With the layout KORVA and an existing directory out, the target is out/KORVA.zls. A path
    // that does not exist counts as a file to create, since the error code form returns false
    // instead of throwing.
    const fs::path target = !file ? ownName : fs::is_directory(*file, ec) ? *file / ownName : *file;
    try {
        // The first write refuses to replace, so the write itself finds out whether the file
        // exists and the question is asked only then.
        writeOutsideFile(target, set, Replace::never);
    } catch (const OutsideFileError& e) {
        if (e.kind() != OutsideFileError::Kind::exists) throw;
        if (!ask(target.string() + " already exists. Replace it?")) {
            throw TransferError(target.string() + " kept: nothing was exported");
        }
        writeOutsideFile(target, set, Replace::allowed);
    }
    return "Exported the layout " + stored + " from " + dir + " to " + target.string() + " (" +
           std::to_string(set.size()) + " bytes).";
}

std::string importLayout(Files& play, const fs::path& file, const AskYesNo& ask) {
    const std::string set = readOutsideFile(file, maxLayoutSetBytes);
    const std::string dir = shown(play.directory());
    LayoutSetCheck check;
    try {
        // The two handlers keep a fault in the set apart from a failure to read the play
        // directory, so the message names the right place.
        check = checkLayoutSet(play, set);
    } catch (const LayoutSetError& e) {
        throw TransferError(file.string() + ": " + e.what() + " Nothing was imported.");
    } catch (const GameError& e) {
        throw TransferError("cannot read " + dir + ": " + errorWords(e.number()));
    }
    // The question is put only when something would be replaced; a no ends in an exception, so the
    // caller cannot take it for success.
    if (check.replaces && !ask(dir + " has a layout " + check.layoutName +
                               ". Replace it with the one in " + file.string() + "?")) {
        throw TransferError(check.layoutName + " kept: nothing was imported");
    }
    try {
        // Unpacks the same bytes that were checked instead of reading the file again, so what is
        // written is what the player agreed to.
        unpackLayoutSet(play, set);
    } catch (const GameError& e) {
        throw TransferError("cannot write the layout " + check.layoutName + " in " + dir + ": " +
                            errorWords(e.number()) + "; every file there is as it was");
    }
    return "Imported the layout " + check.layoutName + " from " + file.string() + " into " + dir +
           (check.replaces ? ", replacing the one there." : ".");
}

}  // namespace zimbrook
