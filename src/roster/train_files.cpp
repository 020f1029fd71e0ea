// Train files (a name + ".CAR", first line = the cars) and the roster they fill.
#include "roster/train_files.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/ascii.h"
#include "platform/files/files.h"
#include "platform/game_error.h"
#include "roster/roster.h"

namespace zimbrook {

namespace {

constexpr int startUpFile = 1;
constexpr int lookupFile = 4;
constexpr int writeFile = 5;

struct DefaultTrain {
    std::string_view file;
    std::string_view name;
};
constexpr std::array<DefaultTrain, 4> defaultTrains{{
    {"", ""},
    {"KORVAA.CAR", "TRAINA"},
    {"KORVAB.CAR", "TRAINB"},
    {"KORVAC.CAR", "TRAINC"},
}};

// Replaces the cars of slot t. The cars are gathered whole first, so a line too long for a
// train raises error 9 before the slot changes, and a bad file never leaves it half refilled.
void storeCars(Roster& roster, int t, std::string_view line) {
    Table<std::string, maxCars> cars;
    for (int k = 1; k <= static_cast<int>(line.size()); ++k)
        cars[k] = std::string(1, line[static_cast<std::size_t>(k - 1)]);
    roster.trainCars[t] = cars;
}

}  // namespace

void loadDefaultTrains(Files& files, Roster& roster) {
    for (int t = 1; t <= trainCount; ++t) {
        const auto& train = defaultTrains[static_cast<std::size_t>(t)];
        const ScopedFile file(files, train.file, FileMode::input, startUpFile);
        storeCars(roster, t, files.readFileLine(startUpFile));
        roster.trainName[t] = std::string(train.name);
    }
}

TrainLookup lookUpTrainFile(Files& files, std::string_view name) {
    if (upperAscii(std::string(name)) == "Q") return {FileStatus::quit, {}};
    if (name.empty()) return {FileStatus::found, {}};

    const std::string fileName = std::string(name) + ".CAR";
    // A name the file services would refuse (a path, a drive, a wildcard) is simply not a
    // train on the disk; nothing outside the play directory is ever opened.
    if (!isPlainDosName(fileName)) return {FileStatus::notFound, {}};
    try {
        const ScopedFile file(files, fileName, FileMode::input, lookupFile);
        return {FileStatus::found, files.readFileLine(lookupFile)};
    } catch (const GameError&) {
        return {FileStatus::notFound, {}};
    }
}

void loadTrain(Roster& roster, int t, std::string_view cars) {
    storeCars(roster, t, cars);
    rebuildConsists(roster);
}

void rebuildConsists(Roster& roster) {
    for (int t = 1; t <= trainCount; ++t) {
        std::string consist;
        for (int k = 1; k <= maxCars; ++k) consist += roster.trainCars[t][k];
        roster.trainCarCount[t] = static_cast<int>(consist.size());
        roster.trainConsist[t] = std::move(consist);
    }
    roster.trainCarCount[ballEntry] = 0;
}

void writeTrainFile(Files& files, const std::string& name, const std::string& cars) {
    ScopedFile file(files, name + ".CAR", FileMode::output, writeFile);
    files.writeFileLine(writeFile, cars);
    file.close();
}

}  // namespace zimbrook
