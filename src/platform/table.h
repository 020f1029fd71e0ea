// A fixed-size table indexed the way the game's rules count, with a checked at().
#pragma once

#include <array>
#include <cstddef>

#include "platform/game_error.h"

namespace zimbrook {

// Indices Lo..Hi inclusive. at() raises error 9 for any other index, so a value read from a
// file can never reach outside the table; operator[] is for indices the code itself bounds.
template <class T, int Lo, int Hi>
class Table {
  public:
    static constexpr int first = Lo;
    static constexpr int last = Hi;

    T& at(int i) {
        if (i < Lo || i > Hi) throw GameError(err::subscriptOutOfRange);
        return items_[static_cast<std::size_t>(i - Lo)];
    }
    const T& at(int i) const {
        if (i < Lo || i > Hi) throw GameError(err::subscriptOutOfRange);
        return items_[static_cast<std::size_t>(i - Lo)];
    }
    T& operator[](int i) { return items_[static_cast<std::size_t>(i - Lo)]; }
    const T& operator[](int i) const { return items_[static_cast<std::size_t>(i - Lo)]; }
    void fill(const T& value) { items_.fill(value); }

  private:
    std::array<T, static_cast<std::size_t>(Hi - Lo + 1)> items_{};
};

}  // namespace zimbrook
