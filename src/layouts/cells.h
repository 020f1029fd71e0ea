// The cell vocabulary: codes, kinds, the turn rule, switch exits, keys and headings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "layouts/heading.h"

namespace zimbrook {

enum class CellKind : std::uint8_t {
    blankCell,
    trackEW,
    trackNS,
    trackSWNE,
    trackNWSE,
    cornerES,
    cornerWS,
    cornerWN,
    cornerEN,
    flatCrossing,
    bridgeNS,
    bridgeEW,
    wyeSplitEast,
    wyeSplitWest,
    wyeSplitSouth,
    wyeSplitNorth,
    teeSplitEast,
    teeSplitWest,
    teeSplitSouth,
    teeSplitNorth,
    reverserEW,
    reverserNS,
    deflectLeft45,
    deflectRight135,
    deflectLeft135,
    endOfLine,
    crashCell,
    inertMark,
};
inline constexpr std::size_t cellKindCount = static_cast<std::size_t>(CellKind::inertMark) + 1;

// The kind of a cell code; any code not in the vocabulary is an inert mark.
CellKind kindOf(std::uint8_t code);
// True for the eight codes that receive a switch number when charted.
bool isSwitchKind(std::uint8_t code);
// True for a code of either bridge kind.
bool isBridge(std::uint8_t code);

enum class TurnKind : std::uint8_t { same, newHeading, switchExit, refused, stop, crash };

struct Turn {
    TurnKind kind;
    Heading heading = Heading::stopped;  // the new heading for newHeading
    bool reversing = false;              // the train turns back along its own line
};

// What a cell of kind does to a mover arriving with a heading. At rest: refused by
// every kind with refused entries, stop on an end-of-line, crash on a crash cell, else same.
Turn turnRule(CellKind kind, Heading heading);

struct SwitchExits {
    Heading branch1;
    Heading branch2;
};
// The two exit headings charting records for a switch code; nullopt for other codes.
std::optional<SwitchExits> switchExits(std::uint8_t code);

// The cell code the editor places for an upper-cased key, if the key places one.
std::optional<std::uint8_t> keyToGlyph(char key);

// The row and column a compass heading moves by (0 at rest).
int rowChange(Heading heading);
int colChange(Heading heading);
// The locomotive glyph of a compass heading.
std::uint8_t locoGlyphCode(Heading heading);
enum class LineClass : std::uint8_t { none, horizontal, fallingDiagonal, vertical, risingDiagonal };
LineClass lineClass(Heading heading);

}  // namespace zimbrook
