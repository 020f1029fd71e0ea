// The cell vocabulary tables: code to kind, the turn rule, switch exits, editor keys, headings.
#include "layouts/cells.h"

#include <array>
#include <cstddef>

namespace zimbrook {
namespace {

using K = CellKind;

// Pairs a cell code with its kind. Codes may share a kind, as 198 and 181 are both reverserEW, so
// a kind does not lead back to a single code.
struct CodeEntry {
    std::uint8_t code;
    CellKind kind;
};

// Every code the editor can place; any other code is an inert mark.
constexpr std::array<CodeEntry, 31> vocabulary{{
    {250, K::blankCell},     {205, K::trackEW},        {186, K::trackNS},
    {47, K::trackSWNE},      {92, K::trackNWSE},       {201, K::cornerES},
    {187, K::cornerWS},      {188, K::cornerWN},       {200, K::cornerEN},
    {206, K::flatCrossing},  {19, K::bridgeNS},        {61, K::bridgeEW},
    {60, K::wyeSplitEast},   {62, K::wyeSplitWest},    {65, K::wyeSplitSouth},
    {86, K::wyeSplitNorth},  {185, K::teeSplitEast},   {204, K::teeSplitWest},
    {202, K::teeSplitSouth}, {203, K::teeSplitNorth},  {198, K::reverserEW},
    {181, K::reverserEW},    {210, K::reverserNS},     {208, K::reverserNS},
    {35, K::deflectLeft45},  {42, K::deflectRight135}, {79, K::deflectLeft135},
    {64, K::endOfLine},      {88, K::crashCell},       {37, K::inertMark},
    {192, K::inertMark},
}};

// The fill must come before the loop: a value-initialised table would hold zeros, and zero is
// blankCell, so unlisted codes would read as blank cells instead of inert marks.
constexpr std::array<CellKind, 256> buildKindTable() {
    std::array<CellKind, 256> table{};
    table.fill(K::inertMark);
    for (const CodeEntry& e : vocabulary) table[e.code] = e.kind;
    return table;
}
constexpr std::array<CellKind, 256> kindTable = buildKindTable();

// Turn rule entries: a number 1-8 is the new heading as the train files count headings; the
// named constants are the rest.
constexpr int S = 0;    // same
// Zero and the negative entries cannot collide with the heading numbers 1 to 8. A row holding this
// entry also needs its codes in exitTable, which a static_assert below checks.
constexpr int W = -1;   // switch exit
constexpr int R = -2;   // refused
constexpr int P = -3;   // stop (end of line)
constexpr int C = -4;   // crash
// Larger than any heading number, so one comparison tells the two forms apart: 5 + RV is 21, which
// turnRule splits back into heading 5 with reversing set.
constexpr int RV = 16;  // added to a heading where the train turns back along its own line

// Carries its own kind, so turnTable need not follow the order of the enum: bridgeNS stands third
// there but later in CellKind.
struct TurnRow {
    CellKind kind;
    std::array<int, 8> byHeading;  // by the heading's compass index: E, SE, S, SW, W, NW, N, NE
};

// clang-format off
constexpr std::array<TurnRow, cellKindCount> turnTable{{
    //                    E       SE  S       SW  W       NW  N       NE
    {K::blankCell,       {S,      S,  S,      S,  S,      S,  S,      S}},
    {K::inertMark,       {S,      S,  S,      S,  S,      S,  S,      S}},
    {K::bridgeNS,        {S,      S,  S,      S,  S,      S,  S,      S}},
    {K::bridgeEW,        {S,      S,  S,      S,  S,      S,  S,      S}},
    {K::trackEW,         {S,      1,  R,      5,  S,      5,  R,      1}},
    {K::trackNS,         {R,      3,  S,      3,  R,      7,  S,      7}},
    {K::trackSWNE,       {8,      4,  4,      S,  4,      8,  8,      S}},
    {K::trackNWSE,       {2,      S,  2,      2,  6,      S,  6,      6}},
    {K::cornerES,        {R,      3,  R,      3,  3,      1,  1,      1}},
    {K::cornerWS,        {3,      3,  R,      3,  R,      5,  5,      5}},
    {K::cornerWN,        {7,      5,  5,      5,  R,      7,  R,      7}},
    {K::cornerEN,        {R,      1,  1,      1,  7,      7,  R,      7}},
    {K::flatCrossing,    {S,      R,  S,      R,  S,      R,  S,      R}},
    {K::wyeSplitEast,    {W,      W,  5,      5,  5,      5,  5,      W}},
    {K::wyeSplitWest,    {1,      1,  1,      W,  W,      W,  1,      1}},
    {K::wyeSplitSouth,   {7,      W,  W,      W,  7,      7,  7,      7}},
    {K::wyeSplitNorth,   {3,      3,  3,      3,  3,      W,  W,      W}},
    {K::teeSplitEast,    {W,      W,  S,      R,  R,      R,  S,      W}},
    {K::teeSplitWest,    {R,      R,  S,      W,  W,      W,  S,      R}},
    {K::teeSplitSouth,   {S,      W,  W,      W,  S,      R,  R,      R}},
    {K::teeSplitNorth,   {S,      R,  R,      R,  S,      W,  W,      W}},
    {K::reverserEW,      {5 + RV, 4,  S,      2,  1 + RV, 8,  S,      6}},
    {K::reverserNS,      {S,      8,  7 + RV, 6,  S,      4,  3 + RV, 2}},
    {K::deflectLeft45,   {8,      1,  2,      3,  4,      5,  6,      7}},
    {K::deflectRight135, {4,      5,  6,      7,  8,      1,  2,      3}},
    {K::deflectLeft135,  {6,      7,  8,      1,  2,      3,  4,      5}},
    {K::endOfLine,       {P,      P,  P,      P,  P,      P,  P,      P}},
    {K::crashCell,       {C,      C,  C,      C,  C,      C,  C,      C}},
}};
// clang-format on

// The turn table's row of every kind, so that a step looks its row up directly.
constexpr std::array<std::size_t, cellKindCount> buildTurnIndex() {
    std::array<std::size_t, cellKindCount> index{};
    // The table's size is an impossible row number and marks a kind without a row. Left at zero, a
    // forgotten kind would silently take the first row's rule.
    index.fill(turnTable.size());
    for (std::size_t i = 0; i < turnTable.size(); ++i)
        index[static_cast<std::size_t>(turnTable[i].kind)] = i;
    return index;
}
constexpr std::array<std::size_t, cellKindCount> turnIndex = buildTurnIndex();

// Catches a repeated kind as well as a missing one: turnTable has exactly as many rows as there
// are kinds, so a duplicate leaves some other kind at the marker value.
constexpr bool everyKindHasATurnRow() {
    for (std::size_t i : turnIndex)
        if (i >= turnTable.size()) return false;
    return true;
}
static_assert(everyKindHasATurnRow());

// Needs no bounds check for a named kind, since the assertion above has proved that each index
// points into turnTable.
constexpr const TurnRow& turnRowOf(CellKind kind) {
    return turnTable[turnIndex[static_cast<std::size_t>(kind)]];
}

// Lets turnRule answer for a mover at rest, which has no column of its own. trackEW refuses S and
// N, so it counts as refusing; trackSWNE has no refused entry and does not.
constexpr bool hasRefusal(const TurnRow& row) {
    for (int entry : row.byHeading)
        if (entry == R) return true;
    return false;
}

struct ExitRow {
    std::uint8_t code;
    SwitchExits exits;
};

// The order within a pair matters: recordSwitchExits stores the first exit as branch 1 and the
// second as branch 2, and writes them to the .SW2 file in that order.
constexpr std::array<ExitRow, 8> exitTable{{
    {60, {Heading::northEast, Heading::southEast}},  // wyeSplitEast
    {62, {Heading::northWest, Heading::southWest}},  // wyeSplitWest
    {65, {Heading::southWest, Heading::southEast}},  // wyeSplitSouth
    {86, {Heading::northWest, Heading::northEast}},  // wyeSplitNorth
    {185, {Heading::north, Heading::south}},         // teeSplitEast
    {204, {Heading::north, Heading::south}},         // teeSplitWest
    {202, {Heading::west, Heading::east}},           // teeSplitSouth
    {203, {Heading::west, Heading::east}},           // teeSplitNorth
}};

// A code has exits exactly when the turn row of its kind sends some heading to a switch exit.
constexpr bool exitsAgreeWithTheTurnTable() {
    const auto hasExits = [](std::uint8_t code) {
        for (const ExitRow& row : exitTable)
            if (row.code == code) return true;
        return false;
    };
    const auto sendsToAnExit = [](CellKind kind) {
        for (int entry : turnRowOf(kind).byHeading)
            if (entry == W) return true;
        return false;
    };
    // Counts in an int because a std::uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        if (hasExits(c) != sendsToAnExit(kindTable[c])) return false;
    }
    return true;
}
static_assert(exitsAgreeWithTheTurnTable());

struct KeyEntry {
    char key;
    std::uint8_t code;
};

// Letters are listed in upper case only, so the caller must convert first. Several keys may place
// one code: '-' and '=' both give 205.
constexpr std::array<KeyEntry, 36> keyTable{{
    {' ', 250}, {'-', 205}, {'=', 205}, {'|', 186}, {'/', 47},  {'\\', 92}, {'(', 201}, {'R', 201},
    {')', 187}, {']', 188}, {'L', 200}, {'[', 200}, {'+', 206}, {'.', 19},  {',', 61},  {'<', 60},
    {'>', 62},  {'A', 65},  {'V', 86},  {'{', 185}, {'E', 204}, {'~', 204}, {'}', 204}, {'J', 202},
    {'T', 203}, {'!', 198}, {'I', 181}, {'^', 210}, {'_', 208}, {'#', 35},  {'*', 42},  {'O', 79},
    {'@', 64},  {'X', 88},  {'%', 37},  {'U', 192},
}};

// Rows count downward and columns to the right, so south is +1 in rowChange. Opposite headings
// share a line class, and the diagonal ones share a glyph too.
struct HeadingRow {
    int rowChange;
    int colChange;
    std::uint8_t glyph;
    LineClass lineClass;
};

// By the heading's compass index: E, SE, S, SW, W, NW, N, NE.
constexpr std::array<HeadingRow, 8> headingTable{{
    {0, +1, 16, LineClass::horizontal},
    {+1, +1, 92, LineClass::fallingDiagonal},
    {+1, 0, 3, LineClass::vertical},
    {+1, -1, 47, LineClass::risingDiagonal},
    {0, -1, 17, LineClass::horizontal},
    {-1, -1, 92, LineClass::fallingDiagonal},
    {-1, 0, 6, LineClass::vertical},
    {-1, +1, 47, LineClass::risingDiagonal},
}};

}  // namespace

