// Train files and the roster.
#pragma once

#include <string>

namespace zimbrook {
struct Game;
struct Roster;

// Loads KORVAA.CAR, KORVAB.CAR, KORVAC.CAR into slots 1-3 (file 1) under the general trap.
void loadDefaultTrains(Game& game);
// Looks up name + ".CAR" (name upper-cased in place) and, when slot is 1-3, loads it there.
// Sets shell.fileStatus (1 for "Q", 2 not found or unreadable) and carEditor.carFileLine.
void readTrainFile(Game& game, std::string& name, int slot = 0);
// Recomputes trainConsist and trainCarCount from trainCars.
void rebuildConsists(Roster& roster);
// Creates or replaces name + ".CAR" (file 5) holding cars as its one line.
void writeTrainFile(Game& game, const std::string& name, const std::string& cars);

}  // namespace zimbrook
