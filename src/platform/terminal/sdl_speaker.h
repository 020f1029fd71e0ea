// The player's speaker: sounds queued from the game thread, synthesised on SDL's audio thread.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound/speaker.h"
#include "platform/sound/tone_queue.h"
#include "platform/terminal/synth.h"

namespace zimbrook {

struct SdlAudio;

// Called on the audio thread for every note taken, with the time it begins to sound.
using NoteHook = std::function<void(const ToneQueue::Taken&, double soundsAt)>;

// The audio callback's work, apart from SDL: one synthesiser for each voice of the queue,
// mixed. Each note is asked for at the time its first sample sounds (now plus its offset at
// the sample rate); the lock guards the queue and is held only while a note is taken.
class VoiceMixer {
  public:
    explicit VoiceMixer(double sampleRate);
    void render(ToneQueue& queue, std::mutex& lock, float* out, std::size_t n, double now,
                const NoteHook& hook = {});
    // True while any voice sounds or fades.
    bool sounding() const;

  private:
    std::vector<SquareSynth> synths_;
    std::array<float, 512> scratch_{};
};

// Seconds on the clock both the game and the audio thread stamp sounds with.
double speakerClock();

class SdlSpeaker final : public Speaker {
  public:
    struct Options {
        // Silence after which the device is closed: SDL's audio thread wakes about a hundred
        // times a second while a device is open, paused or not. The next sound reopens it.
        double idleSeconds = 1.0;
        NoteHook onNote;  // for benchmarks
    };

    // Loads SDL and opens the default audio device when the first sound comes, so start-up
    // touches neither. Never fails: without SDL or a device, or with ZIMBROOK_SOUND=off (or
    // no, false, 0) in the environment, the speaker stays silent.
    SdlSpeaker() : SdlSpeaker(Options{}) {}
    explicit SdlSpeaker(Options options);
    ~SdlSpeaker() override;
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    void sound(std::span<const Note> notes, ToneKind kind) override;
    void dropStepSounds() override;

    // False once sound is off or SDL's audio could not start.
    bool active() const { return active_.load(); }
    // True while the device is open (playing, or within idleSeconds of the last sound).
    bool deviceOpen() const { return open_.load(); }
    std::size_t droppedSteps();
    std::size_t lostEvents();
    // Blocks until every queued sound has been played (for tests and tools; the game never
    // calls it). Returns at once when silent.
    void drain();

  private:
    static void callback(void* self, std::uint8_t* stream, int len);
    bool startSdl();
    bool openDevice();
    void closeDevice();
    void keepDevice();
    double tendDevice();
    void wakeKeeper();

    Options options_;
    std::atomic<bool> active_{false};
    const SdlAudio* sdl_ = nullptr;  // loaded and started by the keeper thread
    std::mutex queueLock_;
    std::unique_ptr<ToneQueue> queue_;  // made by the first sound, before any other thread
    VoiceMixer mixer_{48000};           // touched only by the audio thread while the device is open
    std::uint32_t device_ = 0;          // owned by the keeper thread once it runs
    std::atomic<bool> open_{false};
    std::atomic<bool> playing_{false};
    std::atomic<double> lastQueued_{0};

    std::mutex keeperLock_;
    std::condition_variable keeperWake_;
    bool wakeRequested_ = false;
    bool quit_ = false;
    double retryAfter_ = 0;  // a device that failed to open is not tried again at once
    std::thread keeper_;
};

}  // namespace zimbrook
