// A layout's four files (track, switch grid, switch exits, route) as one file to carry
// elsewhere, and back.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zimbrook {

class Files;

// A set that cannot be made or taken: the message says why, for the player.
class LayoutSetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The largest well-formed set: anything longer is refused before it is read whole.
extern const std::size_t maxLayoutSetBytes;

// The layouts in the play directory whose four files are all there, sorted.
std::vector<std::string> completeLayouts(const Files& files);

// The four files of layoutName as one set. LayoutSetError when one of them is missing;
// file failures raise their GameError.
std::string packLayoutSet(Files& files, std::string_view layoutName);

// What loading a set would do, learnt without writing anything.
struct LayoutSetCheck {
    std::string layoutName;  // in upper case, as its files are named
    // A layout of that name already has at least one of its four files: loading replaces it.
    bool replaces = false;
};

// Checks the whole set and looks for the files it would write. LayoutSetError for anything
// that is not a well-formed set, with the same reason unpackLayoutSet gives.
LayoutSetCheck checkLayoutSet(const Files& files, std::string_view set);

// Checks the whole set, then writes its four files, replacing a layout of the same name;
// returns that name in upper case. LayoutSetError for anything that is not a well-formed set (nothing is
// written then); file failures raise their GameError.
std::string unpackLayoutSet(Files& files, std::string_view set);

}  // namespace zimbrook
