// Train files and the roster.
#pragma once

#include <string>

namespace zimbrook {
class Files;
struct Roster;

// Loads KORVAA.CAR, KORVAB.CAR, KORVAC.CAR into slots 1-3 (file 1) under the general trap.
void loadDefaultTrains(Files& files, Roster& roster);
// What a lookup of a train file found.
enum class FileStatus { found, quit, notFound, nameLeftEmpty };

// Looks up name + ".CAR" (name upper-cased in place) and, unless slot is 0, loads it into that
// slot (1-3; another raises error 9); line, when given, receives the cars the file holds. "Q"
// is quit; an empty name looks nothing up.
FileStatus readTrainFile(Files& files, Roster& roster, std::string& name, int slot = 0,
                         std::string* line = nullptr);
// Recomputes trainConsist and trainCarCount from trainCars.
void rebuildConsists(Roster& roster);
// Creates or replaces name + ".CAR" (file 5) holding cars as its one line.
void writeTrainFile(Files& files, const std::string& name, const std::string& cars);

}  // namespace zimbrook
