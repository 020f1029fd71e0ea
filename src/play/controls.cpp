// The player's keys during play: steering, launching, the ball, the pace, the modes, Escape.
#include "play/controls.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "colours/screen_colours.h"
#include "engine/train_body.h"
#include "game.h"
#include "layouts/key_line.h"
#include "layouts/layout_editor.h"
#include "platform/keys/keys.h"
#include "platform/rounding.h"
#include "play/game_reset.h"
#include "play/score.h"

namespace zimbrook {
namespace {

// New heading by arrow and old heading E .. NE: one 45-degree step toward the arrow by the
// shorter way; exactly opposite turns counter-clockwise. Read by the old heading's compass index.
constexpr Heading E = Heading::east, SE = Heading::southEast, S = Heading::south,
                  SW = Heading::southWest, W = Heading::west, NW = Heading::northWest,
                  N = Heading::north, NE = Heading::northEast;
struct SteerRow {
    int scanCode;
    std::array<Heading, 8> newHeading;
};
// clang-format off
constexpr std::array<SteerRow, 4> steeringTable{{
    //                E   SE  S   SW  W   NW  N   NE
    {scan::up,       {NE, E,  SE, W,  NW, N,  N,  N}},
    {scan::left,     {NE, S,  SW, W,  W,  W,  NW, N}},
    {scan::right,    {E,  E,  SE, S,  SW, N,  NE, E}},
    {scan::down,     {SE, S,  S,  S,  SW, W,  NW, E}},
}};
// clang-format on

// A train can be launched when it is not running and is not the parked train; B needs a
// consist, and C a consist and B in play before it.
bool canLaunch(const PlayState& play, const Movers& movers, const Roster& roster, int t) {
    if (movers[t].launched || t == play.parkedTrain) return false;
    const auto consist = [&](int train) {
        return roster.trainConsist[static_cast<std::size_t>(train)];
    };
    if (t == 2 && consist(2).empty()) return false;
    if (t == 3 && (consist(3).empty() || play.trainsInPlay < 2)) return false;
    return true;
}

KeyOutcome launchTrain(ScreenContext& screen, PlayState& play, Movers& movers, const Roster& roster,
                       int t) {
    if (!canLaunch(play, movers, roster, t)) return KeyOutcome::continuePolling;
    play.currentMover = t;
    lineUpCars(movers, roster, t);
    if (t == 2 && play.trainsInPlay == 1) play.trainsInPlay = 2;
    if (t == 3) play.trainsInPlay = 3;
    movers[t].knockedOff = false;
    placeTrain(screen, movers, roster, t);
    return KeyOutcome::nextStep;
}

KeyOutcome throwBall(PlayState& play, Movers& movers) {
    const TrainState& thrower = movers[play.selectedTrain];
    // A parked or stopped thrower has no heading to give: the ball would take the thrower's
    // own cell as its next one and run into its head.
    if (play.ballInFlight || !thrower.heading.isCompass()) return KeyOutcome::nextStep;
    TrainState& ball = movers[ballMover];
    ball.stepsPerCycle = static_cast<int>(roundToLong(thrower.stepsPerCycle * 2.4));
    play.ballInFlight = true;
    ball.locoGlyph = std::string(1, '\x0F');
    ball.headRow = thrower.headRow;
    ball.headCol = thrower.headCol;
    ball.heading = thrower.heading;
    play.ballAge = 1;
    ball.headCellRow = thrower.headRow;
    ball.headCellCol = thrower.headCol;
    ball.nextCellCode =
        thrower.locoGlyph.empty() ? 0 : static_cast<unsigned char>(thrower.locoGlyph[0]);
    play.currentMover = 3;
    play.bonusPoints -= 20;
    return KeyOutcome::continuePolling;
}

KeyOutcome abandon(Game& game) {
    const auto showScore = [&game] {
        refreshScore(game.console, game.settings, game.play, game.roster, game.layout.routeFactor);
    };
    // Play keeps the row it covers for itself; the editor's state is the editor's.
    PromptRow row;
    if (abandonPrompt(game.console, game.settings, row, showScore)) {
        resetGame(game.console, game.play, game.movers, game.roster);
        return KeyOutcome::endRun;
    }
    game.normalColours();
    game.console.printAt(24, 40, std::string(30, ' '));
    restoreStatusRow(game.console, row);
    return KeyOutcome::nextStep;
}

void toggleIndicator(Console& console, const Settings& settings, PlayState& play,
                     const Movers& movers) {
    if (play.indicatorHidden) {
        play.indicatorHidden = false;
        showPlayKeyLine(console, settings, play, movers);
        return;
    }
    play.indicatorHidden = true;
    normalColours(console, settings);
    console.printAt(24, 1, std::string(8, ' '));
    hideKeyLine(console, settings);
}

void toggleRandomSteering(PlayState& play) {
    if (play.randomSteering) {
        play.randomSteering = false;
        return;
    }
    if ((play.trainsInPlay == 2 && play.parkedTrain == 0) || play.trainsInPlay == 3)
        play.randomSteering = true;
}

// A is always accepted, even for a parked train A; B and C once they are in play.
void selectTrain(PlayState& play, int t) {
    if (t > 1 && play.trainsInPlay < t) return;
    play.selectedTrain = t;
}

KeyOutcome applyCharacter(Game& game, unsigned char code) {
    PlayState& play = game.play;
    TrainState& selected = game.movers[play.selectedTrain];
    switch (code) {
        case keys::space:
            return throwBall(play, game.movers);
        case keys::escape:
            return abandon(game);
        case '1':
        case '2':
        case '3':
            return launchTrain(game, play, game.movers, game.roster, code - '0');
        case 'A':
        case 'B':
        case 'C':
            selectTrain(play, code - 'A' + 1);
            break;
        case 'D':
            toggleIndicator(game.console, game.settings, play, game.movers);
            break;
        case 'F':
            if (selected.stepsPerCycle < 10) ++selected.stepsPerCycle;
            break;
        case 'L':
            toggleRandomSteering(play);
            break;
        case 'N':
            play.soundOff = !play.soundOff;
            break;
        case 'R':
            if (selected.heading.isAxial()) selected.reverseRequested = true;
            break;
        case 'S':
            if (selected.stepsPerCycle > 1) --selected.stepsPerCycle;
            break;
        default:
            break;
    }
    return KeyOutcome::continuePolling;
}

void applyExtended(PlayState& play, Movers& movers, unsigned char scanCode) {
    switch (scanCode) {
        case scan::f3: {
            // Kept on whole hundredths, so four presses from 0.2 reach exactly 0 rather than a
            // single-precision remainder a hair above it.
            const float lowered = play.moveDelay - 0.05f;
            play.moveDelay = lowered > 0.001f ? lowered : 0.0f;
            break;
        }
        case scan::f4:
            play.moveDelay += 0.05f;
            break;
        case scan::up:
        case scan::left:
        case scan::right:
        case scan::down: {
            ++play.steerCount;
            TrainState& selected = movers[play.selectedTrain];
            selected.heading = steer(scanCode, selected.heading);
            break;
        }
        default:
            break;
    }
}

}  // namespace

Heading steer(int scanCode, Heading oldHeading) {
    if (!oldHeading.isCompass()) return oldHeading;
    for (const SteerRow& row : steeringTable)
        if (row.scanCode == scanCode)
            return row.newHeading[static_cast<std::size_t>(oldHeading.compassIndex())];
    return oldHeading;
}

KeyOutcome applyPlayKey(Game& game, const std::string& key) {
    const PlayState& play = game.play;
    const auto shown = [&] {
        return std::pair(play.moveDelay, game.movers[play.selectedTrain].stepsPerCycle);
    };
    const auto before = shown();
    KeyOutcome outcome = KeyOutcome::continuePolling;
    if (key.size() == 1) {
        outcome = applyCharacter(game, static_cast<unsigned char>(key[0]));
    } else if (key.size() == 2 && key[0] == '\0') {
        applyExtended(game.play, game.movers, static_cast<unsigned char>(key[1]));
    }
    // F, S, F3, F4 and a new selection change what the legend shows; the other keys do not.
    if (outcome != KeyOutcome::endRun && !play.indicatorHidden && shown() != before)
        showPlayKeyLine(game.console, game.settings, play, game.movers);
    return outcome;
}

void showPlayKeyLine(Console& console, const Settings& settings, const PlayState& play,
                     const Movers& movers) {
    showKeyLine(console, settings,
                playKeyLineText(play.moveDelay, movers[play.selectedTrain].stepsPerCycle));
}

void showIndicator(Console& console, const Settings& settings, const PlayState& play) {
    console.locate(24, 1);
    highlightColours(console, settings);
    console.print(std::string{' ', play.selectedLetter(), ' '} +
                  (play.randomSteering ? " L " : "  "));
    normalColours(console, settings);
}

}  // namespace zimbrook
