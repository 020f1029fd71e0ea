// The player's keys during play and the status indicator.
#pragma once

#include <string>

#include "layouts/heading.h"

namespace zimbrook {
class Console;
struct Game;
struct Movers;
struct PlayState;
struct Settings;

enum class KeyOutcome { continuePolling, nextStep, endRun };

// Applies one upper-cased key as pollKey gives it ("" never reaches here).
KeyOutcome applyPlayKey(Game& game, const std::string& key);
// " A " plus " L " or two blanks at row 24, column 1 in the highlight colours.
void showIndicator(Console& console, const Settings& settings, const PlayState& play);
// The play legend on row 25 with the pace and the selected train's steps per turn.
void showPlayKeyLine(Console& console, const Settings& settings, const PlayState& play,
                     const Movers& movers);
// The heading an arrow key (scan code 72, 75, 77, 80) gives a train heading old.
Heading steer(int scanCode, Heading oldHeading);

}  // namespace zimbrook
