// The motion step: one mover one cell, with every cell action, marks, tones and random turns.
#include "engine/motion_step.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "engine/ball.h"
#include "engine/crash.h"
#include "engine/crossings.h"
#include "engine/engine_context.h"
#include "engine/train_body.h"
#include "layouts/cells.h"

namespace zimbrook {
namespace {

using K = CellKind;

// A set of arrival headings: bit h for heading h (1-8); bit 0 stands for any heading outside
// 1-8, so "every heading" really means every one.
using Headings = std::uint16_t;
constexpr Headings on(std::initializer_list<int> headings) {
    Headings set = 0;
    for (int h : headings) set = static_cast<Headings>(set | (1u << h));
    return set;
}
constexpr Headings none = 0;
constexpr Headings every = 0x1FF;
constexpr bool contains(Headings set, int heading) {
    const int bit = heading >= 1 && heading <= 8 ? heading : 0;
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
    int hideAxis;        // bridges: 1 hidden along a row, 3 along a column; else 0
};

// clang-format off
constexpr std::array<CellAction, 28> cellActions{{
    //  kind                 tone                 pitch mark                     ball flies on            hide
    {K::blankCell,       Tone::silenceIfFree,   0,   none,                    every,                   0},
    {K::trackEW,         Tone::held,            320, none,                    none,                    0},
    {K::trackNS,         Tone::pitchIfFree,     900, none,                    none,                    0},
    {K::trackSWNE,       Tone::heldIfFree,      800, none,                    none,                    0},
    {K::trackNWSE,       Tone::heldIfFree,      900, none,                    none,                    0},
    {K::cornerES,        Tone::held,            220, none,                    none,                    0},
    {K::cornerWS,        Tone::held,            220, none,                    none,                    0},
    {K::cornerWN,        Tone::held,            220, none,                    none,                    0},
    {K::cornerEN,        Tone::held,            220, none,                    none,                    0},
    {K::flatCrossing,    Tone::held,            460, none,                    none,                    0},
    {K::wyeSplitEast,    Tone::held,            600, none,                    none,                    0},
    {K::wyeSplitWest,    Tone::held,            600, none,                    none,                    0},
    {K::wyeSplitSouth,   Tone::held,            400, none,                    none,                    0},
    {K::wyeSplitNorth,   Tone::held,            400, none,                    none,                    0},
    {K::teeSplitEast,    Tone::held,            220, none,                    none,                    0},
    {K::teeSplitWest,    Tone::held,            220, none,                    none,                    0},
    {K::teeSplitSouth,   Tone::held,            220, none,                    none,                    0},
    {K::teeSplitNorth,   Tone::held,            220, none,                    none,                    0},
    {K::bridgeNS,        Tone::held,            500, on({1, 5}),              on({1, 5}),              1},
    {K::bridgeEW,        Tone::held,            500, on({3, 7}),              on({3, 7}),              3},
    {K::reverserEW,      Tone::heldDiagonal,    850, on({1, 2, 4, 6, 8}),     on({2, 3, 4, 6, 7, 8}),  0},
    {K::reverserNS,      Tone::heldDiagonal,    850, on({2, 3, 4, 6, 7, 8}),  on({1, 2, 4, 5, 6, 8}),  0},
    {K::deflectLeft45,   Tone::held,            1000, every,                  none,                    0},
    {K::deflectRight135, Tone::held,            800, every,                   none,                    0},
    {K::deflectLeft135,  Tone::held,            700, every,                   none,                    0},
    {K::endOfLine,       Tone::silence,         0,   none,                    none,                    0},
    {K::crashCell,       Tone::unchanged,       0,   none,                    none,                    0},
    {K::inertMark,       Tone::unchanged,       0,   none,                    none,                    0},
}};
// clang-format on

constexpr std::array<CellAction, 28> actionsByKind() {
    std::array<CellAction, 28> byKind{};
    for (const CellAction& row : cellActions) byKind[static_cast<std::size_t>(row.kind)] = row;
    return byKind;
}
constexpr std::array<CellAction, 28> actionOf = actionsByKind();
constexpr bool everyKindHasAnAction() {
    for (std::size_t k = 0; k < actionOf.size(); ++k)
        if (static_cast<std::size_t>(actionOf[k].kind) != k) return false;
    return true;
}
static_assert(everyKindHasAnAction(), "one cell action per kind");

constexpr std::array<Note, 2> reverserSound{{{900, 3}, {500, 3}}};
constexpr std::array<Note, 8> parkingWhistle{
    {{1000, 4}, {900, 5}, {800, 6}, {700, 7}, {500, 8}, {350, 9}, {200, 10}, {100, 11}}};

enum class Outcome { goesOn, refused, crash };

void setLocoGlyph(TrainState& mover, int heading) {
    mover.locoGlyph.assign(1, static_cast<char>(locoGlyphCode(heading)));
}

void applyTone(TrainState& mover, const CellAction& action, int heading, int cars) {
    const auto hold = [&] {
        mover.toneFreq = action.pitch;
        mover.toneSteps = 1 + cars;
    };
    switch (action.tone) {
        case Tone::unchanged:
            return;
        case Tone::held:
            hold();
            return;
        case Tone::heldIfFree:
            if (mover.toneSteps == 0) hold();
            return;
        case Tone::pitchIfFree:
            if (mover.toneSteps == 0) mover.toneFreq = action.pitch;
            return;
        case Tone::silenceIfFree:
            if (mover.toneSteps == 0) mover.toneFreq = 0;
            return;
        case Tone::heldDiagonal:
            if (heading == 2 || heading == 4 || heading == 6 || heading == 8) hold();
            return;
        case Tone::silence:
            mover.toneFreq = 0;
            mover.toneSteps = 0;
            return;
    }
}

// The stretch under a run of adjacent bridge cells, along a row (axis 1) or a column (3).
void hideUnderBridge(TrainState& mover, int axis) {
    const bool alongRow = axis == 1;
    int& first = alongRow ? mover.hideFirstCol : mover.hideFirstRow;
    int& last = alongRow ? mover.hideLastCol : mover.hideLastRow;
    const int next = alongRow ? mover.nextCol : mover.nextRow;
    const int head = alongRow ? mover.headCol : mover.headRow;
    if (first == 0) first = last = next;
    if (mover.headRow == mover.lastCrossingRow && mover.headCol == mover.lastCrossingCol) {
        if (mover.hideRun == 0) {
            first = head;
            mover.hideRun = 1;
        }
        last = next;
    } else {
        mover.hideRun = 0;
    }
    mover.hideAxis = axis;
    mover.headHidden = axis;
    mover.lastCrossingRow = mover.nextRow;
    mover.lastCrossingCol = mover.nextCol;
}

// The turn-about at a reverser; false when the jump cell lies off the layout and the step ends.
bool turnAboutAtReverser(EngineContext& game, int i, int newHeading) {
    TrainState& mover = game.movers[i];
    game.console.sound(reverserSound, ToneKind::reverser);
    const int oldHeading = mover.heading;
    mover.heading = newHeading;
    if (i != ballMover) {
        const int reach = 1 + game.roster.carCount(i);
        int row = mover.nextRow;
        int col = mover.nextCol;
        switch (oldHeading) {
            case 1:
                col = mover.headCol - reach;
                break;
            case 5:
                col = mover.headCol + reach;
                break;
            case 3:
                row = mover.headRow - reach;
                break;
            case 7:
                row = mover.headRow + reach;
                break;
            default:
                break;
        }
        // No wrap here: a train too long to turn within the layout keeps its cars in order.
        if (row < 1 || row > layoutRowCount || col < 1 || col > layoutColCount) return false;
        mover.nextRow = row;
        mover.nextCol = col;
        setLocoGlyph(mover, newHeading);
    }
    mover.reversing = 1;
    mover.jumpCellCode = game.layout.code(mover.nextRow, mover.nextCol);
    return true;
}

void park(EngineContext& game, int i) {
    TrainState& mover = game.movers[i];
    mover.heading = -1;
    mover.toneFreq = 0;
    mover.toneSteps = 0;
    if (game.play.parkLatch != 1) {
        game.play.parkedTrain = i;
        game.console.sound(parkingWhistle, ToneKind::parking);
    }
    game.play.parkLatch = 1;
}

Outcome cellAction(EngineContext& game, int i) {
    TrainState& mover = game.movers[i];
    const int code = mover.nextCellCode;
    const CellKind kind = kindOf(static_cast<std::uint8_t>(code));
    const CellAction& action = actionOf[static_cast<std::size_t>(kind)];
    const int arrival = mover.heading;
    const int cars = game.roster.carCount(i);

    applyTone(mover, action, arrival, cars);
    if (contains(action.mark, arrival)) game.movers.markCell = 1;
    if (contains(action.ballFlies, arrival)) game.movers.ballLanding = 0;

    if (action.hideAxis != 0) {
        mover.lastCrossingCode = code;
        recordCrossing(game.crossings, mover.nextRow, mover.nextCol, code);
        const bool alongAxis =
            action.hideAxis == 1 ? (arrival == 1 || arrival == 5) : (arrival == 3 || arrival == 7);
        if (alongAxis) {
            game.play.bonusPoints += 5;
            hideUnderBridge(mover, action.hideAxis);
        }
    }

    const Turn turn = turnRule(kind, arrival);
    switch (turn.kind) {
        case TurnKind::same:
            return Outcome::goesOn;
        case TurnKind::newHeading:
            if (turn.reversing)
                return turnAboutAtReverser(game, i, turn.heading) ? Outcome::goesOn
                                                                  : Outcome::refused;
            mover.heading = turn.heading;
            return Outcome::goesOn;
        case TurnKind::switchExit:
            chooseSwitchExit(game, i);
            return Outcome::goesOn;
        case TurnKind::refused:
            // Only trains are kept off a north-south line; the ball flies on (and lands).
            return kind == K::trackNS && i == ballMover ? Outcome::goesOn : Outcome::refused;
        case TurnKind::stop:
            park(game, i);
            return Outcome::goesOn;
        case TurnKind::crash:
            return Outcome::crash;
    }
    return Outcome::goesOn;
}

struct TurnAbout {
    int from, to;
    bool alongRow;
    int direction;  // the jump goes this way from the head, 1 + cars cells
};
constexpr std::array<TurnAbout, 4> turnAbouts{{
    {1, 5, true, -1},
    {3, 7, false, -1},
    {5, 1, true, +1},
    {7, 3, false, +1},
}};

// The locomotive jumps to the cell behind the last car as if the train stood straight.
void turnAboutOnRequest(EngineContext& game, int i) {
    TrainState& mover = game.movers[i];
    for (const TurnAbout& t : turnAbouts) {
        if (t.from != mover.heading) continue;
        const int reach = t.direction * (1 + game.roster.carCount(i));
        if (t.alongRow)
            mover.nextCol = mover.headCol + reach;
        else
            mover.nextRow = mover.headRow + reach;
        wrapPosition(game, i);
        mover.heading = t.to;
        setLocoGlyph(mover, t.to);
        mover.jumpCellCode = t.alongRow ? game.layout.code(mover.headRow, mover.nextCol)
                                        : game.layout.code(mover.nextRow, mover.headCol);
        mover.reversing = 1;
        return;
    }
}

void stepTone(EngineContext& game, TrainState& mover) {
    if (game.play.soundOff != 0) return;
    if (mover.toneFreq > 0) {
        const double f = mover.toneFreq;
        const std::array<Note, 3> notes{{{f, 0.2}, {f + 1100, 0.1}, {f + 200, 0.1}}};
        game.console.sound(notes, ToneKind::step);
    }
    if (mover.toneSteps > 0) --mover.toneSteps;
}

void setSelectedLetter(PlayState& play) {
    static constexpr std::array<char, 4> letters{' ', 'A', 'B', 'C'};
    const int t = play.selectedTrain >= 1 && play.selectedTrain <= 3 ? play.selectedTrain : 1;
    play.selectedLetter.assign(1, letters[static_cast<std::size_t>(t)]);
}

// Control passes on from a parked selected train; a lone parked train A brings in train B.
void parkedHandOver(EngineContext& game) {
    PlayState& play = game.play;
    if (play.parkLatch <= 0 || play.selectedTrain != play.parkedTrain) return;
    ++play.selectedTrain;
    if (play.selectedTrain > play.trainsInPlay) {
        play.selectedTrain = 1;
        if (play.parkedTrain == 1) {
            play.currentMover = 2;
            play.selectedTrain = 2;
            lineUpCars(game, 2);
            if (play.trainsInPlay == 1) play.trainsInPlay = 2;
            game.movers[2].launched = 1;
            game.movers[2].knockedOff = 0;
            placeTrain(game, 2);
        }
    }
    setSelectedLetter(play);
}

}  // namespace

void stepTrain(EngineContext& game) {
    PlayState& play = game.play;
    Movers& movers = game.movers;
    const int i = play.currentMover;
    TrainState& mover = movers[i];
    const int cars = game.roster.carCount(i);

    clearMark(game, i);
    mover.headHidden = 0;

    if (play.collisionResult == 1) {
        movers.crashRow = mover.nextRow;
        movers.crashCol = mover.nextCol;
        crashExplosion(game);
        return;
    }
    if (play.collisionResult == 2) {
        knockOffTrain(game);
        play.bonusPoints += 50;
        if (play.hitTrain >= 1 && play.hitTrain <= 3) movers[play.hitTrain].launched = 0;
        play.currentMover = 1;
        return;
    }

    movers.ballLanding = i == ballMover ? 1 : 0;
    switch (cellAction(game, i)) {
        case Outcome::goesOn:
            break;
        case Outcome::refused:
            // A held train repeats this step at once; the frame floor keeps it from spinning.
            game.console.endStep(0);
            return;
        case Outcome::crash:
            play.collisionResult = 1;
            stepTrain(game);
            return;
    }

    if (!(i == ballMover && movers.ballLanding == 1)) {
        const int h = mover.heading;
        if (mover.reverseRequested == 1 && (h == 1 || h == 3 || h == 5 || h == 7))
            turnAboutOnRequest(game, i);
        play.moveCount += 1;
        mover.headCellRow = mover.nextRow;
        mover.headCellCol = mover.nextCol;
        if (cars > 0 && mover.headHidden == 0) {
            game.trainColours(i);
            game.console.printAt(mover.nextRow, mover.nextCol, mover.locoGlyph);
            game.normalColours();
        }
        stepTone(game, mover);
        movers.vacatedChar.assign(
            1, static_cast<char>(mover.reversing == 0 ? mover.nextCellCode : mover.trailCodes[1]));
    }

    if (cars > 0)
        advanceCars(game, i);
    else
        ballStep(game);

    mover.headRow = mover.nextRow;
    mover.headCol = mover.nextCol;
    game.console.endStep(play.moveDelay);
    mover.reversing = 0;
    mover.reverseRequested = 0;

    if (play.randomSteering == 1 && i != play.selectedTrain && movers.randomPause == 0 &&
        i != play.parkedTrain)
        randomTurn(game, i);
    else if (i != ballMover)
        movers.randomPause = 0;

    // The ball's last step leaves no mark: it would land on train A's next cell, which no
    // ball step clears.
    bool flightEnded = false;
    if (play.ballAge == -1) {
        play.ballAge = 0;
        play.ballInFlight = 0;
        play.currentMover = 1;
        flightEnded = true;
    }

    parkedHandOver(game);

    if (movers.markCell == 1) {
        movers.markCell = 0;
        if (!flightEnded) markEnteredCell(game, i);
    }
}

void chooseSwitchExit(EngineContext& game, int i) {
    TrainState& mover = game.movers[i];
    const int n = game.layout.switchNumber(mover.nextRow, mover.nextCol);
    game.console.seedRandom();
    int r = 0;
    do {
        r = 1 + static_cast<int>(100 * game.console.random());
    } while (r < 1 || r > 100);
    const int branch = r < 51 ? 1 : 2;
    mover.heading = std::abs(game.layout.switchExit(branch, n));
}

void randomTurn(EngineContext& game, int i) {
    TrainState& mover = game.movers[i];
    game.console.seedRandom();
    int r = 0;
    do {
        r = static_cast<int>(350 * game.console.random());
    } while (r < 1 || r > 350);
    const int previous = mover.heading;
    int heading = previous;
    // Only the eight turning draws touch the heading, so a stopped train (-1 or 0) stays
    // stopped on every other draw.
    if (r >= 93 && r <= 100) {
        heading += r - 92;
        if (heading > 8) heading -= 8;
        if (heading < 1) heading = 1;
    }
    mover.heading = preventUTurn(previous, heading);
    game.movers.randomPause = 1;
}

int preventUTurn(int previous, int heading) {
    const bool reverses =
        (previous < 5 && heading == previous + 4) || (previous > 4 && heading == previous - 4);
    if (!reverses) return heading;
    return previous + 1 == 9 ? 1 : previous + 1;
}

void markEnteredCell(EngineContext& game, int i) {
    TrainState& mover = game.movers[i];
    game.console.setColours(game.settings.backgroundColour, game.settings.trackColour);
    game.console.printAt(mover.nextRow, mover.nextCol, static_cast<char>(mover.nextCellCode));
    game.normalColours();
    mover.markPending = 1;
    mover.markRow = mover.nextRow;
    mover.markCol = mover.nextCol;
    mover.markCode = mover.nextCellCode;
}

void clearMark(EngineContext& game, int i) {
    TrainState& mover = game.movers[i];
    if (mover.markPending != 1) return;
    game.normalColours();
    game.console.printAt(mover.markRow, mover.markCol, static_cast<char>(mover.markCode));
    mover.markPending = 0;
}

}  // namespace zimbrook
