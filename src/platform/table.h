// Tables counted from 1, as the game's rules count rows, columns, movers, slots and switches.
#pragma once

#include <array>
#include <cstddef>

#include "platform/game_error.h"

namespace zimbrook {

// Entries 0 to last, entry 0 unused by the rules. An index outside them raises error 9, so an
// index read from a file can never reach past the table.
template <class T, int last>
class Table {
  public:
    using value_type = T;
    using iterator = typename std::array<T, last + 1>::iterator;
    using const_iterator = typename std::array<T, last + 1>::const_iterator;

    T& operator[](int i) { return items_[checked(i)]; }
    const T& operator[](int i) const { return items_[checked(i)]; }
    void fill(const T& value) { items_.fill(value); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    bool operator==(const Table&) const = default;

  private:
    static std::size_t checked(int i) {
        if (i < 0 || i > last) throw GameError(err::subscriptOutOfRange);
        return static_cast<std::size_t>(i);
    }
    std::array<T, last + 1> items_{};
};

}  // namespace zimbrook
