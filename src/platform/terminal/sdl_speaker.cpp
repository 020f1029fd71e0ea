// The SDL2 audio speaker: the queue under a lock, the device callback, and a keeper thread
// that loads SDL at the first sound, opens the device for sound and closes it after a quiet
// spell.
#include "platform/terminal/sdl_speaker.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/environment.h"
#include "platform/terminal/sdl_audio.h"

namespace zimbrook {
namespace {

constexpr int sampleRate = 48000;
constexpr double openRetrySeconds = 1.0;

}  // namespace

double speakerClock() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

VoiceMixer::VoiceMixer(double sampleRate)
    : synths_(ToneQueue::voiceCount, SquareSynth(sampleRate)) {}

void VoiceMixer::render(ToneQueue& queue, std::mutex& lock, float* out, std::size_t n, double now,
                        const NoteHook& hook) {
    std::fill(out, out + n, 0.0f);
    for (std::size_t done = 0; done < n; done += scratch_.size()) {
        const std::size_t len = std::min(scratch_.size(), n - done);
        const double start = now + static_cast<double>(done) / synths_[0].sampleRate();
        for (std::size_t v = 0; v < synths_.size(); ++v) {
            SquareSynth& synth = synths_[v];
            // A voice that is silent with nothing waiting adds nothing.
            if (!synth.sounding()) {
                const std::lock_guard<std::mutex> guard(lock);
                if (!queue.waiting(v)) continue;
            }
            synth.render(scratch_.data(), len, [&](std::size_t offset) -> std::optional<SynthTone> {
                const double at = start + static_cast<double>(offset) / synth.sampleRate();
                std::optional<ToneQueue::Taken> taken;
                {
                    const std::lock_guard<std::mutex> guard(lock);
                    taken = queue.next(v, at);
                }
                if (!taken) return std::nullopt;
                if (hook) hook(*taken, at);
                return SynthTone{taken->note.freq, taken->note.ticks};
            });
            for (std::size_t i = 0; i < len; ++i) out[done + i] += scratch_[i];
        }
        // Several voices at full swing would pass full scale.
        for (std::size_t i = 0; i < len; ++i)
            out[done + i] = std::clamp(out[done + i], -1.0f, 1.0f);
    }
}

bool VoiceMixer::sounding() const {
    return std::any_of(synths_.begin(), synths_.end(),
                       [](const SquareSynth& s) { return s.sounding(); });
}

SdlSpeaker::SdlSpeaker(Options options) : options_(std::move(options)) {
    // Nothing is loaded or opened yet: the first sound starts the keeper, which does both.
    active_.store(!soundSwitchedOff(std::getenv("ZIMBROOK_SOUND")));
}

SdlSpeaker::~SdlSpeaker() {
    if (!keeper_.joinable()) return;
    {
        const std::lock_guard<std::mutex> guard(keeperLock_);
        quit_ = true;
    }
    keeperWake_.notify_one();
    keeper_.join();
    closeDevice();
    // The game's one SDL user: all of SDL goes, its hints too.
    if (sdl_ != nullptr) sdl_->quit();
}

bool SdlSpeaker::startSdl() {
    const SdlAudio* sdl = loadSdlAudio();
    if (sdl == nullptr) return false;
    // SIGINT and SIGTERM stay ours, so the game can restore the terminal.
    sdl->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl->initSubSystem(SDL_INIT_AUDIO) == 0) {
        sdl_ = sdl;
        return true;
    }
    sdl->threadCleanup();
    return false;
}

bool SdlSpeaker::openDevice() {
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 10 ms: a tone starts without a noticeable delay
    want.callback = &SdlSpeaker::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device wants.
    device_ = sdl_->openAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    open_.store(true);
    sdl_->pauseAudioDevice(device_, 0);
    return true;
}

void SdlSpeaker::closeDevice() {
    if (device_ == 0) return;
    // Joins SDL's audio thread, so the callback has finished with the synth.
    sdl_->closeAudioDevice(device_);
    device_ = 0;
    playing_.store(false);
    open_.store(false);
}

