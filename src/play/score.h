// The score.
#pragma once

namespace zimbrook {
class Console;
struct PlayState;
struct Roster;
struct Settings;

// The cars of the trains in play less the parked train's, in eights, held to 1..2.
int computeLengthFactor(const PlayState& play, const Roster& roster);
// The score from the running totals at monotonic time now, times the length factor; a parked
// train with two trains or fewer leaves it as it was.
void computeScore(PlayState& play, int lengthFactor, float routeFactor, double now);
// computeLengthFactor, computeScore, and the score line at row 24, column 40.
void refreshScore(Console& console, const Settings& settings, PlayState& play, const Roster& roster,
                  float routeFactor);

}  // namespace zimbrook
