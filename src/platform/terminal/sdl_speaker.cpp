// The SDL2 audio speaker: the lock-free tone ring and the device callback.
#include "platform/terminal/sdl_speaker.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/environment.h"

namespace zimbrook {

bool ToneRing::push(const SynthTone& tone) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t next = (tail + 1) % slots_.size();
    if (next == head_.load(std::memory_order_acquire)) return false;
    slots_[tail] = tone;
    tail_.store(next, std::memory_order_release);
    return true;
}

std::optional<SynthTone> ToneRing::pop() {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
    const SynthTone tone = slots_[head];
    head_.store((head + 1) % slots_.size(), std::memory_order_release);
    return tone;
}

bool ToneRing::empty() const {
    return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
}

void ToneRing::clear() {
    while (pop()) {
    }
}

SdlSpeaker::SdlSpeaker() {
    if (soundSwitchedOff(std::getenv("ZIMBROOK_SOUND"))) return;
    // SIGINT and SIGTERM stay ours, so the game can restore the terminal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;

    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 10 ms: a tone starts without a noticeable delay
    want.callback = &SdlSpeaker::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    synth_ = std::make_unique<SquareSynth>(have.freq);
    SDL_PauseAudioDevice(device_, 0);
}

SdlSpeaker::~SdlSpeaker() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::tone(double freq, double ticks) {
    if (device_ == 0) return;
    if (!ring_.push({freq, ticks})) ++dropped_;
    playing_.store(true, std::memory_order_release);
}

void SdlSpeaker::drain() {
    if (device_ == 0) return;
    while (!ring_.empty() || playing_.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void SdlSpeaker::callback(void* self, std::uint8_t* stream, int len) {
    auto& speaker = *static_cast<SdlSpeaker*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const std::size_t n = static_cast<std::size_t>(len) / sizeof(float);
    bool took = false;
    speaker.synth_->render(out, n, [&]() {
        std::optional<SynthTone> t = speaker.ring_.pop();
        took = took || t.has_value();
        return t;
    });
    speaker.playing_.store(took || speaker.synth_->sounding(), std::memory_order_release);
}

}  // namespace zimbrook
