// The clock of the terminal game: pauses that wake for signals, and play time that stands
// still while the terminal is too small to show the game.
#pragma once

#include "platform/clock.h"
#include "platform/terminal/terminal_display.h"

namespace zimbrook {

class TerminalClock final : public Clock {
  public:
    explicit TerminalClock(TerminalDisplay& display) : display_(display) {}
    double clockSeconds() override { return system_.clockSeconds(); }
    double monotonicSeconds() override {
        return system_.monotonicSeconds() - display_.heldSeconds();
    }
    void pause(double seconds) override { display_.sleep(seconds); }

  private:
    TerminalDisplay& display_;
    SystemClock system_;
};

}  // namespace zimbrook
