// The train roster: three slots of up to seven one-character cars, and the car editor state.
#pragma once

#include <array>
#include <string>

namespace zimbrook {

inline constexpr int maxCars = 7;

struct Roster {
    // trainCars[t][k]: car k (1-7) of train t (1-3), one character or empty.
    std::array<std::array<std::string, maxCars + 1>, 4> trainCars{};
    std::array<std::string, 4> trainConsist{};
    // Entries 1-3 the trains, 4 the ball (always 0); 0 unused.
    std::array<int, 5> trainCarCount{};
    std::array<std::string, 4> trainName{};

    int carCount(int mover) const { return trainCarCount[static_cast<std::size_t>(mover)]; }
};

struct CarEditorState {
    std::string enteredTrainName;
    std::string editedConsist;
    std::string carFileLine;
    int selectResumeSlot = 0;
};

}  // namespace zimbrook
