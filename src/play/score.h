// The score.
#pragma once

namespace zimbrook {
struct Game;

void computeLengthFactor(Game& game);
void computeScore(Game& game);
// computeLengthFactor, computeScore, and the score line at row 24, column 40.
void refreshScore(Game& game);

}  // namespace zimbrook
