// The cell vocabulary against the game's tables, written here per code as the player sees them.
#include "layouts/cells.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zimbrook {
namespace {

// One row of the turn table, reached through a code of the kind: "=" same, "W" switch,
// "R" refused, "P" stop, "C" crash, "5r" heading 5 reversing, "3" heading 3, as the train
// files number headings (1 E, 2 SE ... 8 NE).
struct TurnCase {
    std::uint8_t code;
    const char* name;
    // Eight entries split on spaces, so the padding that lines up the columns in turnCases has no
    // meaning; only the order of the entries counts.
    const char* entries;  // by heading: E, SE, S, SW, W, NW, N, NE
};

// Read a row by position: for code 205, heading 2 (SE) picks the second entry, "1", so the train
// bends to east, while heading 3 (S) picks "R" and is refused. Codes 1 and 32 expect the same row
// as blankCell: the train runs straight on.
constexpr TurnCase turnCases[] = {
    {250, "blankCell", "= = = = = = = ="},      {37, "inertMark %", "= = = = = = = ="},
    {192, "inertMark U", "= = = = = = = ="},    {1, "unknown code", "= = = = = = = ="},
    {32, "space", "= = = = = = = ="},           {19, "bridgeNS", "= = = = = = = ="},
    {61, "bridgeEW", "= = = = = = = ="},        {205, "trackEW", "= 1 R 5 = 5 R 1"},
    {186, "trackNS", "R 3 = 3 R 7 = 7"},        {47, "trackSWNE", "8 4 4 = 4 8 8 ="},
    {92, "trackNWSE", "2 = 2 2 6 = 6 6"},       {201, "cornerES", "R 3 R 3 3 1 1 1"},
    {187, "cornerWS", "3 3 R 3 R 5 5 5"},       {188, "cornerWN", "7 5 5 5 R 7 R 7"},
    {200, "cornerEN", "R 1 1 1 7 7 R 7"},       {206, "flatCrossing", "= R = R = R = R"},
    {60, "wyeSplitEast", "W W 5 5 5 5 5 W"},    {62, "wyeSplitWest", "1 1 1 W W W 1 1"},
    {65, "wyeSplitSouth", "7 W W W 7 7 7 7"},   {86, "wyeSplitNorth", "3 3 3 3 3 W W W"},
    {185, "teeSplitEast", "W W = R R R = W"},   {204, "teeSplitWest", "R R = W W W = R"},
    {202, "teeSplitSouth", "= W W W = R R R"},  {203, "teeSplitNorth", "= R R R = W W W"},
    {198, "reverserEW ╞", "5r 4 = 2 1r 8 = 6"}, {181, "reverserEW ╡", "5r 4 = 2 1r 8 = 6"},
    {210, "reverserNS ╥", "= 8 7r 6 = 4 3r 2"}, {208, "reverserNS ╨", "= 8 7r 6 = 4 3r 2"},
    {35, "deflectLeft45", "8 1 2 3 4 5 6 7"},   {42, "deflectRight135", "4 5 6 7 8 1 2 3"},
    {79, "deflectLeft135", "6 7 8 1 2 3 4 5"},  {64, "endOfLine", "P P P P P P P P"},
    {88, "crashCell", "C C C C C C C C"},
};

// The one-letter entries must be sorted out first, because std::stoi throws on text that does not
// start with a number.
Turn expectedTurn(const std::string& entry, Heading heading) {
    if (entry == "=") return {TurnKind::same, heading};
    if (entry == "W") return {TurnKind::switchExit};
    if (entry == "R") return {TurnKind::refused};
    if (entry == "P") return {TurnKind::stop};
    if (entry == "C") return {TurnKind::crash};
    // std::stoi stops at the first non-digit, so "5r" yields 5 and its last character sets
    // reversing; for "3" the last character is the digit itself and reversing is false.
    return {TurnKind::newHeading, Heading::fromNumber(std::stoi(entry)), entry.back() == 'r'};
}

TEST(TurnRule, EveryKindAndHeadingFollowsTheTable) {
    for (const TurnCase& c : turnCases) {
        std::istringstream in(c.entries);
        std::vector<std::string> entries;
        for (std::string e; in >> e;) entries.push_back(e);
        // A row with a missing entry would shift the later headings and let the index below run
        // past the end, so the test stops here.
        ASSERT_EQ(entries.size(), 8u) << c.name;
        for (int h = 1; h <= 8; ++h) {
            const Heading heading = Heading::fromNumber(h);
            const Turn want = expectedTurn(entries[static_cast<std::size_t>(h - 1)], heading);
            // Going through kindOf checks the mapping from code to kind as well; 198 and 181 must
            // both arrive at the reverserEW rule.
            const Turn got = turnRule(kindOf(c.code), heading);
            EXPECT_EQ(got.kind, want.kind) << c.name << " h=" << h;
            // The turn's heading is compared only where the table names one. For the other kinds
            // expectedTurn gives no heading to rely on, or, for "same", the one passed in, and the
            // test leaves it open.
            if (want.kind == TurnKind::newHeading) {
                EXPECT_EQ(got.heading, want.heading) << c.name << " h=" << h;
                EXPECT_EQ(got.reversing, want.reversing) << c.name << " h=" << h;
            }
            if (want.kind == TurnKind::same) {
                EXPECT_FALSE(got.reversing) << c.name << " h=" << h;
            }
        }
    }
}

// Headings outside 1 to 8, with 9 as a sample, still need an answer from turnRule: track and
// switches refuse them, endOfLine and crashCell act as usual, and blank ground and deflectors
// leave them alone. deflectLeft45 turns every compass heading, so "same" here shows that a train
// at rest is not set moving by it.
TEST(TurnRule, HeadingsAtRest) {
    for (const Heading h : {Heading::parked, Heading::stopped, Heading::fromNumber(9)}) {
        SCOPED_TRACE(h.number());
        EXPECT_EQ(turnRule(CellKind::trackEW, h).kind, TurnKind::refused);
        EXPECT_EQ(turnRule(CellKind::teeSplitNorth, h).kind, TurnKind::refused);
        EXPECT_EQ(turnRule(CellKind::endOfLine, h).kind, TurnKind::stop);
        EXPECT_EQ(turnRule(CellKind::crashCell, h).kind, TurnKind::crash);
        EXPECT_EQ(turnRule(CellKind::blankCell, h).kind, TurnKind::same);
        EXPECT_EQ(turnRule(CellKind::deflectLeft45, h).kind, TurnKind::same);
    }
}

// The scan over all codes and the table work together: eight codes are switch kinds in total, and
// the eight different codes in the table each have exits, so no other code can be one.
TEST(SwitchExits, EightSwitchCodesAndNothingElse) {
    struct Case {
        std::uint8_t code;
        Heading branch1, branch2;
    };
    using H = Heading;
    constexpr Case cases[] = {
        {60, H::northEast, H::southEast}, {62, H::northWest, H::southWest},
        {65, H::southWest, H::southEast}, {86, H::northWest, H::northEast},
        {185, H::north, H::south},        {204, H::north, H::south},
        {202, H::west, H::east},          {203, H::west, H::east},
    };
    int switchCount = 0;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code) {
        const auto u = static_cast<std::uint8_t>(code);
        if (isSwitchKind(u)) ++switchCount;
        EXPECT_EQ(switchExits(u).has_value(), isSwitchKind(u)) << code;
    }
    EXPECT_EQ(switchCount, 8);
    for (const Case& c : cases) {
        const auto exits = switchExits(c.code);
        // exits is dereferenced below, so an empty optional has to end the test here. The cast
        // prints the code as a number instead of a character.
        ASSERT_TRUE(exits) << int(c.code);
        EXPECT_EQ(exits->branch1, c.branch1) << int(c.code);
        EXPECT_EQ(exits->branch2, c.branch2) << int(c.code);
    }
}

