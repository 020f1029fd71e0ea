// Train files (a name + ".CAR", first line = the cars) and the roster they fill.
#include "roster/train_files.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/ascii.h"
#include "platform/files.h"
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

// Replaces the cars of slot t. An over-long line is refused before anything changes, so a
// bad file never leaves a slot half refilled.
void storeCars(Roster& roster, int t, std::string_view line) {
    if (line.size() > static_cast<std::size_t>(maxCars)) throw GameError(err::subscriptOutOfRange);
    auto& cars = roster.trainCars[static_cast<std::size_t>(t)];
    for (int k = 1; k <= maxCars; ++k) {
        const auto i = static_cast<std::size_t>(k);
        cars[i] = i <= line.size() ? std::string(1, line[i - 1]) : std::string();
    }
}

}  // namespace

void loadDefaultTrains(Files& files, Roster& roster) {
    for (int t = 1; t <= 3; ++t) {
        const auto& train = defaultTrains[static_cast<std::size_t>(t)];
        const ScopedFile file(files, train.file, FileMode::input, startUpFile);
        storeCars(roster, t, files.readFileLine(startUpFile));
        roster.trainName[static_cast<std::size_t>(t)] = std::string(train.name);
    }
}

FileStatus readTrainFile(Files& files, Roster& roster, CarEditorState& editor, std::string& name,
                         int slot) {
    name = upperAscii(name);
    if (name == "Q") return FileStatus::quit;
    if (name.empty()) return FileStatus::found;

    const std::string fileName = name + ".CAR";
    // A name the file services would refuse (a path, a drive, a wildcard) is simply not a
    // train on the disk; nothing outside the play directory is ever opened.
    if (!isPlainDosName(fileName)) return FileStatus::notFound;
    try {
        files.closeFile(lookupFile);
        const ScopedFile file(files, fileName, FileMode::input, lookupFile);
        editor.carFileLine = files.readFileLine(lookupFile);
    } catch (const GameError&) {
        return FileStatus::notFound;
    }
    if (slot < 1 || slot > 3) return FileStatus::found;

    storeCars(roster, slot, editor.carFileLine);
    rebuildConsists(roster);
    return FileStatus::found;
}

void rebuildConsists(Roster& roster) {
    for (std::size_t t = 1; t <= 3; ++t) {
        std::string consist;
        for (std::size_t k = 1; k <= static_cast<std::size_t>(maxCars); ++k)
            consist += roster.trainCars[t][k];
        roster.trainCarCount[t] = static_cast<int>(consist.size());
        roster.trainConsist[t] = std::move(consist);
    }
    roster.trainCarCount[4] = 0;
}

void writeTrainFile(Files& files, const std::string& name, const std::string& cars) {
    const ScopedFile file(files, name + ".CAR", FileMode::output, writeFile);
    files.writeFileLine(writeFile, cars);
}

}  // namespace zimbrook
