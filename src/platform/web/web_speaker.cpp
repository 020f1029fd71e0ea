// The browser back end's speaker: notes taken from the queue at the audio time they will
// start, so that late step sounds are dropped as in the terminal game.
#include "platform/web/web_speaker.h"

#include <emscripten.h>

#include <algorithm>

namespace {

zimbrook::WebSpeaker* activeSpeaker = nullptr;

// Notes are handed over this far ahead of their start: enough to cover a timer's lateness,
// little enough to keep the step sounds close to their steps.
constexpr double lookAhead = 0.03;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void zimbrookPumpSound() {
    if (activeSpeaker != nullptr) activeSpeaker->pump();
}

// Seconds on the page's audio clock, or a negative value while sound is not allowed yet.
EM_JS(double, zbAudioTime, (), { return Module.zimbrookBackend.audioTime(); });
EM_JS(void, zbPlayNote, (double freq, double start, double seconds),
      { Module.zimbrookBackend.playNote(freq, start, seconds); });
EM_JS(void, zbPumpAt, (double time), { Module.zimbrookBackend.pumpAt(time); });

namespace zimbrook {

WebSpeaker::WebSpeaker() {
    activeSpeaker = this;
}

WebSpeaker::~WebSpeaker() {
    if (activeSpeaker == this) activeSpeaker = nullptr;
}

void WebSpeaker::sound(std::span<const Note> notes, ToneKind kind) {
    const double now = zbAudioTime();
    if (now < 0) return;
    queue_.push(notes, kind, now);
    pump();
}

void WebSpeaker::pump() {
    const double now = zbAudioTime();
    if (now < 0) return;
    // Each voice runs on by itself; the page's oscillators sound together.
    double pumpAt = -1;
    for (std::size_t voice = 0; voice < ToneQueue::voiceCount; ++voice) {
        double& until = scheduledUntil_[voice];
        double at = std::max(now, until);
        while (at <= now + lookAhead) {
            const std::optional<ToneQueue::Taken> taken = queue_.next(voice, at);
            if (!taken) break;
            const double seconds = noteSeconds(taken->note);
            zbPlayNote(taken->note.freq, at, seconds);
            at += seconds;
            until = at;
        }
        if (queue_.waiting(voice)) {
            const double due = std::max(now, until - lookAhead);
            pumpAt = pumpAt < 0 ? due : std::min(pumpAt, due);
        }
    }
    if (pumpAt >= 0) zbPumpAt(pumpAt);
}

}  // namespace zimbrook
