// Short names of the eight compass headings, for tables of cases, and a heading's printed form
// in a failed expectation.
#pragma once

#include <ostream>

#include "layouts/heading.h"

namespace zimbrook {

inline void PrintTo(const Heading& heading, std::ostream* out) {
    *out << "heading " << heading.number();
}

namespace testing::compass {

inline constexpr Heading E = Heading::east, SE = Heading::southEast, S = Heading::south,
                         SW = Heading::southWest, W = Heading::west, NW = Heading::northWest,
                         N = Heading::north, NE = Heading::northEast;

}  // namespace testing::compass
}  // namespace zimbrook