void SdlSpeaker::sound(std::span<const Note> notes, ToneKind kind) {
    if (!active_.load()) return;
    const double now = speakerClock();
    {
        const std::lock_guard<std::mutex> guard(queueLock_);
        // Made at the first sound: its fixed rings are most of the speaker's memory.
        if (!queue_) queue_ = std::make_unique<ToneQueue>();
        queue_->push(notes, kind, now);
    }
    lastQueued_.store(now);
    if (!open_.load()) wakeKeeper();
}

void SdlSpeaker::dropStepSounds() {
    if (!active_.load()) return;
    const std::lock_guard<std::mutex> guard(queueLock_);
    if (queue_) queue_->dropSteps();
}

std::size_t SdlSpeaker::droppedSteps() {
    const std::lock_guard<std::mutex> guard(queueLock_);
    return queue_ ? queue_->droppedSteps() : 0;
}

std::size_t SdlSpeaker::lostEvents() {
    const std::lock_guard<std::mutex> guard(queueLock_);
    return queue_ ? queue_->lostEvents() : 0;
}

void SdlSpeaker::drain() {
    if (!active_.load()) return;
    for (;;) {
        bool busy = playing_.load();
        {
            const std::lock_guard<std::mutex> guard(queueLock_);
            busy =
                busy || (queue_ && (queue_->waiting() || speakerClock() < queue_->soundingUntil()));
        }
        if (!busy) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void SdlSpeaker::wakeKeeper() {
    {
        const std::lock_guard<std::mutex> guard(keeperLock_);
        wakeRequested_ = true;
    }
    keeperWake_.notify_one();
    if (!keeper_.joinable()) keeper_ = std::thread([this] { keepDevice(); });
}

// The keeper sleeps without a timeout while the device is closed, so an idle game makes no
// wake-ups for sound at all.
void SdlSpeaker::keepDevice() {
    std::unique_lock<std::mutex> lock(keeperLock_);
    while (!quit_) {
        wakeRequested_ = false;
        lock.unlock();
        const double wait = tendDevice();
        lock.lock();
        if (quit_ || wakeRequested_) continue;
        const auto woken = [this] { return wakeRequested_ || quit_; };
        if (wait < 0)
            keeperWake_.wait(lock, woken);
        else
            keeperWake_.wait_for(lock, std::chrono::duration<double>(wait), woken);
    }
    if (sdl_ != nullptr) sdl_->threadCleanup();
}

// Opens or closes the device as the queue needs; the seconds until it should look again, or
// -1 to wait until a sound wakes it.
double SdlSpeaker::tendDevice() {
    for (;;) {
        const double now = speakerClock();
        bool waiting = false;
        double quietFrom = lastQueued_.load();
        {
            const std::lock_guard<std::mutex> guard(queueLock_);
            waiting = queue_->waiting();
            quietFrom = std::max(quietFrom, queue_->soundingUntil());
        }
        if (!open_.load()) {
            if (!waiting) return -1;
            // Without SDL's audio there will be no sound at all: the speaker goes silent.
            if (sdl_ == nullptr && !startSdl()) {
                active_.store(false);
                const std::lock_guard<std::mutex> guard(queueLock_);
                queue_->clear();
                return -1;
            }
            if (now >= retryAfter_ && openDevice()) continue;
            // No device for now: the waiting sounds cannot be heard, so they go.
            retryAfter_ = now + openRetrySeconds;
            const std::lock_guard<std::mutex> guard(queueLock_);
            queue_->clear();
            return -1;
        }
        if (waiting || playing_.load()) return options_.idleSeconds;
        const double left = quietFrom + options_.idleSeconds - now;
        if (left > 0) return left;
        closeDevice();
        // A sound queued while the device closed is seen on the next round.
    }
}

void SdlSpeaker::callback(void* self, std::uint8_t* stream, int len) {
    auto& speaker = *static_cast<SdlSpeaker*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const std::size_t n = static_cast<std::size_t>(len) / sizeof(float);
    speaker.mixer_.render(*speaker.queue_, speaker.queueLock_, out, n, speakerClock(),
                          speaker.options_.onNote);
    speaker.playing_.store(speaker.mixer_.sounding());
}

}  // namespace zimbrook
