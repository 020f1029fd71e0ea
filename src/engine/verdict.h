// What the look-ahead found in the cell a mover is about to enter, as the motion step takes it.
#pragma once

#include <cstdint>

namespace zimbrook {

enum class Collision : std::uint8_t { clear, crash, knockOff };

struct Verdict {
    Collision collision = Collision::clear;
    int hitTrain = 0;  // the train whose car is struck, with a knock-off
};

}  // namespace zimbrook
