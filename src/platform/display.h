// What a display back end does: show the screen model and deliver key bytes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keys/waiting_keys.h"
#include "platform/screen.h"

namespace zimbrook {

// Key bytes follow the DOS keyboard: a plain key is its CP437 code; an extended key is two
// bytes, 0 then its scan code (72 Up, 80 Down, 75 Left, 77 Right, 59-68 F1-F10, 83 Del,
// 71 Home, 79 End, 73 PgUp, 81 PgDn); Backspace 8, Enter 13, Esc 27, Ctrl-Y 25.
//
// Time: the console calls present at most once per 60 Hz frame, and before it blocks in
// waitByte or in a pause, so a back end may draw at once and needs no timer or throttle of
// its own. Pauses go to the Clock, not here; waitByte may block for ever and must return (or
// throw) on its own when a key comes, when the game must stop, or when the terminal is gone.
// A back end that cannot show the screen (too small) may hold the game inside any of the
// three; its Clock then leaves the held time out of play time.
class Display {
  public:
    virtual ~Display() = default;
    // Brings what the player sees up to date with the model; a back end sends only changes.
    virtual void present(const Screen& screen) = 0;
    // The next key byte if one is waiting, at once.
    virtual std::optional<std::uint8_t> pollByte() = 0;
    // Blocks until a key byte arrives (presenting nothing itself).
    virtual std::uint8_t waitByte() = 0;
    // While thin is set (an empty one ends it), the back end lets it drop keys from those
    // waiting whenever more come in, and reads on past its usual backlog as long as what thin
    // keeps stays small. A back end whose keys cannot pile up may leave this as it is.
    virtual void setKeyThinning(KeyThinning thin) { static_cast<void>(thin); }
};

}  // namespace zimbrook
