// The cell action table, read row by row, and the held tone it sets.
#include "engine/cell_actions.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace zimbrook {
namespace {

using K = CellKind;
constexpr Heading E = Heading::east, SE = Heading::southEast, S = Heading::south,
                  SW = Heading::southWest, W = Heading::west, NW = Heading::northWest,
                  N = Heading::north, NE = Heading::northEast;

// Packs headings into a bit set, one bit per heading number, so a lookup needs just a shift and a
// mask; a heading listed twice changes nothing.
constexpr Headings on(std::initializer_list<Heading> headings) {
    Headings set = 0;
    for (Heading h : headings) set = static_cast<Headings>(set | (1u << h.number()));
    return set;
}
constexpr Headings none = 0;
constexpr Headings every = 0x1FF;

// clang-format off
constexpr std::array<CellAction, cellKindCount> cellActions{{
    // kind              tone                 pitch mark                        ball flies on               hide
    {K::blankCell,       Tone::silenceIfFree, 0,    none,                       every,                      Axis::none},
    {K::trackEW,         Tone::held,          320,  none,                       none,                       Axis::none},
    {K::trackNS,         Tone::pitchIfFree,   900,  none,                       none,                       Axis::none},
    {K::trackSWNE,       Tone::heldIfFree,    800,  none,                       none,                       Axis::none},
    {K::trackNWSE,       Tone::heldIfFree,    900,  none,                       none,                       Axis::none},
    {K::cornerES,        Tone::held,          220,  none,                       none,                       Axis::none},
    {K::cornerWS,        Tone::held,          220,  none,                       none,                       Axis::none},
    {K::cornerWN,        Tone::held,          220,  none,                       none,                       Axis::none},
    {K::cornerEN,        Tone::held,          220,  none,                       none,                       Axis::none},
    {K::flatCrossing,    Tone::held,          460,  none,                       none,                       Axis::none},
    {K::wyeSplitEast,    Tone::held,          600,  none,                       none,                       Axis::none},
    {K::wyeSplitWest,    Tone::held,          600,  none,                       none,                       Axis::none},
    {K::wyeSplitSouth,   Tone::held,          400,  none,                       none,                       Axis::none},
    {K::wyeSplitNorth,   Tone::held,          400,  none,                       none,                       Axis::none},
    {K::teeSplitEast,    Tone::held,          220,  none,                       none,                       Axis::none},
    {K::teeSplitWest,    Tone::held,          220,  none,                       none,                       Axis::none},
    {K::teeSplitSouth,   Tone::held,          220,  none,                       none,                       Axis::none},
    {K::teeSplitNorth,   Tone::held,          220,  none,                       none,                       Axis::none},
    {K::bridgeNS,        Tone::held,          500,  on({E, W}),                 on({E, W}),                 Axis::row},
    {K::bridgeEW,        Tone::held,          500,  on({S, N}),                 on({S, N}),                 Axis::column},
    {K::reverserEW,      Tone::heldDiagonal,  850,  on({E, SE, SW, NW, NE}),    on({SE, S, SW, NW, N, NE}), Axis::none},
    {K::reverserNS,      Tone::heldDiagonal,  850,  on({SE, S, SW, NW, N, NE}), on({E, SE, SW, W, NW, NE}), Axis::none},
    {K::deflectLeft45,   Tone::held,          1000, every,                      none,                       Axis::none},
    {K::deflectRight135, Tone::held,          800,  every,                      none,                       Axis::none},
    {K::deflectLeft135,  Tone::held,          700,  every,                      none,                       Axis::none},
    {K::endOfLine,       Tone::silence,       0,    none,                       none,                       Axis::none},
    {K::crashCell,       Tone::unchanged,     0,    none,                       none,                       Axis::none},
    {K::inertMark,       Tone::unchanged,     0,    none,                       none,                       Axis::none},
}};
// clang-format on

constexpr std::array<CellAction, cellKindCount> actionsByKind() {
    // Places each row at the index of its kind, so the order of the table above does not matter to
    // lookups. Of two rows for one kind the later wins.
    std::array<CellAction, cellKindCount> byKind{};
    for (const CellAction& row : cellActions) byKind[static_cast<std::size_t>(row.kind)] = row;
    return byKind;
}
constexpr std::array<CellAction, cellKindCount> actionByKind = actionsByKind();
// An entry whose kind differs from its index was filled by no row, as can happen when one kind is
// listed twice and another left out; the static_assert then stops the build.
constexpr bool everyKindHasAnAction() {
    for (std::size_t k = 0; k < actionByKind.size(); ++k)
        if (static_cast<std::size_t>(actionByKind[k].kind) != k) return false;
    return true;
}
static_assert(everyKindHasAnAction(), "one cell action per kind");

}  // namespace

// Plain array access with no range check, so kind must be one of the cellKindCount kinds. The
// reference points into the constant table and stays valid for the whole run.
const CellAction& actionOf(CellKind kind) {
    return actionByKind[static_cast<std::size_t>(kind)];
}

// A nonzero toneSteps marks a held tone, which the IfFree cases leave alone. For a train with 2
// cars, bridgeNS sets 500 for 3 steps; trackNS met while steps remain keeps the 500, and once
// toneSteps is 0 it changes the pitch to 900. Nothing in this function counts the steps down.
void applyTone(TrainState& mover, const CellAction& action, Heading heading, int cars) {
    const auto hold = [&] {
        mover.toneFreq = action.pitch;
        // A mover without cars holds the tone for a single step, a train with 3 cars for 4.
        mover.toneSteps = 1 + cars;
    };
    switch (action.tone) {
        // The pitch of 0 in these rows is not applied: a crash cell or an inert mark leaves the
        // current tone as it is.
        case Tone::unchanged:
            return;
        // Replaces even a tone still being held, so the newest such cell wins.
        case Tone::held:
            hold();
            return;
        case Tone::heldIfFree:
            if (mover.toneSteps == 0) hold();
            return;
        // Sets the pitch but no steps, so the tone still counts as free and the next cell may
        // change it at once.
        case Tone::pitchIfFree:
            if (mover.toneSteps == 0) mover.toneFreq = action.pitch;
            return;
        case Tone::silenceIfFree:
            if (mover.toneSteps == 0) mover.toneFreq = 0;
            return;
        // Meeting a reverser on a straight heading, say east on reverserEW, changes neither pitch
        // nor steps; a diagonal heading starts the 850 tone.
        case Tone::heldDiagonal:
            if (heading.isDiagonal()) hold();
            return;
        // Clears the steps as well, so a held tone ends here and the IfFree cells that follow can
        // act again.
        case Tone::silence:
            mover.toneFreq = 0;
            mover.toneSteps = 0;
            return;
    }
}

}  // namespace zimbrook