// The table covers all 256 values of the argument, so no code can fall outside it.
CellKind kindOf(std::uint8_t code) {
    return kindTable[code];
}

// Asks exitTable, not the kind, so a code that charting numbers is one for which recordSwitchExits
// finds exits.
bool isSwitchKind(std::uint8_t code) {
    return switchExits(code).has_value();
}

// Charting counts bridges with open ground, not track, when it works out the route factor, so a
// change here shifts that figure.
bool isBridge(std::uint8_t code) {
    const CellKind kind = kindOf(code);
    return kind == K::bridgeNS || kind == K::bridgeEW;
}

Turn turnRule(CellKind kind, Heading heading) {
    const TurnRow& row = turnRowOf(kind);
    // Must come before the table lookup: stopped has compass index -1, which the cast would turn
    // into a huge column number. These results leave Turn::heading at its default, stopped.
    if (!heading.isCompass()) {
        if (kind == K::endOfLine) return {TurnKind::stop};
        if (kind == K::crashCell) return {TurnKind::crash};
        return {hasRefusal(row) ? TurnKind::refused : TurnKind::same};
    }
    const int entry = row.byHeading[static_cast<std::size_t>(heading.compassIndex())];
    switch (entry) {
        case S:
            return {TurnKind::same, heading};
        case W:
            // No heading is given, because the kind alone cannot choose between the two branches.
            return {TurnKind::switchExit};
        case R:
            return {TurnKind::refused};
        case P:
            return {TurnKind::stop};
        case C:
            return {TurnKind::crash};
        default:
            break;
    }
    // On reverserEW, east reads 21 and gives west with reversing set, while south-east reads 4 and
    // gives plain south-west. Without this test fromNumber would keep 21, which counts as at rest.
    if (entry > RV) return {TurnKind::newHeading, Heading::fromNumber(entry - RV), true};
    return {TurnKind::newHeading, Heading::fromNumber(entry)};
}

