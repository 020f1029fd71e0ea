// Code page 437: the glyph of every code, as Unicode, and back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zimbrook {

// The graphic reading: codes 1-31 and 127 are symbols (☺ ♥ ► ...), 0 and 255 blanks.
extern const std::array<char32_t, 256> cp437ToUnicode;

// The CP437 code of a Unicode character, if it has one (blank maps to 32).
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

// Appends ch to out as UTF-8 (code points up to U+FFFF, which covers every glyph).
void appendUtf8(char32_t ch, std::string& out);
// The UTF-8 character at text[i], advancing i past it.
char32_t decodeUtf8(std::string_view text, std::size_t& i);

// A plain ASCII stand-in for each code, for terminals that cannot show UTF-8.
char asciiStandIn(std::uint8_t code);

}  // namespace zimbrook
