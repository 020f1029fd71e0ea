// The browser back end's speaker: tones scheduled on Web Audio oscillators by the page.
#pragma once

#include "platform/speaker.h"

namespace zimbrook {

class WebSpeaker final : public Speaker {
  public:
    // Returns at once; the page plays it after what is already queued, or drops it while
    // sound has not been allowed yet (before the first key) or is muted.
    void tone(double freq, double ticks) override;
};

}  // namespace zimbrook
