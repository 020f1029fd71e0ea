// A mover's heading: the eight compass points clockwise from east, or at rest.
#pragma once

namespace zimbrook {

// Kept as the number the rules count by (1 E, 2 SE, 3 S, 4 SW, 5 W, 6 NW, 7 N, 8 NE; -1
// parked, 0 stopped at an unnumbered switch), so the rule tables index by it and the train
// files and tests read it as that number; the operations name what the comparisons mean.
class Heading {
  public:
    static constexpr int parked = -1;
    static constexpr int stopped = 0;
    static constexpr int east = 1, southEast = 2, south = 3, southWest = 4;
    static constexpr int west = 5, northWest = 6, north = 7, northEast = 8;

    constexpr Heading(int value = stopped) : value_(value) {}
    constexpr operator int() const { return value_; }

    // Moving: one of the eight compass points.
    constexpr bool isCompass() const { return value_ >= east && value_ <= northEast; }
    // Along a row or a column (E, S, W, N): the headings a train can turn about on.
    constexpr bool isAxial() const { return isCompass() && value_ % 2 == 1; }
    constexpr bool isDiagonal() const { return isCompass() && value_ % 2 == 0; }
    // Eighths of a turn clockwise (negative: counter-clockwise); a heading at rest stays.
    constexpr Heading turned(int eighths) const {
        if (!isCompass()) return *this;
        return Heading{((value_ - east + eighths) % 8 + 8) % 8 + east};
    }
    constexpr Heading reversed() const { return turned(4); }

  private:
    int value_;
};

}  // namespace zimbrook
