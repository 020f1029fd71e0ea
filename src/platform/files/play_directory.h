// Where a game plays: the current directory, a directory named on the command line, or the
// player's own play directory, given the default data set on first use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zimbrook {

// True for the names of the game's data files (layouts, switch and route files, trains),
// case ignored.
bool isGameDataName(const std::string& name);
// True for the shipped colour file, case ignored: a new play directory starts with it, but a
// player who removes it later gets the game's own defaults, so it is never seeded again.
bool isFirstUseDataName(const std::string& name);

// True when dir holds a complete layout as the game writes one: NAME.TRK of trackFileBytes
// bytes with NAME.SW1, NAME.SW2 and NAME.RT, all regular files, NAME a DOS name in upper
// case. A stray "ride.trk" or a lone track file does not count.
bool holdsCompleteLayout(const std::filesystem::path& dir, std::uintmax_t trackFileBytes);

// The first candidate that holds a complete layout, so that a half-installed set is passed
// over.
std::optional<std::filesystem::path> findDataSet(
    const std::vector<std::filesystem::path>& candidates, std::uintmax_t trackFileBytes);

// Creates dir when absent and copies in every game data file of data that dir lacks, and the
// shipped colours too while dir holds no layout yet; the player's own files are never
// overwritten, and each copy is writable by its owner even when the installed set is
// read-only. Throws std::filesystem::filesystem_error.
void seedPlayDirectory(const std::filesystem::path& dir, const std::filesystem::path& data);

struct PlaceInputs {
    std::filesystem::path current;                   // the current directory
    std::optional<std::filesystem::path> requested;  // --dir, played in as it stands
    std::optional<std::filesystem::path> dataHome;   // the XDG data home, if any
    std::optional<std::filesystem::path> dataSet;    // the default data set, if found
    std::uintmax_t trackFileBytes = 0;               // the size of a layout's track file
};

struct PlayPlace {
    std::filesystem::path directory;
    std::string error;  // empty when directory is usable
};

// The play-directory rule: the requested directory; else the current one when it holds a
// complete layout; else dataHome/zimbrook, prepared from the data set. The data set itself
// is never a play directory, since an install replaces it. Writes nothing in current.
PlayPlace choosePlayDirectory(const PlaceInputs& in);

}  // namespace zimbrook
