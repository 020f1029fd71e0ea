// Keys typed and not yet read, as the game's key strings, for a reader that thins them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zimbrook {

// Given the waiting keys oldest first (one character, or "\0" + scan code for an extended
// key), drops what it will; the keys it leaves are read in the order it leaves them.
using KeyThinning = std::function<void(std::vector<std::string>&)>;

// Applies thin to the key bytes of a queue, keeping each extended key's two bytes together.
void thinKeyBytes(std::deque<std::uint8_t>& bytes, const KeyThinning& thin);

}  // namespace zimbrook
