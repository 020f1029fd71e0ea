// A mover's heading: the eight compass points clockwise from east, or at rest.
#pragma once

namespace zimbrook {

// Stored as the number the rules count by (1 E, 2 SE, 3 S, 4 SW, 5 W, 6 NW, 7 N, 8 NE; -1
// parked, 0 stopped at an unnumbered switch). That number is what the train files keep and
// what the rule tables are laid out by; code names the headings and asks the operations.
class Heading {
  public:
    static const Heading parked, stopped;
    static const Heading east, southEast, south, southWest, west, northWest, north, northEast;

    constexpr Heading() = default;
    // The heading a stored number stands for; a number outside -1..8 is kept, and is at rest.
    static constexpr Heading fromNumber(int number) { return Heading(number); }
    constexpr int number() const { return value_; }
    constexpr bool operator==(const Heading&) const = default;

    // Moving: one of the eight compass points.
    constexpr bool isCompass() const { return value_ >= 1 && value_ <= 8; }
    // Along a row or a column (E, S, W, N): the headings a train can turn about on.
    constexpr bool isAxial() const { return isCompass() && value_ % 2 == 1; }
    constexpr bool isDiagonal() const { return isCompass() && value_ % 2 == 0; }
    // Eighths of a turn clockwise (negative: counter-clockwise); a heading at rest stays.
    constexpr Heading turned(int eighths) const {
        if (!isCompass()) return *this;
        return Heading::fromNumber(((value_ - 1 + eighths) % 8 + 8) % 8 + 1);
    }
    constexpr Heading reversed() const { return turned(4); }
    // 0 for east to 7 for north-east, clockwise: the column of a rule table laid out by the
    // compass. Only for a compass heading.
    constexpr int compassIndex() const { return value_ - 1; }

  private:
    explicit constexpr Heading(int value) : value_(value) {}
    int value_ = 0;
};

inline constexpr Heading Heading::parked = Heading::fromNumber(-1);
inline constexpr Heading Heading::stopped = Heading::fromNumber(0);
inline constexpr Heading Heading::east = Heading::fromNumber(1);
inline constexpr Heading Heading::southEast = Heading::fromNumber(2);
inline constexpr Heading Heading::south = Heading::fromNumber(3);
inline constexpr Heading Heading::southWest = Heading::fromNumber(4);
inline constexpr Heading Heading::west = Heading::fromNumber(5);
inline constexpr Heading Heading::northWest = Heading::fromNumber(6);
inline constexpr Heading Heading::north = Heading::fromNumber(7);
inline constexpr Heading Heading::northEast = Heading::fromNumber(8);

}  // namespace zimbrook