TEST(Bridges, OnlyCodes19And61) {
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(isBridge(static_cast<std::uint8_t>(code)), code == 19 || code == 61) << code;
}

// Several keys may place the same code, as 'E', '~' and '}' all give 204. A key's own character
// code is no guide: '=' has code 61, the bridgeEW cell, yet it places 205, and the bridge is typed
// with ','.
TEST(KeyToGlyph, EveryEditorKey) {
    struct Case {
        char key;
        int code;
    };
    constexpr Case cases[] = {
        {' ', 250}, {'-', 205}, {'=', 205}, {'|', 186}, {'/', 47},  {'\\', 92},
        {'(', 201}, {'R', 201}, {')', 187}, {']', 188}, {'L', 200}, {'[', 200},
        {'+', 206}, {'.', 19},  {',', 61},  {'<', 60},  {'>', 62},  {'A', 65},
        {'V', 86},  {'{', 185}, {'E', 204}, {'~', 204}, {'}', 204}, {'J', 202},
        {'T', 203}, {'!', 198}, {'I', 181}, {'^', 210}, {'_', 208}, {'#', 35},
        {'*', 42},  {'O', 79},  {'@', 64},  {'X', 88},  {'%', 37},  {'U', 192},
    };
    for (const Case& c : cases) {
        const auto code = keyToGlyph(c.key);
        ASSERT_TRUE(code) << c.key;
        EXPECT_EQ(*code, c.code) << c.key;
    }
    // The editor upper-cases first, so lower-case letters and other keys place nothing.
    for (char key : {'r', 'a', 'B', 'Z', '1', '0', '\0', '\r', '\b', '\x1b', '\x19', '"', '&'})
        EXPECT_FALSE(keyToGlyph(key)) << int(key);
}

// Rows grow downwards, so southEast is +1, +1. Opposite headings share a line class, and on the
// diagonals also the glyph: southEast and northWest both show 92, a backslash. The four axial
// headings each have a glyph of their own.
TEST(Headings, MovesGlyphsAndLineClasses) {
    struct Case {
        Heading heading;
        int dRow, dCol, glyph;
        LineClass line;
    };
    using H = Heading;
    using L = LineClass;
    constexpr Case cases[] = {
        {H::east, 0, 1, 16, L::horizontal},  {H::southEast, 1, 1, 92, L::fallingDiagonal},
        {H::south, 1, 0, 3, L::vertical},    {H::southWest, 1, -1, 47, L::risingDiagonal},
        {H::west, 0, -1, 17, L::horizontal}, {H::northWest, -1, -1, 92, L::fallingDiagonal},
        {H::north, -1, 0, 6, L::vertical},   {H::northEast, -1, 1, 47, L::risingDiagonal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading.number());
        EXPECT_EQ(rowChange(c.heading), c.dRow);
        EXPECT_EQ(colChange(c.heading), c.dCol);
        EXPECT_EQ(locoGlyphCode(c.heading), c.glyph);
        EXPECT_EQ(lineClass(c.heading), c.line);
    }
    // With both changes 0, adding them to a position leaves it where it was, and LineClass::none
    // keeps a train at rest from matching any track direction. The number 9 must behave the same
    // way.
    for (const Heading h : {Heading::parked, Heading::stopped, Heading::fromNumber(9)}) {
        EXPECT_EQ(rowChange(h), 0);
        EXPECT_EQ(colChange(h), 0);
        EXPECT_EQ(lineClass(h), LineClass::none);
    }
}

}  // namespace
}  // namespace zimbrook
