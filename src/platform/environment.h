// The environment settings the game reads: the sound switch and the XDG base directories.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zimbrook {

// True when ZIMBROOK_SOUND (value, null when unset) asks for silence: off, no, false, 0,
// none or disabled in any case, blanks around it ignored.
bool soundSwitchedOff(const char* value);

// An XDG base directory: xdgValue when it is absolute, else home/homeDefault when home is
// absolute, else nothing. Relative values are ignored, as the XDG rules ask.
std::optional<std::filesystem::path> xdgBaseDirectory(const char* xdgValue, const char* home,
                                                      std::string_view homeDefault);

}  // namespace zimbrook