// Returns nothing for a code that is not a switch; isSwitchKind relies on that.
std::optional<SwitchExits> switchExits(std::uint8_t code) {
    for (const ExitRow& row : exitTable)
        if (row.code == code) return row.exits;
    return std::nullopt;
}

std::optional<std::uint8_t> keyToGlyph(char key) {
    for (const KeyEntry& e : keyTable)
        if (e.key == key) return e.code;
    return std::nullopt;
}

// The heading's row of headingTable; only for a compass heading.
const HeadingRow& headingRow(Heading heading) {
    // A heading at rest would give a negative index here, so each caller tests isCompass first.
    return headingTable[static_cast<std::size_t>(heading.compassIndex())];
}

int rowChange(Heading heading) {
    // Zero in both directions keeps a mover at rest on its own cell.
    return heading.isCompass() ? headingRow(heading).rowChange : 0;
}

int colChange(Heading heading) {
    return heading.isCompass() ? headingRow(heading).colChange : 0;
}

std::uint8_t locoGlyphCode(Heading heading) {
    // At rest the glyph is 16, the same as for east.
    return heading.isCompass() ? headingRow(heading).glyph : 16;
}

LineClass lineClass(Heading heading) {
    return heading.isCompass() ? headingRow(heading).lineClass : LineClass::none;
}

}  // namespace zimbrook
