// The train roster: three slots of up to seven one-character cars, and the car editor state.
#pragma once

#include <optional>
#include <string>

#include "platform/table.h"

namespace zimbrook {

inline constexpr int maxCars = 7;
inline constexpr int trainCount = 3;
// The ball's entry in tables that count it after the trains.
inline constexpr int ballEntry = trainCount + 1;

// Indexed from 1 as the trains and cars are counted; a slot, a car or a train number from a
// file or a key outside its table raises error 9.
struct Roster {
    // trainCars[t][k]: car k (1-7) of train t (1-3), one character or empty.
    Table<Table<std::string, maxCars>, trainCount> trainCars;
    Table<std::string, trainCount> trainConsist;
    // Entries 1-3 the trains, 4 the ball (always 0).
    Table<int, ballEntry> trainCarCount;
    Table<std::string, trainCount> trainName;

    int carCount(int mover) const { return trainCarCount[mover]; }
};

// A train whose file could not be written, kept until it is.
struct UnsavedTrain {
    std::string name;  // upper case, as its file is named
    std::string cars;
};

// What the car editor keeps between visits: the selection goes on where a failed name left
// it, and a train that failed to save is offered again when its name is typed.
struct CarEditorState {
    int selectResumeSlot = 0;
    std::optional<UnsavedTrain> unsavedTrain;
};

}  // namespace zimbrook
