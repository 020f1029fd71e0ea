// Train files and the roster.
#pragma once

#include <string>
#include <string_view>

namespace zimbrook {
class Files;
struct Roster;

// Loads KORVAA.CAR, KORVAB.CAR, KORVAC.CAR into slots 1-3 (file 1) under the general trap.
void loadDefaultTrains(Files& files, Roster& roster);
// What a lookup of a train file found.
enum class FileStatus { found, quit, notFound, nameLeftEmpty };
struct TrainLookup {
    FileStatus status;
    std::string cars;  // the file's first line, when it was found
};

// Looks up name + ".CAR", case ignored. "Q" is quit; an empty name looks nothing up and
// counts as found, with no cars; a name the file services would refuse is not found.
TrainLookup lookUpTrainFile(Files& files, std::string_view name);
// Puts cars into slot t (1-3; another raises error 9) and rebuilds the consists. A line too
// long for a train raises error 9 before the slot changes.
void loadTrain(Roster& roster, int t, std::string_view cars);
// Recomputes trainConsist and trainCarCount from trainCars.
void rebuildConsists(Roster& roster);
// Creates or replaces name + ".CAR" (file 5) holding cars as its one line.
void writeTrainFile(Files& files, const std::string& name, const std::string& cars);

}  // namespace zimbrook
