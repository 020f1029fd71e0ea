// What a display back end does: show the screen model and deliver key bytes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/screen.h"

namespace zimbrook {

// Key bytes follow the DOS keyboard: a plain key is its CP437 code; an extended key is two
// bytes, 0 then its scan code (72 Up, 80 Down, 75 Left, 77 Right, 59-68 F1-F10, 83 Del,
// 71 Home, 79 End, 73 PgUp, 81 PgDn); Backspace 8, Enter 13, Esc 27, Ctrl-Y 25.
class Display {
  public:
    virtual ~Display() = default;
    // Brings what the player sees up to date with the model; a back end sends only changes.
    virtual void present(const Screen& screen) = 0;
    // The next key byte if one is waiting, at once.
    virtual std::optional<std::uint8_t> pollByte() = 0;
    // Blocks until a key byte arrives (presenting nothing itself).
    virtual std::uint8_t waitByte() = 0;
};

}  // namespace zimbrook
