// The best score of each layout, kept in the play directory's file KORVABST between runs.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "layouts/key_line.h"

namespace zimbrook {
class Files;

inline constexpr const char* bestScoreFileName = "KORVABST";

// The best score of each layout, by its name in upper case.
using BestScores = std::map<std::string, long long>;

// What the file holds that reads as a best: one line "NAME SCORE" for each layout. A missing,
// unreadable or damaged file gives what of it reads well, and never raises an error.
BestScores readBestScores(Files& files);
// Replaces the file with bests, whole or not at all; false when it could not be written.
bool writeBestScores(Files& files, const BestScores& bests);

// The score a game on layoutName ended with, as the score line shows it: a best when it beats
// the best in known and in the file, which is read afresh so that a best another game wrote
// meanwhile is kept; a new best goes into known and the file. The layout's best afterwards,
// or nothing while no game on it has scored above 0.
std::optional<BestScoreNote> recordScore(Files& files, BestScores& known,
                                         const std::string& layoutName, float score);

}  // namespace zimbrook
