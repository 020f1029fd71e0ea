// The cell actions: what entering a cell of each kind does to a mover's tone, mark, ball
// flight and bridge hiding, one row per kind.
#pragma once

#include <cstdint>

#include "engine/train_state.h"
#include "layouts/cells.h"

namespace zimbrook {

// A set of arrival headings: the bit of a compass heading's number; bit 0 stands for any
// heading at rest, so "every heading" really means every one.
using Headings = std::uint16_t;
constexpr bool contains(Headings set, Heading heading) {
    const int bit = heading.isCompass() ? heading.number() : 0;
    return (set >> bit) & 1u;
}

enum class Tone : std::uint8_t {
    unchanged,
    held,           // toneFreq = pitch, toneSteps = 1 + cars
    heldIfFree,     // held, but only when no held tone is still counting down
    pitchIfFree,    // toneFreq = pitch when toneSteps is 0; toneSteps untouched
    silenceIfFree,  // toneFreq = 0 when toneSteps is 0
    heldDiagonal,   // held for headings 2, 4, 6, 8 only
    silence,        // toneFreq and toneSteps 0
};

struct CellAction {
    CellKind kind;
    Tone tone;
    int pitch;
    Headings mark;       // headings that leave a reverse-video mark on the cell
    Headings ballFlies;  // headings over which the ball flies on instead of landing
    Axis hideAxis;       // bridges: the line along which the train is hidden
};

// The action row of a kind.
const CellAction& actionOf(CellKind kind);
// Sets the mover's held tone for a cell entered with heading, for a train of cars cars.
void applyTone(TrainState& mover, const CellAction& action, Heading heading, int cars);

}  // namespace zimbrook
