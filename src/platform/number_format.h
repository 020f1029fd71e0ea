// The console's number format, shared by the screen and text files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zimbrook {

// A single-precision value as the game shows it, without the trailing blank: a space or "-"
// in the sign position, up to 7 significant digits, no 0 before the decimal point
// (" 15", "-3", " .5", " .2"), and an exponent form for very small or large values
// (" 5.503577E-04").
std::string numberText(float value);

// numberText followed by the trailing blank that printing a number adds (" 62 ").
std::string printedNumber(float value);

// The numeric value at the start of a text, ignoring blanks around it: accepts " .0027518",
// "0.0027518", "2.7518E-03", "-3". Nothing numeric gives 0, as reading a number did.
float numberValue(std::string_view text);

// The value rounded to a whole number with halves to even.
long long roundHalfEven(double value);

// Right-aligns value (rounded) in a field of the "#" run's width; a number too wide for its
// field is shown whole, led by "%".
std::string formatUsing(std::string_view format, double value);

}  // namespace zimbrook
