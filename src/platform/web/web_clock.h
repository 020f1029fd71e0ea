// The browser back end's clock: pauses that give the browser its turn.
#pragma once

#include "platform/clock.h"

namespace zimbrook {

// The page freezes while the game runs without waiting. Every step of play waits at least a
// frame, but any loop that only polls keys must still give the browser a turn each frame.
void browserTurnTaken();
void giveBrowserTurnIfDue();

class WebClock final : public Clock {
  public:
    double clockSeconds() override { return system_.clockSeconds(); }
    double monotonicSeconds() override { return system_.monotonicSeconds(); }
    // Sleeps without blocking the page: the game's stack is set aside until the time is up.
    void pause(double seconds) override;

  private:
    SystemClock system_;
};

}  // namespace zimbrook
