// Code page 437: the glyph of every code, as Unicode, and back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zimbrook {

// The graphic reading: codes 1-31 and 127 are symbols (☺ ♥ ► ...), 0 and 255 blanks.
extern const std::array<char32_t, 256> cp437ToUnicode;

// The CP437 code of a Unicode character, if it has one (blank maps to 32).
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

// A plain ASCII stand-in for each code, for terminals that cannot show UTF-8.
char asciiStandIn(std::uint8_t code);

}  // namespace zimbrook
