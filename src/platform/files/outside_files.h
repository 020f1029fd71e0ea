// Files the player names by path outside the play directory (a layout set to carry): a whole
// read with a size limit, and a whole write that replaces a file only when told to.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zimbrook {

// A path that cannot be read or written: the message names it and says why, for the player.
class OutsideFileError : public std::runtime_error {
  public:
    enum class Kind { failed, exists };
    OutsideFileError(Kind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

// The whole of the regular file at path. Refuses, without reading it all, a file longer
// than maxBytes, and never blocks on a pipe or device named like a file.
std::string readOutsideFile(const std::filesystem::path& path, std::size_t maxBytes);

// Whether anything (a file, a directory, a dangling link) has that path.
bool outsidePathTaken(const std::filesystem::path& path);

enum class Replace { never, allowed };

// Writes bytes as the file at path: whole into a temporary file beside it, synced, then put
// in place, so the path holds either what it held or all of bytes. Replace::never refuses
// (Kind::exists) when path is taken, also when it is taken meanwhile; Replace::allowed
// replaces a regular file only, never a directory or device.
void writeOutsideFile(const std::filesystem::path& path, std::string_view bytes, Replace replace);

}  // namespace zimbrook
