// A layout of the play directory written to a layout-set file, and a set file read into it:
// the command line's --export and --import, which run without the game's screen.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zimbrook {

class Files;

// Why a transfer did nothing, for the player.
class TransferError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Asks the player a yes-or-no question; true for yes.
using AskYesNo = std::function<bool(const std::string& question)>;

// Writes the layout layoutName of the play directory as a layout set to file (NAME.zls in
// the current directory without one, NAME.zls in it when it is a directory), asking before it
// replaces any file there. Returns what it did; TransferError, LayoutSetError or OutsideFileError
// when it wrote nothing.
std::string exportLayout(Files& play, std::string_view layoutName,
                         const std::optional<std::filesystem::path>& file, const AskYesNo& ask);

// Checks the whole set in file, asks before it replaces a layout of the same name, then
// writes its four files together. Returns what it did; TransferError, LayoutSetError or
// OutsideFileError when the play directory is unchanged.
std::string importLayout(Files& play, const std::filesystem::path& file, const AskYesNo& ask);

}  // namespace zimbrook
