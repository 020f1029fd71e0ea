// The browser back end's speaker: the shared queue policy, its notes played by Web Audio
// oscillators that the page schedules a little ahead.
#pragma once

#include <array>
#include <span>

#include "platform/sound/speaker.h"
#include "platform/sound/tone_queue.h"

namespace zimbrook {

class WebSpeaker final : public Speaker {
  public:
    WebSpeaker();
    ~WebSpeaker() override;
    WebSpeaker(const WebSpeaker&) = delete;
    WebSpeaker& operator=(const WebSpeaker&) = delete;

    // Returns at once. Until the player's first key the page may not play sound, and every
    // sound is dropped.
    void sound(std::span<const Note> notes, ToneKind kind) override;
    void dropStepSounds() override { queue_.dropSteps(); }

    // Hands the page every note due to start within the look-ahead; called on each sound and
    // from the page's timer while notes wait.
    void pump();

    std::size_t droppedSteps() const { return queue_.droppedSteps(); }

  private:
    ToneQueue queue_;
    // Audio time at which the last note handed over on each voice ends.
    std::array<double, ToneQueue::voiceCount> scheduledUntil_{};
};

}  // namespace zimbrook
