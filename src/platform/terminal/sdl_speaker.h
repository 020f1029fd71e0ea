// The player's speaker: tones queued from the game thread, synthesised on SDL's audio thread.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/speaker.h"
#include "platform/terminal/synth.h"

namespace zimbrook {

// A fixed ring for one producer (the game) and one consumer (the audio callback), without
// locks: the game never waits for the audio thread and memory never grows.
class ToneRing {
  public:
    static constexpr std::size_t capacity = 256;
    // False (and the tone dropped) when the ring is full.
    bool push(const SynthTone& tone);
    std::optional<SynthTone> pop();
    void clear();
    bool empty() const;

  private:
    std::array<SynthTone, capacity + 1> slots_{};
    std::atomic<std::size_t> head_{0};  // next slot to read
    std::atomic<std::size_t> tail_{0};  // next slot to write
};

class SdlSpeaker final : public Speaker {
  public:
    // Opens the default audio device. Never fails: without a device, or with
    // ZIMBROOK_SOUND=off (or no, false, 0) in the environment, the speaker stays silent.
    SdlSpeaker();
    ~SdlSpeaker() override;
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    void tone(double freq, double ticks) override;

    bool active() const { return device_ != 0; }
    // Tones dropped because the ring was full.
    std::size_t dropped() const { return dropped_; }
    // Blocks until every queued tone has been played (for tests and tools; the game never
    // calls it). Returns at once when silent.
    void drain();

  private:
    static void callback(void* self, std::uint8_t* stream, int len);

    ToneRing ring_;
    std::unique_ptr<SquareSynth> synth_;
    std::uint32_t device_ = 0;
    std::atomic<bool> playing_{false};
    std::size_t dropped_ = 0;
};

}  // namespace zimbrook
