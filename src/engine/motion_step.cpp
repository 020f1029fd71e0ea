// The motion step: one mover one cell, the cell entered acting on it, marks, tones and turns.
#include "engine/motion_step.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "engine/ball.h"
#include "engine/cell_actions.h"
#include "engine/cell_drawing.h"
#include "engine/crash.h"
#include "engine/crossings.h"
#include "engine/engine_context.h"
#include "engine/train_body.h"
#include "layouts/cells.h"

namespace zimbrook {
namespace {

using K = CellKind;

constexpr std::array<Note, 2> reverserSound{{{900, 3}, {500, 3}}};
constexpr std::array<Note, 8> parkingWhistle{
    {{1000, 4}, {900, 5}, {800, 6}, {700, 7}, {500, 8}, {350, 9}, {200, 10}, {100, 11}}};

enum class Outcome { goesOn, refused, crash };

// What the entered cell did to this step, for the drawing later in the same step.
struct Entered {
    Outcome outcome = Outcome::goesOn;
    bool headHidden = false;       // under a bridge: the locomotive is not drawn
    std::optional<int> turnAbout;  // the train turns about; the code of its jump cell
};

void setLocoGlyph(TrainState& mover, Heading heading) {
    mover.locoGlyph.assign(1, static_cast<char>(locoGlyphCode(heading)));
}

// The stretch under a run of adjacent bridge cells, along a row or a column; the locomotive
// is hidden in this step.
void hideUnderBridge(TrainState& mover, Axis axis) {
    const bool alongRow = axis == Axis::row;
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
    mover.lastCrossingRow = mover.nextRow;
    mover.lastCrossingCol = mover.nextCol;
}

// The turn-about at a reverser of a train of cars cars (the ball: no jump), giving the code of
// the cell it jumps to; nothing when that cell lies off the layout and the step ends.
std::optional<int> turnAboutAtReverser(TrainState& mover, bool isBall, int cars, Heading newHeading,
                                       const Layout& layout, Console& console) {
    console.sound(reverserSound, ToneKind::reverser);
    const Heading oldHeading = mover.heading;
    mover.heading = newHeading;
    if (!isBall) {
        const auto jump = turnAboutJump(mover, oldHeading, 1 + cars);
        const int row = jump ? jump->row : mover.nextRow;
        const int col = jump ? jump->col : mover.nextCol;
        // No wrap here: a train too long to turn within the layout keeps its cars in order.
        if (!onLayout(row, col)) return std::nullopt;
        mover.nextRow = row;
        mover.nextCol = col;
        setLocoGlyph(mover, newHeading);
    }
    return layout.code(mover.nextRow, mover.nextCol);
}

// Only the first train to park whistles and is recorded as the parked one.
void park(TrainState& mover, int i, PlayState& play, Console& console) {
    mover.heading = Heading::parked;
    mover.toneFreq = 0;
    mover.toneSteps = 0;
    if (!play.parkLatch) {
        play.parkedTrain = i;
        console.sound(parkingWhistle, ToneKind::parking);
    }
    play.parkLatch = true;
}

Entered cellAction(EngineContext& game, int i) {
    TrainState& mover = game.movers[i];
    const int code = mover.nextCellCode;
    const CellKind kind = kindOf(static_cast<std::uint8_t>(code));
    const CellAction& action = actionOf(kind);
    const Heading arrival = mover.heading;
    const int cars = game.roster.carCount(i);

    applyTone(mover, action, arrival, cars);
    if (contains(action.mark, arrival)) game.movers.markCell = true;

    Entered entered;
    if (action.hideAxis != Axis::none) {
        recordCrossing(game.crossings, mover.nextRow, mover.nextCol, code);
        const LineClass along =
            action.hideAxis == Axis::row ? LineClass::horizontal : LineClass::vertical;
        const bool alongAxis = lineClass(arrival) == along;
        if (alongAxis) {
            game.play.bonusPoints += 5;
            hideUnderBridge(mover, action.hideAxis);
            entered.headHidden = true;
        }
    }

    const Turn turn = turnRule(kind, arrival);
    switch (turn.kind) {
        case TurnKind::same:
            break;
        case TurnKind::newHeading:
            if (!turn.reversing) {
                mover.heading = turn.heading;
                break;
            }
            entered.turnAbout = turnAboutAtReverser(mover, i == ballMover, cars, turn.heading,
                                                    game.layout, game.console);
            if (!entered.turnAbout) entered.outcome = Outcome::refused;
            break;
        case TurnKind::switchExit:
            chooseSwitchExit(mover, game.layout, game.console);
            break;
        case TurnKind::refused:
            // Only trains are kept off a north-south line; the ball flies on (and lands).
            if (kind != K::trackNS || i != ballMover) entered.outcome = Outcome::refused;
            break;
        case TurnKind::stop:
            park(mover, i, game.play, game.console);
            break;
        case TurnKind::crash:
            entered.outcome = Outcome::crash;
            break;
    }
    return entered;
}

// The locomotive jumps to the cell behind the last car as if the train stood straight; gives
// the code of the jump cell's line, or nothing for a heading it cannot turn about on.
std::optional<int> turnAboutOnRequest(TrainState& mover, int cars, const Layout& layout) {
    const auto jump = turnAboutJump(mover, mover.heading, 1 + cars);
    if (!jump) return std::nullopt;
    mover.nextRow = jump->row;
    mover.nextCol = jump->col;
    wrapPosition(mover);
    mover.heading = jump->heading;
    setLocoGlyph(mover, jump->heading);
    return jump->alongRow ? layout.code(mover.headRow, mover.nextCol)
                          : layout.code(mover.nextRow, mover.headCol);
}

// With the sound off the held tone does not count down either.
void stepTone(TrainState& mover, bool soundOff, Console& console) {
    if (soundOff) return;
    if (mover.toneFreq > 0) {
        const double f = mover.toneFreq;
        const std::array<Note, 3> notes{{{f, 0.2}, {f + 1100, 0.1}, {f + 200, 0.1}}};
        console.sound(notes, ToneKind::step);
    }
    if (mover.toneSteps > 0) --mover.toneSteps;
}

// Whether the ball, about to enter its next cell, lands there rather than flying on.
bool landsThere(const TrainState& ball) {
    const CellAction& action = actionOf(kindOf(static_cast<std::uint8_t>(ball.nextCellCode)));
    return !contains(action.ballFlies, ball.heading);
}

// Control passes on from a parked selected train; a lone parked train A brings in train B.
void parkedHandOver(ScreenContext& screen, PlayState& play, Movers& movers, const Roster& roster) {
    if (!play.parkLatch || play.selectedTrain != play.parkedTrain) return;
    ++play.selectedTrain;
    if (play.selectedTrain > play.trainsInPlay) {
        play.selectedTrain = 1;
        if (play.parkedTrain == 1) {
            play.currentMover = 2;
            play.selectedTrain = 2;
            lineUpCars(movers, roster, 2);
            if (play.trainsInPlay == 1) play.trainsInPlay = 2;
            movers[2].launched = true;
            movers[2].knockedOff = false;
            placeTrain(screen, movers, roster, 2);
        }
    }
}

}  // namespace

StepResult stepTrain(EngineContext& game, Verdict ahead) {
    PlayState& play = game.play;
    Movers& movers = game.movers;
    const int i = play.currentMover;
    TrainState& mover = movers[i];
    const int cars = game.roster.carCount(i);

    clearMark(game, mover);

    if (ahead.collision == Collision::crash) {
        crashExplosion(game.console, game.settings, mover.nextRow, mover.nextCol);
        return StepResult::crash;
    }
    if (ahead.collision == Collision::knockOff) {
        knockOffTrain(game, movers, play, game.roster, ahead.hitTrain);
        play.bonusPoints += 50;
        movers[ahead.hitTrain].launched = false;
        play.currentMover = 1;
        return StepResult::knockOff;
    }

    // Decided before the cell acts, by the heading the ball arrives with.
    const bool ballLands = i == ballMover && landsThere(mover);
    Entered entered = cellAction(game, i);
    switch (entered.outcome) {
        case Outcome::goesOn:
            break;
        case Outcome::refused:
            return StepResult::refused;
        case Outcome::crash:
            crashExplosion(game.console, game.settings, mover.nextRow, mover.nextCol);
            return StepResult::crash;
    }

    if (!ballLands) {
        if (mover.reverseRequested && mover.heading.isAxial()) {
            if (const auto jumpCode = turnAboutOnRequest(mover, cars, game.layout))
                entered.turnAbout = jumpCode;
        }
        play.moveCount += 1;
        mover.headCellRow = mover.nextRow;
        mover.headCellCol = mover.nextCol;
        if (cars > 0 && !entered.headHidden) {
            game.trainColours(i);
            game.console.printAt(mover.nextRow, mover.nextCol, mover.locoGlyph);
            game.normalColours();
        }
        stepTone(mover, play.soundOff, game.console);
    }

    if (cars > 0)
        advanceCars(game, movers, game.roster, i, entered.turnAbout);
    else
        ballStep(game, ballLands, entered.headHidden);

    mover.headRow = mover.nextRow;
    mover.headCol = mover.nextCol;
    game.console.endStep(play.moveDelay);
    mover.reverseRequested = false;

    if (play.randomSteering && i != play.selectedTrain && !movers.randomPause &&
        i != play.parkedTrain) {
        randomTurn(mover, game.console);
        movers.randomPause = true;  // whatever the draw gave
    } else if (i != ballMover) {
        movers.randomPause = false;
    }

    // The ball's last step leaves no mark: it would land on train A's next cell, which no
    // ball step clears.
    bool flightEnded = false;
    if (play.ballAge == -1) {
        play.ballAge = 0;
        play.ballInFlight = false;
        play.currentMover = 1;
        flightEnded = true;
    }

    parkedHandOver(game, play, movers, game.roster);

    if (movers.markCell) {
        movers.markCell = false;
        if (!flightEnded) markEnteredCell(game, mover);
    }
    return StepResult::moved;
}

void chooseSwitchExit(TrainState& mover, const Layout& layout, Console& console) {
    const int n = layout.switchNumber(mover.nextRow, mover.nextCol);
    console.seedRandom();
    int r = 0;
    do {
        r = 1 + static_cast<int>(100 * console.random());
    } while (r < 1 || r > 100);
    const int branch = r < 51 ? 1 : 2;
    mover.heading = layout.switchExit(branch, n);
}

void randomTurn(TrainState& mover, Console& console) {
    console.seedRandom();
    int r = 0;
    do {
        r = static_cast<int>(350 * console.random());
    } while (r < 1 || r > 350);
    const Heading previous = mover.heading;
    Heading heading = previous;
    // Only the eight turning draws touch the heading, so a stopped train (-1 or 0) stays
    // stopped on every other draw; on those a train at rest counts on from its number.
    if (r >= 93 && r <= 100) {
        const int eighths = r - 92;
        heading = previous.isCompass() ? previous.turned(eighths)
                                       : Heading::fromNumber(std::max(Heading::east.number(),
                                                                      previous.number() + eighths));
    }
    mover.heading = preventUTurn(previous, heading);
}

Heading preventUTurn(Heading previous, Heading heading) {
    if (previous.isCompass()) return heading == previous.reversed() ? previous.turned(1) : heading;
    // At rest the number counts on as if it were a compass point: four on is the U-turn.
    const int number = previous.number();
    return heading.number() == number + 4 ? Heading::fromNumber(number + 1) : heading;
}

void markEnteredCell(ScreenContext& screen, TrainState& mover) {
    screen.console.setColours(screen.settings.backgroundColour, screen.settings.trackColour);
    drawCode(screen.console, mover.nextRow, mover.nextCol, mover.nextCellCode);
    screen.normalColours();
    mover.markPending = true;
    mover.markRow = mover.nextRow;
    mover.markCol = mover.nextCol;
    mover.markCode = mover.nextCellCode;
}

void clearMark(ScreenContext& screen, TrainState& mover) {
    if (!mover.markPending) return;
    screen.normalColours();
    drawCode(screen.console, mover.markRow, mover.markCol, mover.markCode);
    mover.markPending = false;
}

}  // namespace zimbrook
