// The key bytes every screen reads, as the PC keyboard gives them: plain keys and scan codes.
#pragma once

#include <cstdint>
#include <string>

namespace zimbrook {

// Plain keys arrive as their CP437 code.
namespace keys {
inline constexpr std::uint8_t backspace = 8, enter = 13, ctrlY = 25, escape = 27, space = 32;
}  // namespace keys

// An extended key arrives as two bytes: 0, then its scan code.
namespace scan {
inline constexpr std::uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65,
                              f8 = 66, f9 = 67, f10 = 68, home = 71, up = 72, pageUp = 73,
                              left = 75, right = 77, end = 79, down = 80, pageDown = 81,
                              insert = 82, del = 83;
// Every Alt chord. No screen lists it, and a menu that reads it byte by byte finds no choice
// in it either (unlike the PC's own Alt codes, some of which read as digits or letters).
inline constexpr std::uint8_t altChord = 0xF0;
}  // namespace scan

// The two bytes of an extended key.
inline std::string key(std::uint8_t scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

}  // namespace zimbrook
