// A display that keeps every screen it is shown, so a test can read each frame of an effect
// after its own pause, and a console on it with the test back ends.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display.h"
#include "platform/screen.h"
#include "support/test_game.h"

namespace zimbrook::testing {

// Every key wait is answered with 'k'.
class FilmingDisplay final : public Display {
  public:
    void present(const Screen& screen) override { frames.push_back(screen); }
    std::optional<std::uint8_t> pollByte() override { return std::nullopt; }
    std::uint8_t waitByte() override { return 'k'; }
    std::vector<Screen> frames;
};

struct FilmedConsole {
    FilmingDisplay display;
    RecordingSpeaker speaker;
    VirtualClock clock;
    ScriptedRandom random;
    TempDir dir;
    Console console{display, speaker, clock, random};
    Files files{dir.path()};
};

}  // namespace zimbrook::testing
