// The keys a terminal's own description lists, as sequences for the key decoder.
#pragma once

#include <vector>

#include "platform/keys/key_decoder.h"

namespace zimbrook {

// The key sequences the current terminal's description lists, with their key bytes (curses
// must be set up).
std::vector<KeySequence> terminfoSequences();

}  // namespace zimbrook
