// The environment settings the game reads: the sound switch and the XDG base directories.
#include "platform/environment.h"

#include <array>
#include <cctype>
#include <string>

namespace zimbrook {

bool soundSwitchedOff(const char* value) {
    if (value == nullptr) return false;
    std::string word(value);
    // The character functions are defined only for unsigned char values and EOF, hence the casts
    // around each call.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!word.empty() && blank(static_cast<unsigned char>(word.back()))) word.pop_back();
    while (!word.empty() && blank(static_cast<unsigned char>(word.front()))) word.erase(0, 1);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::array<std::string_view, 6> silent = {"off", "no",   "false",
                                                        "0",   "none", "disabled"};
    // The whole word must match: " Off " silences the game, "offline" does not.
    for (const std::string_view s : silent) {
        if (word == s) return true;
    }
    return false;
}

std::optional<std::filesystem::path> xdgBaseDirectory(const char* xdgValue, const char* home,
                                                      std::string_view homeDefault) {
    // An empty value fails this test on its terminator and falls through to home, just as an unset
    // one does.
    if (xdgValue != nullptr && xdgValue[0] == '/') return std::filesystem::path(xdgValue);
    // homeDefault must be relative, since joining an absolute path would discard home.
    if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / homeDefault;
    return std::nullopt;
}

}  // namespace zimbrook
