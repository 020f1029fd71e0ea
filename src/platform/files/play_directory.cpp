// Where a game plays: the current directory, a directory named on the command line, or the
// player's own play directory, given the default data set on first use.
#include "platform/files/play_directory.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "platform/ascii.h"
#include "platform/files/dos_names.h"

namespace zimbrook {
namespace fs = std::filesystem;

namespace {

// Expects ext in upper case without its dot, since only name is folded. At least one character
// must stand before the dot: "A.RT" passes (4 > 3) but ".RT" does not (3 > 3). The length test
// comes first so that the index of the dot cannot wrap below zero.
bool hasExtension(const std::string& name, std::string_view ext) {
    const std::string u = upperAscii(name);
    return u.size() > ext.size() + 1 && u.ends_with(ext) && u[u.size() - ext.size() - 1] == '.';
}

// Whether a player has used dir: it holds any track file, whatever its case or size.
bool holdsLayout(const fs::path& dir) {
    // A missing or unreadable directory sets ec, so the loop never runs and the answer is false;
    // seedPlayDirectory relies on this when dir does not exist yet.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (hasExtension(it->path().filename().string(), "TRK") && it->is_regular_file(ec)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool isGameDataName(const std::string& name) {
    constexpr std::array<std::string_view, 5> kinds = {"TRK", "SW1", "SW2", "RT", "CAR"};
    return std::any_of(kinds.begin(), kinds.end(),
                       [&](std::string_view ext) { return hasExtension(name, ext); });
}

bool isFirstUseDataName(const std::string& name) {
    return upperAscii(name) == "KORVACLR";
}

bool holdsCompleteLayout(const fs::path& dir, std::uintmax_t trackFileBytes) {
    std::error_code ec;
    const auto regular = [&](const std::string& name) {
        // A separate error code, so that a missing companion file does not end the directory loop,
        // which stops on ec.
        std::error_code statEc;
        return fs::is_regular_file(dir / name, statEc);
    };
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Case matters here, unlike in hasExtension: "RIDE.trk" and, by the test of base below,
        // "ride.TRK" are both passed over.
        if (!name.ends_with(".TRK")) continue;
        const std::string base = name.substr(0, name.size() - 4);
        if (!nameFaults(base).none() || upperAscii(base) != base) continue;
        std::error_code sizeEc;
        // When the size cannot be read, file_size gives the largest uintmax_t value, which matches
        // no real track file, so the entry is skipped.
        if (!it->is_regular_file(sizeEc) || it->file_size(sizeEc) != trackFileBytes) continue;
        if (regular(base + ".SW1") && regular(base + ".SW2") && regular(base + ".RT")) {
            return true;
        }
    }
    return false;
}

std::optional<fs::path> findDataSet(const std::vector<fs::path>& candidates,
                                    std::uintmax_t trackFileBytes) {
    for (const fs::path& c : candidates) {
        if (holdsCompleteLayout(c, trackFileBytes)) return c;
    }
    return std::nullopt;
}

void seedPlayDirectory(const fs::path& dir, const fs::path& data) {
    // Must be settled before the loop copies anything: the first track file copied in would make
    // holdsLayout true and the colour file would be left out.
    const bool firstUse = !holdsLayout(dir);
    fs::create_directories(dir);
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        const bool wanted = isGameDataName(name) || (firstUse && isFirstUseDataName(name));
        if (!entry.is_regular_file() || !wanted) continue;
        const fs::path copy = dir / name;
        // A dangling link counts as the player's file too.
        if (fs::symlink_status(copy).type() != fs::file_type::not_found) continue;
        fs::copy_file(entry.path(), copy);
        // Adds to the permissions the copy already has: 0444 becomes 0644.
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add);
    }
}

PlayPlace choosePlayDirectory(const PlaceInputs& in) {
    std::error_code ec;
    // Compares the directories themselves rather than their spelling, so a symlink to the data set
    // is caught too. A path that does not exist gives an error and counts as different.
    const auto isDataSet = [&](const fs::path& dir) {
        std::error_code sameEc;
        return in.dataSet && fs::equivalent(dir, *in.dataSet, sameEc);
    };
    // A requested directory is final: it need not hold a layout, and a bad one gives an error
    // rather than falling back to the other places.
    if (in.requested) {
        if (!fs::is_directory(*in.requested, ec)) {
            return {{}, "no such directory: " + in.requested->string()};
        }
        if (isDataSet(*in.requested)) {
            return {{},
                    in.requested->string() +
                        " is the installed data set, which an install replaces; play in a copy"};
        }
        return {*in.requested, {}};
    }
    // Starting inside the data set is no error; the choice moves on to the player's own directory.
    if (holdsCompleteLayout(in.current, in.trackFileBytes) && !isDataSet(in.current)) {
        return {in.current, {}};
    }
    if (!in.dataHome) {
        return {{}, "no play directory: set HOME or XDG_DATA_HOME, or use --dir DIR"};
    }
    const fs::path dir = *in.dataHome / "zimbrook";
    if (isDataSet(dir)) {
        return {{},
                "the play directory " + dir.string() +
                    " is the installed data set; set XDG_DATA_HOME elsewhere or use --dir DIR"};
    }
    // With nothing to copy from, a directory filled earlier still serves as long as one complete
    // layout remains in it.
    if (!in.dataSet) {
        if (holdsCompleteLayout(dir, in.trackFileBytes)) return {dir, {}};
        return {{}, "the default data set is not installed; use --dir DIR"};
    }
    // Seeding runs on every call that gets this far, so a data file the player deleted comes back
    // if the data set has it.
    try {
        seedPlayDirectory(dir, *in.dataSet);
    } catch (const fs::filesystem_error& e) {
        return {{},
                "cannot prepare the play directory " + dir.string() + ": " + e.code().message()};
    }
    return {dir, {}};
}

}  // namespace zimbrook
